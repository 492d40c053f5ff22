#pragma once

#include "server/rooms/RoomClock.h"
#include "server/rooms/chat/ChatAllowance.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {
class Room;
class Server;
class User;
class World;
} // namespace server

namespace server::rooms::chat {

// The chat of a table room, kept short and slow.
struct ChatLimits {
    std::size_t maxCharacters = 120;
    ChatAllowance::Rate lines{5, 2};
    ChatAllowance::Rate emoji{3, 3};
    // Emoji numbers run from 1 to this.
    std::int32_t emojiCount = 12;
};

// The public-message rule of a group of table rooms: at a room that runs a table, a signed-in
// user's chat line (a record or a plain line) or a seated player's emoji at another seat, within
// the limits, relayed in the record's compact form; anything else refused with "ChatRefused"
// {"status": false, "message"} to the sender in that room. A room of the group that runs no
// table relays as any room. The sender is named by the relay's envelope, never by the text.
// Time comes from a RoomClock. Logic strand only.
class TableChat : public std::enable_shared_from_this<TableChat> {
public:
    static constexpr const char* kRefused = "ChatRefused";
    // Who sits at the room's table, or nothing when it runs none.
    using Seats = std::function<std::optional<std::vector<std::string>>(World&, const Room& room)>;

    // The rule of (zone, group), its time from `clock` (null: the world's timers); why not when
    // the zone does not exist.
    static std::optional<std::string> AttachTo(Server& server, const std::string& zone,
                                               const std::string& group, Seats seats,
                                               std::shared_ptr<RoomClock> clock,
                                               ChatLimits limits = {});

    TableChat(ChatLimits limits, Seats seats);

    // The text to relay, or nothing when refused (the sender has been told why).
    std::optional<std::string> Relay(World& world, const std::shared_ptr<User>& from,
                                     const Room& room, const std::string& text);

private:
    // Why this text may not go out; nothing when it may, `relay` then holding what goes.
    std::optional<std::string> Refusal(const User& from, const std::vector<std::string>& seated,
                                       const std::string& text, std::string& relay);
    std::optional<std::string> LineRefusal(const std::string& line) const;
    // Keeps time from `clock`, which holds the chat for as long as it ticks.
    void Start(World& world, RoomClock& clock);

    ChatLimits limits_;
    Seats seats_;
    double now_ = 0;
    ChatAllowance lines_;
    ChatAllowance emoji_;
};

} // namespace server::rooms::chat
