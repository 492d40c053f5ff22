/*
 * Converts table types to names and back; ParseTableType compares with what TableTypeName returns,
 * so the spelling is kept in one place.
 */
#include "client/lobby/TableType.h"

namespace client {

std::string TableTypeName(TableType type) {
    switch (type) {
    case TableType::Classic:
        return "Classic";
    case TableType::NoLimit:
        return "NoLimit";
    case TableType::Private:
        return "Private";
    case TableType::Variation:
        return "Variation";
    }
    // Reached by a value that is none of the enumerators, such as one cast from an integer.
    return "Classic";
}

// The match is exact, so "classic" gives nothing. A new enumerator has to join this list as well
// as the switch, or its name will not parse.
std::optional<TableType> ParseTableType(std::string_view name) {
    for (TableType type :
         {TableType::Classic, TableType::NoLimit, TableType::Private, TableType::Variation})
        if (TableTypeName(type) == name)
            return type;
    return std::nullopt;
}

} // namespace client
