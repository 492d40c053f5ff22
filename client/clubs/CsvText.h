#pragma once

#include <string>
#include <string_view>
#include <vector>

// CSV as RFC 4180 writes it, for files a spreadsheet opens.
namespace client::csv_text {

// One field: a field holding a comma, a double quote, a CR or an LF is quoted, its quotes
// doubled. A field that starts with "=", "+", "-", "@", a tab or a CR gets a "'" first, so that
// a spreadsheet shows it as text instead of running it as a formula (names and reasons come from
// other players and the server).
std::string Field(std::string_view text);
// The fields, each as Field writes it, joined by commas and ended by CRLF.
std::string Row(const std::vector<std::string>& fields);

} // namespace client::csv_text
