#pragma once

#include <cstdint>
#include <string_view>

namespace realtime {

// The kind of a value held by a DataObject or DataArray. The numeric values are the wire tags
// of the binary encoding (docs/protocol.md) and the alternative indices of DataValue.
enum class DataKind : std::uint8_t {
    Null = 0,
    Bool = 1,
    Byte = 2,
    Short = 3,
    Int = 4,
    Long = 5,
    Float = 6,
    Double = 7,
    UtfString = 8,
    BoolArray = 9,
    ByteArray = 10,
    ShortArray = 11,
    IntArray = 12,
    LongArray = 13,
    FloatArray = 14,
    DoubleArray = 15,
    UtfStringArray = 16,
    DataObject = 17,
    DataArray = 18,
};

inline constexpr std::uint8_t kDataKindCount = 19;

// Lower-case name of a kind, e.g. "utf_string", "int_array", "data_object".
std::string_view KindName(DataKind kind);

// True for the typed arrays and DataArray: the kinds whose text is a list of elements.
bool IsCollectionKind(DataKind kind);

} // namespace realtime
