// Binary encoding of DataObject. Sections: primitives, encoder, decoder.
#include "realtime/Codec.h"

#include "realtime/DataArray.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace realtime {
namespace {

// ---- primitives ----

std::uint64_t ZigZag(std::int64_t value) {
    // Folds the sign into the lowest bit so that numbers near zero, negative ones too, stay short
    // as varints: 0, -1, 1, -2 become 0, 1, 2, 3. The right shift copies the sign bit across all
    // 64 bits, which flips the shifted value of a negative number. -64 becomes 127 and still fits
    // one byte.
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    // The low bit selects the mask: 0 leaves the halved value alone, 1 gives -1 and flips every
    // bit. 3 turns into 1 ^ -1 = -2.
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Appends to a byte vector through a raw pointer. The vector is grown geometrically, and only
// when a write would not fit; the destructor trims it to what was written.
class Writer {
public:
    // Starts at the vector's present end, so existing content is kept and the encoding follows it.
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out), pos_(out.size()) {}
    // While a Writer lives, the vector may be longer than what was written. Its size is right only
    // after this has run.
    ~Writer() { out_.resize(pos_); }

    // Makes sure `count` bytes can be written at the current position and returns a pointer there.
    // The position does not move, so the caller must advance it. A later call may reallocate the
    // vector and leave the pointer dangling.
    std::uint8_t* Room(std::size_t count) {
        if (out_.size() - pos_ < count) [[unlikely]] {
            Grow(count);
        }
        return out_.data() + pos_;
    }
    void Byte(std::uint8_t value) {
        *Room(1) = value;
        ++pos_;
    }
    void Varint(std::uint64_t value) {
        // Ten bytes hold the longest case, 64 bits at seven per byte, so one check covers the
        // whole number.
        std::uint8_t* p = Room(10);
        if (value < 0x80) [[likely]] {
            *p = static_cast<std::uint8_t>(value);
            ++pos_;
            return;
        }
        std::size_t n = 0;
        // Low seven bits go first, with the high bit set on every byte but the last. 300 is
        // written as AC 02: 0x2C with the high bit added, then 300 >> 7 = 2.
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
        // Floating-point numbers are little-endian on the wire, so a big-endian host reverses the
        // bytes here and Reader::FixedAt reverses them back.
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
            }
        }
        std::memcpy(Room(sizeof(T)), bytes, sizeof(T));
        pos_ += sizeof(T);
    }
    // Accounts for bytes the caller stored through the pointer from Room; `count` must not exceed
    // what was asked for there.
    void Skip(std::size_t count) { pos_ += count; }
    void Text(const std::string& text) {
        Varint(text.size());
        Bytes(text.data(), text.size());
    }

private:
    [[gnu::noinline]] void Grow(std::size_t count) {
        // Takes the largest of the need, twice the old size and 256, so an empty vector goes
        // straight to 256 bytes and many small writes cause few reallocations. It uses resize and
        // not reserve because the bytes are then written through a raw pointer and must be inside
        // the vector's size.
        out_.resize(std::max({pos_ + count, out_.size() * 2, std::size_t{256}}));
    }

    std::vector<std::uint8_t>& out_;
    // Where the next byte goes. It never passes out_.size(), which keeps the subtraction in Room
    // from wrapping around.
    std::size_t pos_;
};

// ---- encoder ----

void EncodeValue(const DataValue& value, Writer& out);

// Writes the member count, then each key and value, without a kind byte of its own. The outermost
// object therefore starts directly with its count, while a nested one gets its kind byte from
// EncodeValue. An object holding only "a" = Int 1 becomes: 01, 01 61, the kind byte, 02.
void EncodeObjectBody(const DataObject& object, Writer& out) {
    out.Varint(object.size());
    for (const auto& [key, value] : object) {
        out.Text(key);
        EncodeValue(value, out);
    }
}

