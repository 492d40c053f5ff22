#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace server {

class Room;
class User;
class World;

// What the rooms of a group let through of their users' public messages (a table's chat keeps
// its lines short and slow). Without a rule a room relays the text as it came. Only a client's
// own messages meet the rules; the server's relays them as they are. Logic strand only.
class PublicMessageRules {
public:
    // The text to relay, which the rule may have rewritten; nothing when it refused the message,
    // in which case the rule has told the sender why.
    using Rule = std::function<std::optional<std::string>(
        World&, const std::shared_ptr<User>& from, const Room& room, const std::string& text)>;

    // One per (zone, group); replaces an earlier one.
    void Set(const std::string& zone, const std::string& group, Rule rule) {
        rules_[{zone, group}] = std::move(rule);
    }
    void Remove(const std::string& zone, const std::string& group) { rules_.erase({zone, group}); }
    std::optional<std::string> Check(World& world, const std::shared_ptr<User>& from,
                                     const Room& room, const std::string& text) const;

private:
    std::map<std::pair<std::string, std::string>, Rule> rules_;
};

} // namespace server
