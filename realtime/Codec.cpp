// Binary encoding of DataObject. Sections: primitives, encoder, decoder.
#include "realtime/Codec.h"

#include "realtime/DataArray.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace realtime {
namespace {

// ---- primitives ----

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

template <class T> void PutFixed(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
        }
    }
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// ---- encoder ----

void EncodeValue(const DataValue& value, std::vector<std::uint8_t>& out);

void EncodeObjectBody(const DataObject& object, std::vector<std::uint8_t>& out) {
    PutVarint(out, object.size());
    for (const auto& [key, value] : object) {
        PutVarint(out, key.size());
        out.insert(out.end(), key.begin(), key.end());
        EncodeValue(value, out);
    }
}

void EncodeString(const std::string& text, std::vector<std::uint8_t>& out) {
    PutVarint(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

void EncodeValue(const DataValue& value, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(value.kind()));
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>) {
                out.push_back(static_cast<std::uint8_t>(v));
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t> ||
                                 std::is_same_v<T, std::int64_t>) {
                PutVarint(out, ZigZag(v));
            } else if constexpr (std::is_floating_point_v<T>) {
                PutFixed(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                EncodeString(v, out);
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                PutVarint(out, v.size());
                for (bool b : v) {
                    out.push_back(b ? 1 : 0);
                }
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                PutVarint(out, v.size());
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                PutVarint(out, v.size());
                for (const auto& s : v) {
                    EncodeString(s, out);
                }
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const DataObject>>) {
                EncodeObjectBody(*v, out);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const DataArray>>) {
                PutVarint(out, v->size());
                for (const auto& element : *v) {
                    EncodeValue(element, out);
                }
            } else {
                PutVarint(out, v.size());
                for (auto element : v) {
                    if constexpr (std::is_floating_point_v<decltype(element)>) {
                        PutFixed(out, element);
                    } else {
                        PutVarint(out, ZigZag(element));
                    }
                }
            }
        },
        value.variant());
}

// ---- decoder ----

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
        : data_(bytes.data()), size_(bytes.size()), limits_(limits) {}

    bool failed() const { return error_.has_value(); }
    DecodeError TakeError() { return std::move(*error_); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }

    bool Fail(DecodeErrorCode code, std::string what) {
        if (!error_) {
            error_ = DecodeError{code, what + " at byte " + std::to_string(pos_), pos_};
        }
        return false;
    }

    bool Byte(std::uint8_t& out) {
        if (pos_ >= size_) {
            return Fail(DecodeErrorCode::Truncated, "input ends inside a value");
        }
        out = data_[pos_++];
        return true;
    }

    bool Varint(std::uint64_t& out, int maxBytes) {
        out = 0;
        for (int i = 0; i < maxBytes; ++i) {
            std::uint8_t byte;
            if (!Byte(byte)) {
                return false;
            }
            out |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                if (i == 9 && byte > 1) {
                    return Fail(DecodeErrorCode::BadVarint, "varint overflows 64 bits");
                }
                return true;
            }
        }
        return Fail(DecodeErrorCode::BadVarint,
                    "varint longer than " + std::to_string(maxBytes) + " bytes");
    }

    template <class T> bool Signed(T& out) {
        std::uint64_t raw;
        if (!Varint(raw, sizeof(T) == 8 ? 10 : (sizeof(T) == 4 ? 5 : 3))) {
            return false;
        }
        std::int64_t value = UnZigZag(raw);
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
            return Fail(DecodeErrorCode::IntOutOfRange, "integer out of range");
        }
        out = static_cast<T>(value);
        return true;
    }

    template <class T> bool Fixed(T& out) {
        if (remaining() < sizeof(T)) {
            return Fail(DecodeErrorCode::Truncated, "input ends inside a number");
        }
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, data_ + pos_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
            }
        }
        std::memcpy(&out, bytes, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }

    // A count of elements that each take at least `minBytes`, checked against what is left so
    // that a forged count can never make us allocate more than the input could hold.
    bool Count(std::size_t& out, std::size_t minBytes) {
        std::uint64_t raw;
        if (!Varint(raw, 5)) {
            return false;
        }
        if (raw > remaining() / minBytes) {
            return Fail(DecodeErrorCode::CountTooLarge,
                        "count " + std::to_string(raw) + " exceeds the remaining input");
        }
        out = static_cast<std::size_t>(raw);
        return true;
    }

    bool Text(std::string& out, std::size_t maxBytes) {
        std::uint64_t length;
        if (!Varint(length, 5)) {
            return false;
        }
        if (length > remaining()) {
            return Fail(DecodeErrorCode::Truncated, "input ends inside a text");
        }
        if (length > maxBytes) {
            return Fail(DecodeErrorCode::KeyTooLong, "key longer than the limit");
        }
        const auto* begin = reinterpret_cast<const char*>(data_ + pos_);
        if (limits_.validateUtf8 && !IsValidUtf8(std::string_view(begin, length))) {
            return Fail(DecodeErrorCode::BadUtf8, "invalid UTF-8");
        }
        out.assign(begin, length);
        pos_ += length;
        return true;
    }

    bool Object(DataObject& out, int depth);
    bool Value(DataValue& out, int depth);

private:
    template <class T> bool SignedArray(DataValue& out) {
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        std::vector<T> values(count);
        for (auto& v : values) {
            if (!Signed(v)) {
                return false;
            }
        }
        out = DataValue(DataValue::Variant(std::move(values)));
        return true;
    }

    template <class T> bool FixedArray(DataValue& out) {
        std::size_t count;
        if (!Count(count, sizeof(T))) {
            return false;
        }
        std::vector<T> values(count);
        for (auto& v : values) {
            Fixed(v);
        }
        out = DataValue(DataValue::Variant(std::move(values)));
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    const DecodeLimits& limits_;
    std::optional<DecodeError> error_;
};

