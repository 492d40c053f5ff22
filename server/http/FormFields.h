#pragma once

#include <httplib.h>
#include <string_view>

namespace server {

// Adds the fields of an application/x-www-form-urlencoded text ("a=1&b=x+y%21") to `fields`,
// decoded: '+' is a space, %XX a byte. A field without '=' has an empty value; a field without
// a name is left out; a '%' not followed by two hex digits stands for itself.
void AddFormFields(std::string_view text, httplib::Params& fields);

} // namespace server
