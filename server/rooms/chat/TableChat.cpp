/*
 * Installs a rule that sees each public message of a room group before it goes out. AttachTo
 * builds the chat, starts its clock and registers Relay; Relay asks who is seated and hands the
 * text to Refusal, which either gives a reason or fills in the text to send. Lines and emoji draw
 * on separate allowances, both measured on `now_`, which moves only when the clock ticks. The
 * clock's callback and the rule each hold a shared pointer, and these keep the chat alive after
 * AttachTo returns.
 */
#include "server/rooms/chat/TableChat.h"

#include "realtime/DataObject.h"
#include "server/accounts/UnicodeText.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rooms/chat/ChatRecord.h"

#include <algorithm>

namespace server::rooms::chat {

namespace {

constexpr const char* kSignInToChat = "Sign in to chat at this table";
constexpr const char* kEmptyLine = "A chat line is empty";
constexpr const char* kInvisible = "A chat line may not hold control or invisible characters";
constexpr const char* kLineAsEmoji = "A chat line names no player and no emoji";
constexpr const char* kEmojiWithText = "An emoji carries no text";
constexpr const char* kNoSuchEmoji = "No such emoji";
constexpr const char* kSeatToThrow = "Take a seat to throw emoji";
constexpr const char* kTargetAway = "That player is not at this table";

} // namespace

std::optional<std::string> TableChat::AttachTo(Server& server, const std::string& zone,
                                               const std::string& group, Seats seats,
                                               std::shared_ptr<RoomClock> clock,
                                               ChatLimits limits) {
    if (!clock) {
        clock = std::make_shared<WorldRoomClock>();
    }
    // Must be owned by a shared_ptr before Start runs: Start calls shared_from_this, which throws
    // on an object without an owner.
    auto chat = std::make_shared<TableChat>(limits, std::move(seats));
    std::optional<std::string> error;
    // The task writes the local `error` by reference, so this relies on Run having finished the
    // task when it returns.
    server.Run([&](World& world) {
        const auto zones = world.ZoneNames();
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "table chat: the zone " + zone + " does not exist";
            return;
        }
        // Reached only when the zone exists, so a failed attach leaves neither a ticking clock nor
        // a rule behind.
        chat->Start(world, *clock);
        world.publicMessageRules().Set(
            zone, group,
            [chat](World& w, const std::shared_ptr<User>& from, const Room& room,
                   const std::string& text) { return chat->Relay(w, from, room, text); });
    });
    return error;
}

TableChat::TableChat(ChatLimits limits, Seats seats)
    : limits_(limits), seats_(std::move(seats)), lines_(limits.lines), emoji_(limits.emoji) {}

void TableChat::Start(World& world, RoomClock& clock) {
    // The chat holds no clock back, so the tick may hold the chat.
    clock.Start(world,
                [self = shared_from_this()](World&, double seconds) { self->now_ += seconds; });
}

std::optional<std::string> TableChat::Relay(World& world, const std::shared_ptr<User>& from,
                                            const Room& room, const std::string& text) {
    // Nothing and an empty list differ: without a table the text passes untouched, while at a
    // table where nobody sits the chat rules still hold.
    const auto seated = seats_(world, room);
    if (!seated) {
        return text;
    }
    std::string relay;
    if (auto refusal = Refusal(*from, *seated, text, relay)) {
        realtime::DataObject answer;
        answer.PutBool("status", false);
        answer.PutUtfString("message", *refusal);
        world.SendExtensionResponse(kRefused, answer, from, &room);
        return std::nullopt;
    }
    return relay;
}

// The order picks the message when several reasons apply. An empty line and one of spaces alone
// both count as empty, and a line of exactly `maxCharacters` passes.
std::optional<std::string> TableChat::LineRefusal(const std::string& line) const {
    if (HasInvisible(line)) {
        return kInvisible;
    }
    if (line.find_first_not_of(' ') == std::string::npos) {
        return kEmptyLine;
    }
    if (CharacterCount(line) > limits_.maxCharacters) {
        return "A chat line holds at most " + std::to_string(limits_.maxCharacters) + " characters";
    }
    return std::nullopt;
}

// Checks run from the sender to the text to the allowance, and the first failure is the answer.
// `relay` is written only at the very end, so it means nothing after a refusal. The allowance is
// picked by reference, so Take changes the member itself and not a copy.
std::optional<std::string> TableChat::Refusal(const User& from,
                                              const std::vector<std::string>& seated,
                                              const std::string& text, std::string& relay) {
    if (!from.authenticated()) {
        return kSignInToChat;
    }
    ChatRecord record;
    if (LooksLikeRecord(text)) {
        auto read = ReadChatRecord(text);
        if (!read) {
            return read.error();
        }
        record = std::move(read.value());
    } else {
        // The other fields keep their zero values, so a plain line passes the same checks as a
        // record that holds only `msg`.
        record.msg = text;
    }
    if (record.sendEmoji) {
        if (!record.msg.empty()) {
            return kEmojiWithText;
        }
        if (record.emojiNumber < 1 || record.emojiNumber > limits_.emojiCount) {
            return kNoSuchEmoji;
        }
        const auto sits = [&](const std::string& name) {
            return std::find(seated.begin(), seated.end(), name) != seated.end();
        };
        if (!sits(from.name())) {
            return kSeatToThrow;
        }
        // Throwing at oneself gets the same answer as naming someone who does not sit here.
        if (record.sendTo == from.name() || !sits(record.sendTo)) {
            return kTargetAway;
        }
    } else {
        // A record with an emoji number or a target but without `sendEmoji` set is refused here,
        // rather than relayed as a line with stray fields.
        if (record.emojiNumber != 0 || !record.sendTo.empty()) {
            return kLineAsEmoji;
        }
        if (auto refusal = LineRefusal(record.msg)) {
            return refusal;
        }
    }
    // Counted last: a refused message spends nothing.
    if (auto wait = (record.sendEmoji ? emoji_ : lines_).Take(from.name(), now_)) {
        return std::string(record.sendEmoji ? "Too many emoji" : "Too many chat lines") +
               ": wait " + std::to_string(*wait) + " s";
    }
    relay = WriteChatRecord(record);
    return std::nullopt;
}

} // namespace server::rooms::chat