bool Reader::Object(DataObject& out, int depth) {
    if (depth > limits_.maxDepth) {
        return Fail(DecodeErrorCode::TooDeep,
                    "nesting deeper than " + std::to_string(limits_.maxDepth));
    }
    std::size_t count;
    if (!Count(count, 2)) {
        return false;
    }
    out.Reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key;
        DataValue value;
        if (!Text(key, limits_.maxKeyBytes)) {
            return false;
        }
        std::size_t keyEnd = pos_;
        if (!Value(value, depth)) {
            return false;
        }
        if (!out.TryInsert(std::move(key), std::move(value))) {
            pos_ = keyEnd;
            return Fail(DecodeErrorCode::DuplicateKey, "duplicate key");
        }
    }
    return true;
}

bool Reader::Value(DataValue& out, int depth) {
    std::uint8_t tag;
    if (!Byte(tag)) {
        return false;
    }
    if (tag >= kDataKindCount) {
        --pos_;
        return Fail(DecodeErrorCode::UnknownKind, "unknown value kind " + std::to_string(tag));
    }
    switch (static_cast<DataKind>(tag)) {
    case DataKind::Null:
        out = DataValue();
        return true;
    case DataKind::Bool: {
        std::uint8_t b;
        if (!Byte(b)) {
            return false;
        }
        if (b > 1) {
            --pos_;
            return Fail(DecodeErrorCode::BadBool, "bool byte is neither 0 nor 1");
        }
        out = DataValue(DataValue::Variant(b == 1));
        return true;
    }
    case DataKind::Byte: {
        std::uint8_t b;
        if (!Byte(b)) {
            return false;
        }
        out = DataValue(DataValue::Variant(b));
        return true;
    }
    case DataKind::Short: {
        std::int16_t v;
        return Signed(v) && (out = DataValue(DataValue::Variant(v)), true);
    }
    case DataKind::Int: {
        std::int32_t v;
        return Signed(v) && (out = DataValue(DataValue::Variant(v)), true);
    }
    case DataKind::Long: {
        std::int64_t v;
        return Signed(v) && (out = DataValue(DataValue::Variant(v)), true);
    }
    case DataKind::Float: {
        float v;
        return Fixed(v) && (out = DataValue(DataValue::Variant(v)), true);
    }
    case DataKind::Double: {
        double v;
        return Fixed(v) && (out = DataValue(DataValue::Variant(v)), true);
    }
    case DataKind::UtfString: {
        std::string text;
        return Text(text, SIZE_MAX) && (out = DataValue(DataValue::Variant(std::move(text))), true);
    }
    case DataKind::BoolArray: {
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        std::vector<bool> values(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t b;
            Byte(b);
            if (b > 1) {
                --pos_;
                return Fail(DecodeErrorCode::BadBool, "bool byte is neither 0 nor 1");
            }
            values[i] = b == 1;
        }
        out = DataValue(DataValue::Variant(std::move(values)));
        return true;
    }
    case DataKind::ByteArray: {
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        std::vector<std::uint8_t> values(data_ + pos_, data_ + pos_ + count);
        pos_ += count;
        out = DataValue(DataValue::Variant(std::move(values)));
        return true;
    }
    case DataKind::ShortArray:
        return SignedArray<std::int16_t>(out);
    case DataKind::IntArray:
        return SignedArray<std::int32_t>(out);
    case DataKind::LongArray:
        return SignedArray<std::int64_t>(out);
    case DataKind::FloatArray:
        return FixedArray<float>(out);
    case DataKind::DoubleArray:
        return FixedArray<double>(out);
    case DataKind::UtfStringArray: {
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        std::vector<std::string> values(count);
        for (auto& text : values) {
            if (!Text(text, SIZE_MAX)) {
                return false;
            }
        }
        out = DataValue(DataValue::Variant(std::move(values)));
        return true;
    }
    case DataKind::DataObject: {
        DataObject nested;
        if (!Object(nested, depth + 1)) {
            return false;
        }
        out = DataValue(std::move(nested));
        return true;
    }
    case DataKind::DataArray: {
        if (depth + 1 > limits_.maxDepth) {
            return Fail(DecodeErrorCode::TooDeep,
                        "nesting deeper than " + std::to_string(limits_.maxDepth));
        }
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        DataArray array;
        array.Reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            DataValue element;
            if (!Value(element, depth + 1)) {
                return false;
            }
            array.Add(std::move(element));
        }
        out = DataValue(std::move(array));
        return true;
    }
    }
    return Fail(DecodeErrorCode::UnknownKind, "unknown value kind");
}

} // namespace

void EncodeTo(const DataObject& object, std::vector<std::uint8_t>& out) {
    EncodeObjectBody(object, out);
}

std::vector<std::uint8_t> Encode(const DataObject& object) {
    std::vector<std::uint8_t> out;
    out.reserve(64);
    EncodeTo(object, out);
    return out;
}

Expected<DataObject, DecodeError> Decode(std::span<const std::uint8_t> bytes,
                                         const DecodeLimits& limits) {
    Reader reader(bytes, limits);
    DataObject object;
    if (!reader.Object(object, 0)) {
        return MakeUnexpected(reader.TakeError());
    }
    if (reader.remaining() != 0) {
        reader.Fail(DecodeErrorCode::TrailingBytes,
                    std::to_string(reader.remaining()) + " bytes after the object");
        return MakeUnexpected(reader.TakeError());
    }
    return object;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (n - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        static constexpr std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace realtime
