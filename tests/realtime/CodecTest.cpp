/*
 * Checks the binary form of DataObject and the length-prefixed frames that carry it. The codec
 * tests encode a sample holding one value of each kind, decode it again, then feed Decode cut,
 * malformed and randomly damaged bytes and look at the error it returns. The frame tests write
 * messages with AppendFrame and hand the stream to FrameDecoder in pieces, where Append stores
 * bytes and NextMessage is called until it has nothing more to give.
 */
#include "realtime/Codec.h"

#include "realtime/DataArray.h"
#include "realtime/Frame.h"

#include <gtest/gtest.h>
#include <random>

using namespace realtime;

namespace {

// Builds one member per kind, with values picked from the edges: the lowest short, int and long, a
// byte above 127, an empty string in an array, and a null and an object inside a list. The long is
// 2^53 + 1, which a double cannot hold, so a decoder that went through double would return a
// different number.
DataObject EveryKind() {
    DataObject nested;
    nested.PutUtfString("n", "inner");
    DataArray list;
    list.AddInt(1);
    list.AddUtfString("two");
    list.AddNull();
    list.AddDataObject(nested);
    DataObject object;
    object.PutNull("null");
    object.PutBool("bool", true);
    object.PutByte("byte", 250);
    object.PutShort("short", -32768);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // literal of its own.
    object.PutInt("int", -2147483647 - 1);
    object.PutLong("long", 9007199254740993LL);
    object.PutFloat("float", 1.5f);
    object.PutDouble("double", -0.1);
    object.PutUtfString("utf", "Namaste \xe0\xa4\xa8\xe0\xa4\xae");
    object.PutBoolArray("bools", {true, false, true});
    object.PutByteArray("bytes", {0, 255, 7});
    object.PutShortArray("shorts", {-1, 32767});
    object.PutIntArray("ints", {0, -1, 2147483647});
    object.PutLongArray("longs", {-9223372036854775807LL - 1, 5});
    object.PutFloatArray("floats", {0.25f, -3.0f});
    object.PutDoubleArray("doubles", {1e300, -2.5});
    object.PutUtfStringArray("strings", {"", "a", "bob"});
    object.PutDataObject("object", nested);
    object.PutDataArray("array", list);
    return object;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

} // namespace

TEST(Codec, EveryKindRoundTrips) {
    const DataObject original = EveryKind();
    // Ties the sample to the number of kinds: a kind added without a member in EveryKind fails
    // here instead of going untested.
    ASSERT_EQ(original.size(), kDataKindCount);
    auto decoded = Decode(Encode(original));
    ASSERT_TRUE(decoded) << decoded.error().message;
    for (const auto& [key, value] : original) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(decoded->ContainsKey(key));
        EXPECT_EQ(decoded->GetKind(key), value.kind());
        EXPECT_TRUE(decoded->Get(key) == value) << decoded->Get(key).ToText();
    }
    // The loop above looks members up by key and would miss a changed order, so the key lists are
    // compared as well.
    EXPECT_EQ(decoded->GetKeys(), original.GetKeys());
}

TEST(Codec, KnownBytesForASmallObject) {
    DataObject object;
    object.PutInt("t", -2);
    object.PutBool("ok", true);
    // Read from the left: 2 members; key length 1, 't', kind 4 (int), then 3, the zigzag form of
    // -2; key length 2, 'o', 'k', kind 1 (bool), then 1 for true. Fixed bytes catch a format
    // change made to Encode and Decode alike, which a round trip cannot see.
    EXPECT_EQ(Encode(object), Bytes({2, 1, 't', 4, 3, 2, 'o', 'k', 1, 1}));
}

TEST(Codec, EveryTruncationIsAnErrorNeverACrash) {
    const auto bytes = Encode(EveryKind());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // The span covers only the first `length` bytes, from none up to one short of the whole,
        // so each prefix must fail and the reported offset may not lie past its end.
        auto decoded = Decode(std::span(bytes.data(), length));
        ASSERT_FALSE(decoded);
        EXPECT_LE(decoded.error().offset, length);
    }
}