void EncodeValue(const DataValue& value, Writer& out) {
    // The kind byte is the enumerator's number, and Reader::Value switches on the same number.
    // Renumbering DataKind changes the wire format.
    out.Byte(static_cast<std::uint8_t>(value.kind()));
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // A null is its kind byte alone.
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>) {
                out.Byte(static_cast<std::uint8_t>(v));
            } else if constexpr (std::is_same_v<T, std::int16_t> ||
                                 std::is_same_v<T, std::int32_t> ||
                                 std::is_same_v<T, std::int64_t>) {
                // All three widths share one encoding, so only the kind byte tells the decoder
                // which range to enforce.
                out.Varint(ZigZag(v));
            } else if constexpr (std::is_floating_point_v<T>) {
                out.Fixed(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.Text(v);
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                out.Varint(v.size());
                // std::vector<bool> packs its elements as bits and has no bool storage to copy, so
                // each one is expanded to a byte in the reserved space. Skip then moves the
                // position past them.
                std::uint8_t* p = out.Room(v.size());
                for (const bool element : v) {
                    *p++ = element ? 1 : 0;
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
                // Unlike the typed arrays, whose elements share one type, each element here
                // carries its own kind byte.
                for (const auto& element : *v) {
                    EncodeValue(element, out);
                }
            } else {
                out.Varint(v.size());
                using Element = typename T::value_type;
                // On a little-endian host the floats in memory already have the wire's layout and
                // are copied as one block. The branch below handles integer arrays, whose elements
                // vary in length, and floats on big-endian hosts.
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

template <class Word> Word Load(const unsigned char* p) {
    Word word;
    // A copy rather than a pointer cast, because `p` may have any alignment. The byte order is the
    // host's, which does not matter to the two callers: one tests all bytes alike, and the other's
    // hash never leaves the decoder.
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Most texts are ASCII: checked a word at a time (the last word overlapping the one before),
// and only a text with a high bit set takes the full UTF-8 check.
bool IsAscii(const unsigned char* s, std::size_t n) {
    if (n >= 8) {
        std::uint64_t high = Load<std::uint64_t>(s + n - 8);
        // The last word is already loaded, so the loop stops before reaching it. For n = 11 it
        // reads bytes 0 to 7, and the tail word covers 3 to 10; for n = 8 it does not run.
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            high |= Load<std::uint64_t>(s + i);
        }
        return (high & 0x8080808080808080ULL) == 0;
    }
    if (n >= 4) {
        // Two loads cover four to seven bytes; with n = 5 they read bytes 0 to 3 and 1 to 4.
        return ((Load<std::uint32_t>(s) | Load<std::uint32_t>(s + n - 4)) & 0x80808080U) == 0;
    }
    unsigned high = 0;
    for (std::size_t i = 0; i < n; ++i) {
        high |= s[i];
    }
    return high < 0x80;
}

// Eight bits from a key's length and its first and last four bytes.
std::uint32_t KeyHash(std::string_view key) {
    const auto* s = reinterpret_cast<const unsigned char*>(key.data());
    const std::size_t n = key.size();
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    if (n >= 4) {
        head = Load<std::uint32_t>(s);
        tail = Load<std::uint32_t>(s + n - 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            head = head << 8 | s[i];
        }
    }
    // For a four-byte key head and tail are the same word. Without the shift they would cancel
    // out, and all keys of that length would hash alike. Taking the top eight bits of the product
    // gives 0 to 255, the range of the filter in Reader::Object.
    return ((head ^ (tail << 1) ^ static_cast<std::uint32_t>(n)) * 0x9E3779B1U) >> 24;
}

// Where a decoded value goes: the next entry of an object under the key just read, or the next
// element of a DataArray. The value is built in place, so nothing is moved after decoding.
struct ObjectSlot {
    DataObject& object;
    // Points into the input, not into the object. Reader::Object replaces it for each entry and
    // checks it for duplicates before a value is emplaced under it.
    std::string_view key;
    template <class T, class... Args>
    void operator()(std::in_place_type_t<T> type, Args&&... args) {
        object.EmplaceNew(key, type, std::forward<Args>(args)...);
    }
};

struct ArraySlot {
    DataArray& array;
    template <class T, class... Args>
    void operator()(std::in_place_type_t<T> type, Args&&... args) {
        array.Emplace(type, std::forward<Args>(args)...);
    }
};

// Walks the input once from front to back. Each reading method returns false after recording an
// error, and callers pass that false straight up, so decoding stops at the first problem. Objects
// and arrays recurse through Value, with the depth passed along and the value budget shared by the
// whole walk. The input and the limits are held by reference and must outlive the reader.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
        : data_(bytes.data()), size_(bytes.size()), limits_(limits), valuesLeft_(limits.maxValues) {
    }

    // Call only after a method has returned false; without a recorded error the optional is empty
    // and must not be dereferenced.
    DecodeError TakeError() { return std::move(*error_); }
    std::size_t remaining() const { return size_ - pos_; }

    // Out of line: the hot paths stay small enough to be inlined.
    [[gnu::cold, gnu::noinline]] bool Fail(DecodeErrorCode code, std::string_view what) {
        // The first error wins, as it is the one nearest the cause. The offset is wherever pos_
        // stands, so some callers step back before reporting. Returning false lets them write
        // `return Fail(...)`.
        if (!error_) {
            error_ =
                DecodeError{code, std::string(what) + " at byte " + std::to_string(pos_), pos_};
        }
        return false;
    }

    bool Object(DataObject& out, int depth);

private:
    [[gnu::always_inline]] bool Byte(std::uint8_t& out) {
        if (pos_ >= size_) {
            return Fail(DecodeErrorCode::Truncated, "input ends inside a value");
        }
        out = data_[pos_++];
        return true;
    }

    // Most varints on the wire (counts, lengths, small numbers) are one byte.
    [[gnu::always_inline]] bool Varint(std::uint64_t& out, int maxBytes) {
        if (pos_ < size_ && data_[pos_] < 0x80) {
            out = data_[pos_++];
            return true;
        }
        // Also taken when no input is left, so that Byte reports the truncation.
        return LongVarint(out, maxBytes);
    }

    [[gnu::noinline]] bool LongVarint(std::uint64_t& out, int maxBytes) {
        out = 0;
        for (int i = 0; i < maxBytes; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte)) {
                return false;
            }
            out |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                // The tenth byte is shifted by 63 and has room for a single bit; a larger value
                // would lose bits silently. Padded forms such as 80 00 for zero are accepted.
                if (i == 9 && byte > 1) {
                    return Fail(DecodeErrorCode::BadVarint, "varint overflows 64 bits");
                }
                return true;
            }
        }
        return Fail(DecodeErrorCode::BadVarint,
                    "varint longer than " + std::to_string(maxBytes) + " bytes");
    }

    template <class T> [[gnu::always_inline]] bool Signed(T& out) {
        std::uint64_t raw = 0;
        // The byte limit is what the zigzag form of the type can need: 16 bits take 3 bytes, 32
        // take 5 and 64 take 10.
        if (!Varint(raw, sizeof(T) == 8 ? 10 : (sizeof(T) == 4 ? 5 : 3))) {
            return false;
        }
        std::int64_t value = UnZigZag(raw);
        // The byte limit alone is too loose: three bytes carry 21 bits, so a Short could arrive as
        // 65536, which decodes to 32768, one above its maximum. For 64-bit numbers the test is
        // never true.
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
            return Fail(DecodeErrorCode::IntOutOfRange, "integer out of range");
        }
        out = static_cast<T>(value);
        return true;
    }

    // Does no bounds check and does not move the position; Fixed and FixedArray establish first
    // that the bytes are there.
    template <class T> T FixedAt(std::size_t at) const {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, data_ + at, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
                std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
            }
        }
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    template <class T> bool Fixed(T& out) {
        if (remaining() < sizeof(T)) {
            return Fail(DecodeErrorCode::Truncated, "input ends inside a number");
        }
        out = FixedAt<T>(pos_);
        pos_ += sizeof(T);
        return true;
    }

    // A count of elements that each take at least `minBytes`, checked against what is left so
    // that a forged count can never make us allocate more than the input could hold.
    [[gnu::always_inline]] bool Count(std::size_t& out, std::size_t minBytes) {
        std::uint64_t raw = 0;
        if (!Varint(raw, 5)) {
            return false;
        }
        // A 5-byte varint is below 2^35, so the product cannot overflow.
        if (raw * minBytes > remaining()) {
            return Fail(DecodeErrorCode::CountTooLarge,
                        "count " + std::to_string(raw) + " exceeds the remaining input");
        }
        // From here on at least `out` * `minBytes` bytes are known to remain. The bool, byte and
        // floating-point arrays rely on this and read data_ with no further check.
        out = static_cast<std::size_t>(raw);
        return true;
    }

    // A count of values that each cost a node in memory, charged against the limit before any
    // of them is read or room is reserved for them.
    [[gnu::always_inline]] bool ValueCount(std::size_t& out, std::size_t minBytes) {
        if (!Count(out, minBytes)) {
            return false;
        }
        // Compared before subtracting, so the unsigned budget cannot wrap. It is one budget for
        // all levels: with 65536 allowed, an object of 40,000 members leaves 25,536 for everything
        // nested in it.
        if (out > valuesLeft_) [[unlikely]] {
            return TooManyValues();
        }
        valuesLeft_ -= out;
        return true;
    }

    [[gnu::cold, gnu::noinline]] bool TooManyValues() {
        return Fail(DecodeErrorCode::TooManyValues,
                    "more than " + std::to_string(limits_.maxValues) + " values");
    }

    // An empty object or array costs no allocation: all of them share one, which is sound as
    // nested values are immutable once stored.
    [[gnu::always_inline]] bool EmptyNext() {
        // Consumes the count only if it is a plain zero byte. Otherwise the position stays put and
        // the caller reads the same count in the ordinary way.
        if (pos_ < size_ && data_[pos_] == 0) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool ValidUtf8(std::string_view text) const {
        if (!limits_.validateUtf8) {
            return true;
        }
        return IsAscii(reinterpret_cast<const unsigned char*>(text.data()), text.size()) ||
               IsValidUtf8(text);
    }

    // A text as a view into the input; the caller copies it where it is stored.
    [[gnu::always_inline]] bool Text(std::string_view& out, std::size_t maxBytes) {
        std::uint64_t length = 0;
        if (!Varint(length, 5)) {
            return false;
        }
        // Must precede the view below, which would otherwise reach past the input.
        if (length > remaining()) {
            return Fail(DecodeErrorCode::Truncated, "input ends inside a text");
        }
        // Only keys have a limit that can be hit; string values pass SIZE_MAX and are bounded by
        // the input alone.
        if (length > maxBytes) {
            return Fail(DecodeErrorCode::KeyTooLong, "key longer than the limit");
        }
        out = std::string_view(reinterpret_cast<const char*>(data_ + pos_),
                               static_cast<std::size_t>(length));
        if (!ValidUtf8(out)) {
            return Fail(DecodeErrorCode::BadUtf8, "invalid UTF-8");
        }
        // Advanced only once the text is accepted, so a UTF-8 error reports the offset of the
        // text's first byte.
        pos_ += length;
        return true;
    }

    bool TooDeep() {
        return Fail(DecodeErrorCode::TooDeep,
                    "nesting deeper than " + std::to_string(limits_.maxDepth));
    }

    template <class Slot> bool Value(Slot& slot, int depth);

    template <class T, class Slot> bool SignedArray(Slot& slot) {
        std::size_t count = 0;
        if (!Count(count, 1)) {
            return false;
        }
        // Count allowed at most one element per remaining byte, so even 64-bit elements take no
        // more than eight times the input's size.
        std::vector<T> values(count);
        for (auto& v : values) {
            if (!Signed(v)) {
                return false;
            }
        }
        slot(std::in_place_type<std::vector<T>>, std::move(values));
        return true;
    }

    template <class T, class Slot> bool FixedArray(Slot& slot) {
        std::size_t count = 0;
        if (!Count(count, sizeof(T))) {
            return false;
        }
        std::vector<T> values(count);
        if constexpr (std::endian::native == std::endian::little) {
            // An empty vector may return a null data(), which memcpy does not accept even for zero
            // bytes.
            if (count > 0) {
                std::memcpy(values.data(), data_ + pos_, count * sizeof(T));
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                values[i] = FixedAt<T>(pos_ + i * sizeof(T));
            }
        }
        pos_ += count * sizeof(T);
        slot(std::in_place_type<std::vector<T>>, std::move(values));
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    // The next byte to read. It never passes size_, so remaining() cannot wrap.
    std::size_t pos_ = 0;
    const DecodeLimits& limits_;
    // Values that may still be decoded, counted down across all nesting levels and never given
    // back.
    std::size_t valuesLeft_;
    std::optional<DecodeError> error_;
};

// Shared pointers that own nothing: the empty values live as long as the program.
const DataObject kEmptyObject;
const DataArray kEmptyArray;

std::shared_ptr<const DataObject> EmptyObject() {
    // The aliasing constructor pairs an empty owner with a real address. The result compares
    // unequal to null and can be dereferenced, but it has no control block: copies touch no
    // reference count and nothing is ever deleted.
    return {std::shared_ptr<void>(), &kEmptyObject};
}

std::shared_ptr<const DataArray> EmptyArray() {
    return {std::shared_ptr<void>(), &kEmptyArray};
}

bool Reader::Object(DataObject& out, int depth) {
    // The outermost object has depth 0 and a depth equal to the limit still passes, so a limit of
    // 32 permits 33 levels.
    if (depth > limits_.maxDepth) {
        return TooDeep();
    }
    std::size_t count = 0;
    // Two bytes is the smallest member: a zero key length and the kind byte of a null.
    if (!ValueCount(count, 2)) {
        return false;
    }
    out.Reserve(count);
    // A 256-bit filter in front of the duplicate search, so that the search runs only for the
    // few keys that share a bit with an earlier one.
    std::uint64_t seen[4] = {0, 0, 0, 0};
    ObjectSlot slot{out, {}};
    for (std::size_t i = 0; i < count; ++i) {
        if (!Text(slot.key, limits_.maxKeyBytes)) {
            return false;
        }
        const std::uint32_t hash = KeyHash(slot.key);
        // The top two bits of the hash choose one of four words and the low six a bit within it:
        // hash 200 gives word 3, bit 8.
        std::uint64_t& word = seen[hash >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (hash & 63);
        // A clear bit proves the key is new. A set bit may come from a different key with the same
        // hash, so only ContainsKey decides. This has to happen before Value stores the entry, or
        // each key would find itself.
        if ((word & bit) && out.ContainsKey(slot.key)) {
            return Fail(DecodeErrorCode::DuplicateKey, "duplicate key");
        }
        word |= bit;
        // Passes the object's own depth; Value adds one when it meets a nested object or array.
        // After a failure `out` keeps the members read so far, and Decode drops them.
        if (!Value(slot, depth)) {
            return false;
        }
    }
    return true;
}

// Reads a kind byte and its payload, then hands the finished value to the slot. Being a template
// over the slot, the same code fills object members and array elements. The slot is called only
// after the payload has been read in full, so a failed value is never stored.
template <class Slot> bool Reader::Value(Slot& slot, int depth) {
    std::uint8_t tag = 0;
    if (!Byte(tag)) {
        return false;
    }
    if (tag >= kDataKindCount) {
        // Steps back so that the reported offset is that of the kind byte itself.
        --pos_;
        return Fail(DecodeErrorCode::UnknownKind, "unknown value kind " + std::to_string(tag));
    }
    switch (static_cast<DataKind>(tag)) {
    case DataKind::Null:
        slot(std::in_place_type<std::monostate>);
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
        slot(std::in_place_type<bool>, b == 1);
        return true;
    }
    case DataKind::Byte: {
        std::uint8_t b = 0;
        if (!Byte(b)) {
            return false;
        }
        slot(std::in_place_type<std::uint8_t>, b);
        return true;
    }
    case DataKind::Short: {
        std::int16_t v = 0;
        if (!Signed(v)) {
            return false;
        }
        slot(std::in_place_type<std::int16_t>, v);
        return true;
    }
    case DataKind::Int: {
        std::int32_t v = 0;
        if (!Signed(v)) {
            return false;
        }
        slot(std::in_place_type<std::int32_t>, v);
        return true;
    }
    case DataKind::Long: {
        std::int64_t v = 0;
        if (!Signed(v)) {
            return false;
        }
        slot(std::in_place_type<std::int64_t>, v);
        return true;
    }
    case DataKind::Float: {
        float v = 0;
        if (!Fixed(v)) {
            return false;
        }
        slot(std::in_place_type<float>, v);
        return true;
    }
    case DataKind::Double: {
        double v = 0;
        if (!Fixed(v)) {
            return false;
        }
        slot(std::in_place_type<double>, v);
        return true;
    }
    case DataKind::UtfString: {
        std::string_view text;
        if (!Text(text, SIZE_MAX)) {
            return false;
        }
        slot(std::in_place_type<std::string>, text);
        return true;
    }
    case DataKind::BoolArray: {
        std::size_t count = 0;
        if (!Count(count, 1)) {
            return false;
        }
        std::vector<bool> values(count);
        auto to = values.begin();
        for (std::size_t i = 0; i < count; ++i, ++to) {
            // Count has ensured one byte per element, so no bounds check is needed. The position
            // moves with each element, and an error therefore points at the offending byte.
            const std::uint8_t b = data_[pos_];
            if (b > 1) {
                return Fail(DecodeErrorCode::BadBool, "bool byte is neither 0 nor 1");
            }
            *to = b == 1;
            ++pos_;
        }
        slot(std::in_place_type<std::vector<bool>>, std::move(values));
        return true;
    }
    case DataKind::ByteArray: {
        std::size_t count = 0;
        if (!Count(count, 1)) {
            return false;
        }
        slot(std::in_place_type<std::vector<std::uint8_t>>, data_ + pos_, data_ + pos_ + count);
        pos_ += count;
        return true;
    }
    case DataKind::ShortArray:
        return SignedArray<std::int16_t>(slot);
    case DataKind::IntArray:
        return SignedArray<std::int32_t>(slot);
    case DataKind::LongArray:
        return SignedArray<std::int64_t>(slot);
    case DataKind::FloatArray:
        return FixedArray<float>(slot);
    case DataKind::DoubleArray:
        return FixedArray<double>(slot);
    case DataKind::UtfStringArray: {
        std::size_t count = 0;
        // Charged to the value budget, unlike the numeric arrays, because each text becomes a
        // std::string of its own however short it is on the wire.
        if (!ValueCount(count, 1)) {
            return false;
        }
        std::vector<std::string> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view text;
            if (!Text(text, SIZE_MAX)) {
                return false;
            }
            values.emplace_back(text);
        }
        slot(std::in_place_type<std::vector<std::string>>, std::move(values));
        return true;
    }
    case DataKind::DataObject: {
        // The depth is tested first so that an empty object beyond the limit is not let through
        // here; it falls to Object, which reports TooDeep. An empty object counts as one value in
        // its parent and charges nothing more.
        if (depth + 1 <= limits_.maxDepth && EmptyNext()) {
            slot(std::in_place_type<std::shared_ptr<const DataObject>>, EmptyObject());
            return true;
        }
        auto nested = std::make_shared<DataObject>();
        // Filled while still mutable and private to this call; the slot then receives it as a
        // pointer to const.
        if (!Object(*nested, depth + 1)) {
            return false;
        }
        slot(std::in_place_type<std::shared_ptr<const DataObject>>, std::move(nested));
        return true;
    }
    case DataKind::DataArray: {
        // Checked here because array elements are read in this function, whereas objects get the
        // same check inside Object. Together they bound the recursion between Object and Value,
        // and with it the stack used.
        if (depth + 1 > limits_.maxDepth) {
            return TooDeep();
        }
        if (EmptyNext()) {
            slot(std::in_place_type<std::shared_ptr<const DataArray>>, EmptyArray());
            return true;
        }
        std::size_t count = 0;
        if (!ValueCount(count, 1)) {
            return false;
        }
        auto array = std::make_shared<DataArray>();
        array->Reserve(count);
        ArraySlot elements{*array};
        for (std::size_t i = 0; i < count; ++i) {
            if (!Value(elements, depth + 1)) {
                return false;
            }
        }
        slot(std::in_place_type<std::shared_ptr<const DataArray>>, std::move(array));
        return true;
    }
    }
    // Reached only if a kind below kDataKindCount has no case above; the input is then refused
    // instead of running off the end of the function.
    return Fail(DecodeErrorCode::UnknownKind, "unknown value kind");
}

} // namespace

void EncodeTo(const DataObject& object, std::vector<std::uint8_t>& out) {
    // The encoding is complete only when this goes out of scope and trims the vector. Encode
    // depends on that having happened before it returns its buffer.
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
    // The object must use up the input exactly. Object has succeeded at this point, so no earlier
    // error hides this one.
    if (reader.remaining() != 0) {
        reader.Fail(DecodeErrorCode::TrailingBytes,
                    std::to_string(reader.remaining()) + " bytes after the object");
        return MakeUnexpected(reader.TakeError());
    }
    return object;
}

// Handles one character per pass: the lead byte gives the length and top bits, and each following
// byte adds six more. E2 82 AC has length 3 and builds 0x2, 0x82, 0x20AC. An empty text is valid.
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
            // A continuation byte with no lead byte before it, or a lead byte of F8 or above.
            return false;
        }
        // The sequence is cut off by the end of the text; this also keeps the loop below within
        // bounds.
        if (n - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Indexed by sequence length, the smallest code that needs that many bytes. C0 80 yields
        // 0, below 0x80, and is refused as an overlong form. Surrogates and codes above 0x10FFFF
        // are no characters either.
        static constexpr std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace realtime
