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

std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Appends to a byte vector through a raw pointer, growing it geometrically; Finish trims it.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out), pos_(out.size()) {}
    ~Writer() { out_.resize(pos_); }

    std::uint8_t* Room(std::size_t count) {
        if (pos_ + count > out_.size()) {
            out_.resize(std::max(pos_ + count, out_.size() * 2 + 64));
        }
        return out_.data() + pos_;
    }
    void Byte(std::uint8_t value) {
        *Room(1) = value;
        ++pos_;
    }
    void Varint(std::uint64_t value) {
        std::uint8_t* p = Room(10);
        std::size_t n = 0;
        while (value >= 0x80) {
            p[n++] = static_cast<std::uint8_t>(value | 0x80);
            value >>= 7;
        }
        p[n++] = static_cast<std::uint8_t>(value);
        pos_ += n;
    }
    void Bytes(const void* data, std::size_t count) {
        std::uint8_t* p = Room(count);
        // Keys and most texts are short; a loop beats a call to memcpy for them.
        if (count <= 16) {
            const auto* from = static_cast<const std::uint8_t*>(data);
            for (std::size_t i = 0; i < count; ++i) {
                p[i] = from[i];
            }
        } else {
            std::memcpy(p, data, count);
        }
        pos_ += count;
    }
    template <class T> void Fixed(T value) {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
            }
        }
        Bytes(bytes, sizeof(T));
    }
    void Skip(std::size_t count) { pos_ += count; }
    void Text(const std::string& text) {
        Varint(text.size());
        Bytes(text.data(), text.size());
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t pos_;
};

// ---- encoder ----

void EncodeValue(const DataValue& value, Writer& out);

void EncodeObjectBody(const DataObject& object, Writer& out) {
    out.Varint(object.size());
    for (const auto& [key, value] : object) {
        out.Text(key);
        EncodeValue(value, out);
    }
}