TEST(Codec, MalformedInputGivesTheMatchingError) {
    std::vector<std::uint8_t> deep;
    // Each group is a member count of 1, a one-letter key and kind 17, whose value is the next
    // group, so 40 objects nest. The 0 added after the loop is the member count of the innermost
    // one.
    for (int i = 0; i < 40; ++i) {
        deep.insert(deep.end(), {1, 1, 'o', 17});
    }
    deep.push_back(0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        DecodeErrorCode code;
    };
    // Each entry breaks one rule. The int overflow carries 35 one bits, which unzigzag to -2^34,
    // below the int range. The endless varint has the continuation bit set on each byte. The huge
    // count is 4294967295 with no elements behind it. In the bad text, 0xC3 needs a continuation
    // byte and 0x28 is not one. In the trailing case, the first 0 is already a complete empty
    // object.
    const std::vector<Case> cases = {
        {"unknown kind", Bytes({1, 1, 'k', 99}), DecodeErrorCode::UnknownKind},
        {"bool of 2", Bytes({1, 1, 'k', 1, 2}), DecodeErrorCode::BadBool},
        {"int overflow", Bytes({1, 1, 'k', 4, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         DecodeErrorCode::IntOutOfRange},
        {"endless varint", Bytes({1, 1, 'k', 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}),
         DecodeErrorCode::BadVarint},
        {"huge count", Bytes({1, 1, 'k', 15, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
         DecodeErrorCode::CountTooLarge},
        {"bad utf-8", Bytes({1, 1, 'k', 8, 2, 0xC3, 0x28}), DecodeErrorCode::BadUtf8},
        {"duplicate key", Bytes({2, 1, 'k', 0, 1, 'k', 0}), DecodeErrorCode::DuplicateKey},
        {"trailing bytes", Bytes({0, 0}), DecodeErrorCode::TrailingBytes},
        {"too deep", deep, DecodeErrorCode::TooDeep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = Decode(c.bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, c.code) << decoded.error().message;
    }
}

TEST(Codec, RandomGarbageNeverCrashes) {
    // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 random(7);
    const auto valid = Encode(EveryKind());
    for (int round = 0; round < 2000; ++round) {
        auto bytes = valid;
        // Overwrites 1 to 8 bytes, depending on the round. A hit may leave the bytes decodable, so
        // success and failure are both accepted.
        for (int flips = 0; flips < 1 + round % 8; ++flips) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        auto decoded = Decode(bytes);
        if (decoded) {
            // Whatever Decode accepts must also survive being encoded and decoded again with the
            // same number of members.
            EXPECT_EQ(Decode(Encode(*decoded))->size(), decoded->size());
        }
    }
}

TEST(FrameDecoder, ReassemblesFramesSplitAnywhere) {
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 3; ++i) {
        DataObject message;
        message.PutInt("i", i);
        ASSERT_TRUE(AppendFrame(message, stream));
    }
    // Chunk sizes run from a single byte to the whole stream, so cuts fall inside length prefixes
    // as well as payloads, and large chunks hold several frames.
    for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        FrameDecoder decoder;
        std::vector<int> seen;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            decoder.Append(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)));
            // A loop, as one chunk can complete more than one frame. The outer value is empty
            // while a frame is incomplete; the inner one holds a message or an error.
            while (auto next = decoder.NextMessage()) {
                ASSERT_TRUE(*next);
                seen.push_back((*next)->GetInt("i"));
            }
        }
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    }
}

TEST(FrameDecoder, RefusesOversizedEmptyAndMalformedFrames) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        DecodeErrorCode code;
    };
    // The first four bytes are the payload length, highest byte first: 0, 0x10, 0, 1 is 1048577,
    // one more than the 1 MiB limit given below, and is refused with no payload present. The last
    // payload ends after its key, where the kind should follow.
    const std::vector<Case> cases = {
        {"over the limit", Bytes({0, 0x10, 0, 1}), DecodeErrorCode::FrameTooLarge},
        {"empty", Bytes({0, 0, 0, 0}), DecodeErrorCode::EmptyFrame},
        {"bad payload", Bytes({0, 0, 0, 3, 1, 1, 'k'}), DecodeErrorCode::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDecoder decoder(1024 * 1024);
        decoder.Append(c.bytes);
        auto next = decoder.NextMessage();
        ASSERT_TRUE(next);
        ASSERT_FALSE(*next);
        EXPECT_EQ(next->error().code, c.code);
        // A failed decoder keeps returning a value, so a caller that loops until NextMessage is
        // empty has to stop at the first error.
        EXPECT_TRUE(decoder.NextMessage().has_value()) << "the stream stays failed";
    }
}

TEST(Frame, AppendRefusesAMessageOverTheLimit) {
    DataObject big;
    big.PutUtfString("s", std::string(2000, 'x'));
    // Starts with a byte already in place, to show that a refused message leaves earlier output as
    // it was and adds no partial frame.
    std::vector<std::uint8_t> out{9};
    auto written = AppendFrame(big, out, 1000);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, DecodeErrorCode::FrameTooLarge);
    EXPECT_EQ(out, std::vector<std::uint8_t>{9});
}
