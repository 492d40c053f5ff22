// The value cap of the decoder: what a frame may make it build in memory. Its own test program,
// as it counts every allocation through the global operator new.
#include "realtime/Codec.h"
#include "realtime/DataArray.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<std::size_t> allocatedBytes{0};

} // namespace

// Kept out of line: inlined into a caller, GCC takes the free of what this malloc gave for a
// mismatch with the replaced operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace realtime;

namespace {

constexpr std::size_t kFrameBytes = 1024 * 1024;

void Varint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void Key(std::vector<std::uint8_t>& out, const std::string& key) {
    Varint(out, key.size());
    out.insert(out.end(), key.begin(), key.end());
}

// {"t": int 80, "a": <kind> <count> <element>*count}, written by hand as a flood would be.
std::vector<std::uint8_t> Flood(DataKind kind, std::size_t count,
                                const std::vector<std::uint8_t>& element) {
    std::vector<std::uint8_t> out{2};
    Key(out, "t");
    out.push_back(static_cast<std::uint8_t>(DataKind::Int));
    Varint(out, 160);
    Key(out, "a");
    out.push_back(static_cast<std::uint8_t>(kind));
    Varint(out, count);
    for (std::size_t i = 0; i < count; ++i) {
        out.insert(out.end(), element.begin(), element.end());
    }
    return out;
}

// {"t": int 80, "a": {"0": {}, "1": {}, ...}}: members with distinct keys.
std::vector<std::uint8_t> MemberFlood(std::size_t count) {
    std::vector<std::uint8_t> out{2};
    Key(out, "t");
    out.push_back(static_cast<std::uint8_t>(DataKind::Int));
    Varint(out, 160);
    Key(out, "a");
    out.push_back(static_cast<std::uint8_t>(DataKind::DataObject));
    Varint(out, count);
    for (std::size_t i = 0; i < count; ++i) {
        Key(out, std::to_string(i));
        out.insert(out.end(), {static_cast<std::uint8_t>(DataKind::DataObject), 0});
    }
    return out;
}

const std::vector<std::uint8_t> kEmptyObject{static_cast<std::uint8_t>(DataKind::DataObject), 0};
const std::vector<std::uint8_t> kArrayOfOneEmptyObject{
    static_cast<std::uint8_t>(DataKind::DataArray), 1,
    static_cast<std::uint8_t>(DataKind::DataObject), 0};

struct Decoded {
    Expected<DataObject, DecodeError> result;
    std::size_t allocated;
};

Decoded DecodeCounting(const std::vector<std::uint8_t>& bytes, const DecodeLimits& limits = {}) {
    const std::size_t before = allocatedBytes.load();
    auto result = Decode(bytes, limits);
    return {std::move(result), allocatedBytes.load() - before};
}

struct FloodCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // What refusing it may allocate at most.
    std::size_t maxAllocated;
};

} // namespace

TEST(DecodeLimits, AOneMegabyteFloodOfTinyValuesIsRefusedBeforeItFillsMemory) {
    const std::size_t cap = DecodeLimits{}.maxValues;
    const FloodCase cases[] = {
        // Counts are charged as they are read, so these allocate nothing but the error.
        {"array of empty objects", Flood(DataKind::DataArray, kFrameBytes / 2 - 8, kEmptyObject),
         4096},
        {"utf_string_array of empty texts", Flood(DataKind::UtfStringArray, kFrameBytes - 16, {0}),
         4096},
        {"object of members holding empty objects", MemberFlood(kFrameBytes / 9), 4096},
        // Small containers: refused once the cap is reached, having built at most the cap's worth.
        {"array of arrays of one empty object",
         Flood(DataKind::DataArray, kFrameBytes / 4 - 4, kArrayOfOneEmptyObject), cap * 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.bytes.size(), kFrameBytes);
        const auto decoded = DecodeCounting(c.bytes);
        ASSERT_FALSE(decoded.result);
        EXPECT_EQ(decoded.result.error().code, DecodeErrorCode::TooManyValues);
        EXPECT_NE(decoded.result.error().message.find("more than 65536 values"), std::string::npos)
            << decoded.result.error().message;
        EXPECT_LT(decoded.result.error().offset, c.bytes.size() / 2);
        EXPECT_LE(decoded.allocated, c.maxAllocated);
    }
}

