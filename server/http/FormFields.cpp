/*
 * Turns urlencoded text into name and value pairs. Each field is cut out at '&' and '=' first and
 * decoded after, so an encoded %26 or %3D stays part of its name or value.
 */
#include "FormFields.h"

#include <algorithm>
#include <string>

namespace server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%41" gives 4 and 1, so byte 65, 'A'. The range check leaves a cut-off "%4" at the end
        // as it stands.
        const int high = i + 2 < text.size() && text[i] == '%' ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

} // namespace

void AddFormFields(std::string_view text, httplib::Params& fields) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('&'), text.size());
        const std::string_view field = text.substr(0, end);
        // Without an '&' left, end + 1 would lie past the text; the min then just empties it and
        // ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = std::min(field.find('='), field.size());
        if (equals == 0) {
            continue;
        }
        const std::string_view value =
            equals < field.size() ? field.substr(equals + 1) : std::string_view();
        fields.emplace(Decode(field.substr(0, equals)), Decode(value));
    }
}

} // namespace server
