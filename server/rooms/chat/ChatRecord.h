#pragma once

#include "realtime/Expected.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace server::rooms::chat {

// The text of a table's chat message: a line (`msg`) or an emoji thrown at a player (`sendTo`).
// It names no sender: the relay's envelope does, from the connection.
struct ChatRecord {
    std::int32_t emojiNumber = 0;
    std::string msg;
    std::string sendTo;
    bool sendEmoji = false;
};

// Whether a public message's text is meant as a record (its first character that is not a space
// is "{"); any other text is a plain line, as a plain chat box sends.
bool LooksLikeRecord(std::string_view text);

// The record, read by member name (a missing member keeps its zero value), or why it does not
// read: not a JSON object, a member of another kind, or a member the record does not have (a
// sender's name among them).
realtime::Expected<ChatRecord, std::string> ReadChatRecord(std::string_view text);

// The compact form every client reads: the four members in order, no white space.
std::string WriteChatRecord(const ChatRecord& record);

} // namespace server::rooms::chat
