/*
 * Turns chat text into a ChatRecord and back. The reader is strict, so an unknown member refuses
 * the whole text rather than being dropped; the writer builds the text afresh from the four
 * fields, so a client's own spacing or member order does not survive the trip.
 */
#include "server/rooms/chat/ChatRecord.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace server::rooms::chat {

namespace {

using nlohmann::json;

constexpr const char* kEmojiNumber = "emojiNumber";
constexpr const char* kMsg = "msg";
constexpr const char* kSendTo = "sendTo";
constexpr const char* kSendEmoji = "sendEmoji";

} // namespace

// Only the first character decides: " {oops" counts as a record, and ReadChatRecord then refuses
// it instead of it passing as a plain line.
bool LooksLikeRecord(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

realtime::Expected<ChatRecord, std::string> ReadChatRecord(std::string_view text) {
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of
    // throwing.
    const json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return realtime::MakeUnexpected(std::string("Not a chat record"));
    }
    ChatRecord record;
    for (const auto& [name, member] : value.items()) {
        if (name == kEmojiNumber) {
            // The kind is tested before the value is taken: get would throw on a text and would
            // cut 2.7 down to 2.
            if (!member.is_number_integer() ||
                member.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                member.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                return realtime::MakeUnexpected(
                    std::string("A chat record's emojiNumber is an int"));
            }
            record.emojiNumber = static_cast<std::int32_t>(member.get<std::int64_t>());
        } else if (name == kMsg || name == kSendTo) {
            if (!member.is_string()) {
                return realtime::MakeUnexpected("A chat record's " + name + " is a text");
            }
            (name == kMsg ? record.msg : record.sendTo) = member.get<std::string>();
        } else if (name == kSendEmoji) {
            if (!member.is_boolean()) {
                return realtime::MakeUnexpected(std::string("A chat record's sendEmoji is a bool"));
            }
            record.sendEmoji = member.get<bool>();
        } else {
            return realtime::MakeUnexpected(
                std::string("The server names the sender: a chat record holds only emojiNumber, "
                            "msg, sendTo and sendEmoji"));
        }
    }
    return record;
}

// dump() adds the quotes and the escapes, so a quote inside `msg` cannot end its string early. A
// plain line "hi" becomes {"emojiNumber":0,"msg":"hi","sendTo":"","sendEmoji":false}.
std::string WriteChatRecord(const ChatRecord& record) {
    // Built by hand: nlohmann's objects sort their members, and the order is part of the form.
    return std::string("{\"") + kEmojiNumber + "\":" + std::to_string(record.emojiNumber) + ",\"" +
           kMsg + "\":" + json(record.msg).dump() + ",\"" + kSendTo +
           "\":" + json(record.sendTo).dump() + ",\"" + kSendEmoji +
           "\":" + (record.sendEmoji ? "true" : "false") + "}";
}

} // namespace server::rooms::chat
