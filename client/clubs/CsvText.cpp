/*
 * Builds CSV text one record at a time, with Row passing each value through Field before it adds
 * the separators.
 */
#include "client/clubs/CsvText.h"

namespace client::csv_text {

std::string Field(std::string_view text) {
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field += '\'';
    field += text;
    // Tested after the apostrophe is added, so both rules can apply to one field: =A1,5 becomes
    // '=A1,5 and is written as "'=A1,5".
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        row += Field(fields[i]);
    }
    return row + "\r\n";
}

} // namespace client::csv_text
