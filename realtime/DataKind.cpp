/*
 * Maps kinds to display names and tells list-like kinds from the rest. Both functions rest on the
 * numeric values of DataKind, so renumbering or inserting an enumerator means revisiting both.
 */
#include "realtime/DataKind.h"

#include <array>

namespace realtime {

std::string_view KindName(DataKind kind) {
    // Indexed by the enumerator's number, so the order must match DataKind: Int is 4 and names[4]
    // is "int". Leaving out an entry would still compile, but shift the later names and end in an
    // empty one.
    static constexpr std::array<std::string_view, kDataKindCount> names = {"null",
                                                                           "bool",
                                                                           "byte",
                                                                           "short",
                                                                           "int",
                                                                           "long",
                                                                           "float",
                                                                           "double",
                                                                           "utf_string",
                                                                           "bool_array",
                                                                           "byte_array",
                                                                           "short_array",
                                                                           "int_array",
                                                                           "long_array",
                                                                           "float_array",
                                                                           "double_array",
                                                                           "utf_string_array",
                                                                           "data_object",
                                                                           "data_array"};
    auto index = static_cast<std::size_t>(kind);
    // A number past the table, such as 19, yields "unknown" instead of an out-of-range read.
    return index < names.size() ? names[index] : std::string_view("unknown");
}

bool IsCollectionKind(DataKind kind) {
    // BoolArray is 9, so 9 to 16 pass, as does DataArray at 18; DataObject at 17 lies between them
    // and has to be excluded by name.
    return kind >= DataKind::BoolArray && kind != DataKind::DataObject;
}

} // namespace realtime
