/*
 * Checks the text form of a recording in both directions. Entries go through EntryLine into lines
 * below the header, and ParseRecording must return equal entries or an error that begins with the
 * number of the offending line. The base64 layer that carries the messages is also tested by
 * itself.
 */
#include "client/recording/RecordingFile.h"

#include "client/recording/Base64.h"

#include <gtest/gtest.h>

namespace client::recording {
namespace {

realtime::DataObject Request(const std::string& command) {
    realtime::DataObject params;
    params.PutInt("seat", 2);
    params.PutDoubleArray("a", {1.5, -2});
    realtime::DataObject message;
    message.PutInt("t", 60);
    message.PutUtfString("c", command);
    message.PutDataObject("p", params);
    return message;
}

TEST(RecordingFileTest, EveryMessageReadsBackAsWrittenWithItsTimeAndDirection) {
    // Two entries share the time 12 and the last message is empty: times may repeat, and an entry
    // need not carry any fields.
    const std::vector<Entry> written = {{0, Direction::Sent, Request("selectSeat")},
                                        {12, Direction::Received, Request("i")},
                                        {12, Direction::Sent, {}}};
    std::string text = std::string(kRecordingHeader) + "\n";
    for (const auto& entry : written)
        text += EntryLine(entry) + "\n";
    const auto read = ParseRecording(text);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ((*read)[i].millis, written[i].millis);
        EXPECT_EQ((*read)[i].direction, written[i].direction);
        EXPECT_EQ((*read)[i].message, written[i].message);
    }
}

TEST(RecordingFileTest, ABrokenRecordingNamesItsLineAndWhatIsWrong) {
    const std::string header = std::string(kRecordingHeader) + "\n";
    const std::string good = EntryLine({5, Direction::Received, Request("ts")});
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: the file is empty"},
        {"recording 1\n", "line 1: not a recording"},
        {header + good, "line 2: the last line has no line break"},
        {header + good + "\n4 < AAAA\n", "line 3: the time is not a count of milliseconds"},
        {header + "x < AAAA\n", "line 2: the time is not a count of milliseconds"},
        {header + "5 = AAAA\n", "line 2: the time is followed by"},
        {header + "5 < AA=A\n", "line 2: the message is not in base64"},
        {header + "5 < AAAAAA==\n", "line 2: the message does not decode"},
    };
    for (const auto& c : cases) {
        const auto read = ParseRecording(c.text);
        ASSERT_FALSE(read) << c.text;
        // rfind from position 0 matches only at the start, so a case gives the beginning of the
        // error and the parser may add detail after it.
        EXPECT_EQ(read.error().rfind(c.error, 0), 0u) << read.error();
    }
}

TEST(RecordingFileTest, Base64HasOneWrittenFormForEveryByteString) {
    const std::vector<std::uint8_t> bytes = {0, 255, 1, 128, 7};
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const std::span<const std::uint8_t> part(bytes.data(), size);
        const std::string text = Base64Encode(part);
        const auto back = Base64Decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, std::vector<std::uint8_t>(part.begin(), part.end()));
    }
    EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    // TWF= would give the same two bytes as TWE= but leaves a nonzero unused bit, and TW== does
    // the same for one byte. The others have misplaced or excess padding, a missing pad or a
    // space.
    for (const char* odd : {"TWF=", "TW==", "TQ=A", "TWE", "TW E=", "T===", "===="})
        EXPECT_FALSE(Base64Decode(odd)) << odd;
}

} // namespace
} // namespace client::recording