TEST(DecodeLimits, TheCapCountsMembersElementsAndTextsNestedOrNot) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t values;
    };
    // Each holds `values` values: the two top-level members and the contents of "a".
    const Case cases[] = {
        {"empty objects in an array", Flood(DataKind::DataArray, 98, kEmptyObject), 2 + 98},
        {"arrays of one empty object", Flood(DataKind::DataArray, 49, kArrayOfOneEmptyObject),
         2 + 49 * 2},
        {"texts", Flood(DataKind::UtfStringArray, 98, {0}), 2 + 98},
        {"members", MemberFlood(98), 2 + 98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Decode(c.bytes, DecodeLimits{.maxValues = c.values}));
        const auto refused = Decode(c.bytes, DecodeLimits{.maxValues = c.values - 1});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code, DecodeErrorCode::TooManyValues);
    }
}

TEST(DecodeLimits, EmptyObjectsAndArraysCostOnlyTheirSlot) {
    const auto objects = Flood(DataKind::DataArray, 60000, kEmptyObject);
    const auto decoded = DecodeCounting(objects);
    ASSERT_TRUE(decoded.result) << decoded.result.error().message;
    const auto& array = decoded.result->GetDataArray("a");
    ASSERT_EQ(array.size(), 60000u);
    EXPECT_TRUE(array.GetDataObject(59999).empty());
    EXPECT_LE(decoded.allocated, 60000 * sizeof(DataValue) + 4096);
    EXPECT_EQ(Encode(*decoded.result), objects);

    const std::vector<std::uint8_t> emptyArray{static_cast<std::uint8_t>(DataKind::DataArray), 0};
    const auto arrays = Flood(DataKind::DataArray, 60000, emptyArray);
    const auto decodedArrays = DecodeCounting(arrays);
    ASSERT_TRUE(decodedArrays.result) << decodedArrays.result.error().message;
    EXPECT_LE(decodedArrays.allocated, 60000 * sizeof(DataValue) + 4096);
    EXPECT_EQ(Encode(*decodedArrays.result), arrays);
}

TEST(DecodeLimits, TheLargestLegitimateMessagesStillDecode) {
    // A join answer of a full default room: 106 users, each with variables at their value limit
    // (100 variables, one of them an array of 157 elements: 256 values).
    DataArray users;
    for (int i = 0; i < 106; ++i) {
        DataObject variables;
        for (int v = 0; v < 99; ++v) {
            variables.PutInt('v' + std::to_string(v), v);
        }
        DataArray recent;
        for (int e = 0; e < 157; ++e) {
            recent.AddInt(e);
        }
        variables.PutDataArray("recent", std::move(recent));
        DataObject user;
        user.PutInt("i", i);
        user.PutUtfString("n", "player" + std::to_string(i));
        user.PutInt("pid", -1);
        user.PutDataObject("uv", std::move(variables));
        users.AddDataObject(std::move(user));
    }
    DataObject room;
    room.PutInt("i", 1);
    room.PutUtfString("n", "Lobby");
    room.PutDataArray("ul", std::move(users));
    DataObject joinAnswer;
    joinAnswer.PutInt("t", 21);
    joinAnswer.PutDataObject("rm", std::move(room));

    // A list of 1,000 running tables, each a JSON text.
    std::vector<std::string> tables;
    for (int i = 0; i < 1000; ++i) {
        tables.push_back(R"({"id":)" + std::to_string(i) +
                         R"(,"boot":100,"players":["alice","bob","carol","dev"],"private":false})");
    }
    DataObject tableList;
    tableList.PutInt("t", 80);
    tableList.PutUtfStringArray("tables", std::move(tables));

    for (const auto* message : {&joinAnswer, &tableList}) {
        const auto bytes = Encode(*message);
        ASSERT_LE(bytes.size(), kFrameBytes);
        const auto decoded = Decode(bytes);
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_EQ(*decoded, *message);
    }
}