void EncodeValue(const DataValue& value, Writer& out) {
    out.Byte(static_cast<std::uint8_t>(value.kind()));
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>) {
                out.Byte(static_cast<std::uint8_t>(v));
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t> ||
                                 std::is_same_v<T, std::int64_t>) {
                out.Varint(ZigZag(v));
            } else if constexpr (std::is_floating_point_v<T>) {
                out.Fixed(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.Text(v);
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                out.Varint(v.size());
                std::uint8_t* p = out.Room(v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    p[i] = v[i] ? 1 : 0;
                }
                out.Skip(v.size());
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                out.Varint(v.size());
                out.Bytes(v.data(), v.size());
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                out.Varint(v.size());
                for (const auto& s : v) {
                    out.Text(s);
                }
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const DataObject>>) {
                EncodeObjectBody(*v, out);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const DataArray>>) {
                out.Varint(v->size());
                for (const auto& element : *v) {
                    EncodeValue(element, out);
                }
            } else {
                out.Varint(v.size());
                using Element = typename T::value_type;
                if constexpr (std::is_floating_point_v<Element> &&
                              std::endian::native == std::endian::little) {
                    out.Bytes(v.data(), v.size() * sizeof(Element));
                } else {
                    for (auto element : v) {
                        if constexpr (std::is_floating_point_v<Element>) {
                            out.Fixed(element);
                        } else {
                            out.Varint(ZigZag(element));
                        }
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

    DecodeError TakeError() { return std::move(*error_); }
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
        if (pos_ < size_ && data_[pos_] < 0x80) {
            out = data_[pos_++];
            return true;
        }
        out = 0;
        for (int i = 0; i < maxBytes; ++i) {
            std::uint8_t byte = 0;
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
        out.append(begin, static_cast<std::size_t>(length));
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
        auto& values = out.mutableVariant().template emplace<std::vector<T>>(count);
        for (auto& v : values) {
            if (!Signed(v)) {
                return false;
            }
        }
        return true;
    }

    template <class T> bool FixedArray(DataValue& out) {
        std::size_t count;
        if (!Count(count, sizeof(T))) {
            return false;
        }
        auto& values = out.mutableVariant().template emplace<std::vector<T>>(count);
        if constexpr (std::endian::native == std::endian::little) {
            if (count > 0) {
                std::memcpy(values.data(), data_ + pos_, count * sizeof(T));
            }
            pos_ += count * sizeof(T);
        } else {
            for (auto& v : values) {
                Fixed(v);
            }
        }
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
    // A cheap filter in front of the duplicate search: most keys differ in length or ends.
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::string key;
        if (!Text(key, limits_.maxKeyBytes)) {
            return false;
        }
        const std::uint64_t bit = std::uint64_t{1}
                                  << ((key.size() * 7 +
                                       (key.empty() ? 0 : key.front() * 3 + key.back())) &
                                      63);
        if ((seen & bit) && out.ContainsKey(key)) {
            return Fail(DecodeErrorCode::DuplicateKey, "duplicate key");
        }
        seen |= bit;
        if (!Value(out.AppendNew(std::move(key)), depth)) {
            return false;
        }
    }
    return true;
}

template <class T, class... Args> bool Store(DataValue& out, Args&&... args) {
    out.mutableVariant().template emplace<T>(std::forward<Args>(args)...);
    return true;
}

bool Reader::Value(DataValue& out, int depth) {
    std::uint8_t tag = 0;
    if (!Byte(tag)) {
        return false;
    }
    if (tag >= kDataKindCount) {
        --pos_;
        return Fail(DecodeErrorCode::UnknownKind, "unknown value kind " + std::to_string(tag));
    }
    switch (static_cast<DataKind>(tag)) {
    case DataKind::Null:
        return true;
    case DataKind::Bool: {
        std::uint8_t b = 0;
        if (!Byte(b)) {
            return false;
        }
        if (b > 1) {
            --pos_;
            return Fail(DecodeErrorCode::BadBool, "bool byte is neither 0 nor 1");
        }
        return Store<bool>(out, b == 1);
    }
    case DataKind::Byte: {
        std::uint8_t b = 0;
        return Byte(b) && Store<std::uint8_t>(out, b);
    }
    case DataKind::Short: {
        std::int16_t v = 0;
        return Signed(v) && Store<std::int16_t>(out, v);
    }
    case DataKind::Int: {
        std::int32_t v = 0;
        return Signed(v) && Store<std::int32_t>(out, v);
    }
    case DataKind::Long: {
        std::int64_t v = 0;
        return Signed(v) && Store<std::int64_t>(out, v);
    }
    case DataKind::Float: {
        float v = 0;
        return Fixed(v) && Store<float>(out, v);
    }
    case DataKind::Double: {
        double v = 0;
        return Fixed(v) && Store<double>(out, v);
    }
    case DataKind::UtfString:
        return Text(out.mutableVariant().emplace<std::string>(), SIZE_MAX);
    case DataKind::BoolArray: {
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        auto& values = out.mutableVariant().emplace<std::vector<bool>>(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = data_[pos_];
            if (b > 1) {
                return Fail(DecodeErrorCode::BadBool, "bool byte is neither 0 nor 1");
            }
            values[i] = b == 1;
            ++pos_;
        }
        return true;
    }
    case DataKind::ByteArray: {
        std::size_t count;
        if (!Count(count, 1)) {
            return false;
        }
        Store<std::vector<std::uint8_t>>(out, data_ + pos_, data_ + pos_ + count);
        pos_ += count;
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
        auto& values = out.mutableVariant().emplace<std::vector<std::string>>(count);
        for (auto& text : values) {
            if (!Text(text, SIZE_MAX)) {
                return false;
            }
        }
        return true;
    }
    case DataKind::DataObject: {
        DataObject nested;
        if (!Object(nested, depth + 1)) {
            return false;
        }
        return Store<std::shared_ptr<const DataObject>>(
            out, std::make_shared<const DataObject>(std::move(nested)));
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
        return Store<std::shared_ptr<const DataArray>>(
            out, std::make_shared<const DataArray>(std::move(array)));
    }
    }
    return Fail(DecodeErrorCode::UnknownKind, "unknown value kind");
}

} // namespace

void EncodeTo(const DataObject& object, std::vector<std::uint8_t>& out) {
    Writer writer(out);
    EncodeObjectBody(object, writer);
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
