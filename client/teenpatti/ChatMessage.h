#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

// The text of a table's public message: a chat line (`msg`) or an emoji aimed at a player
// (`sendTo`). It names no sender: the server's envelope does.
struct ChatMessage {
    std::int32_t emojiNumber = 0;
    std::string msg;
    std::string sendTo;
    bool sendEmoji = false;

    // The compact form: the four members in this order, no white space.
    std::string ToJson() const;
};

// What a public message's text is at a table: a record, a plain line (a text that is not meant
// as a record, as a plain chat box sends), or neither (a record that does not read), with why.
struct ChatText {
    std::optional<ChatMessage> record;
    std::optional<std::string> plain;
    std::string error;
};
ChatText ReadChatText(std::string_view text);

} // namespace client
