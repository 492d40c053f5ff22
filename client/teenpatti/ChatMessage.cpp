/*
 * Writes a chat record as JSON and tells whether a received text is such a record or a plain line.
 * The first character that is not white space decides: an opening brace commits the text to being
 * a record, so one that then does not read gives an error and never falls back to plain.
 */
#include "client/teenpatti/ChatMessage.h"

#include "client/lobby/RecordJson.h"

#include <nlohmann/json.hpp>

namespace client {

std::string ChatMessage::ToJson() const {
    // By hand: the members' order is part of the form, and a JSON object sorts its members.
    using nlohmann::json;
    // Both strings go through dump so that quotes, backslashes and line breaks in them are
    // escaped.
    return "{\"emojiNumber\":" + std::to_string(emojiNumber) + ",\"msg\":" + json(msg).dump() +
           ",\"sendTo\":" + json(sendTo).dump() +
           ",\"sendEmoji\":" + (sendEmoji ? "true" : "false") + "}";
}

ChatText ReadChatText(std::string_view text) {
    ChatText read;
    const auto first = text.find_first_not_of(" \t\r\n");
    // An empty or blank text counts as plain and is kept whole.
    if (first == std::string_view::npos || text[first] != '{') {
        read.plain = std::string(text);
        return read;
    }
    auto object = record_json::ParseObject(text, "chat record", read.error);
    if (!object)
        return read;
    ChatMessage message;
    read.error = record_json::FirstError(
        "chat record", {record_json::Read(*object, "emojiNumber", message.emojiNumber),
                        record_json::Read(*object, "msg", message.msg),
                        record_json::Read(*object, "sendTo", message.sendTo),
                        record_json::Read(*object, "sendEmoji", message.sendEmoji)});
    if (read.error.empty())
        read.record = std::move(message);
    return read;
}

} // namespace client
