#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client {

// The kinds of table; their names are the type texts the protocol carries.
enum class TableType { Classic = 0, NoLimit = 1, Private = 2, Variation = 3 };

std::string TableTypeName(TableType type);
std::optional<TableType> ParseTableType(std::string_view name);

} // namespace client
