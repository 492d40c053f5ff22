/*
 * Goes through a recording in order and lists the received messages that carried cards the
 * logged-in player should not have seen. One Check sees all the entries: it learns the player's
 * name from the login answer and keeps, for each room, who was dealt in and who has left the hand.
 * Messages that carry cards are judged by the rule of their command, and Leak words each finding.
 * A message is judged by what came before it, so the entries have to be given from the beginning
 * and in order.
 */
#include "client/recording/HiddenCards.h"

#include "realtime/Protocol.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace client::recording {

namespace {

using Strings = std::vector<std::string>;

// A key that is not found reads as an empty list, so callers can loop without a check. The empty
// list is static because a reference to it is returned.
const Strings& ArrayOf(const realtime::DataObject& params, const char* key) {
    static const Strings none;
    const auto* strings = params.TryGet<Strings>(key);
    return strings ? *strings : none;
}

// Who is still in the hand at one Teen Patti table.
struct Hand {
    // Empty means that no deal is known for the room yet, which is when the table's information
    // may fill it.
    std::set<std::string> dealt;
    // Players who leave stay in `dealt` too, so being in the hand means being in `dealt` and not
    // in `out`.
    std::set<std::string> out;
};

// The state of one pass over a recording. The findings go into the caller's vector, which has to
// outlive this object.
class Check {
public:
    explicit Check(std::vector<CardLeak>& leaks) : leaks_(leaks) {}

    void See(std::size_t index, const Entry& entry) {
        const auto& message = entry.message;
        const auto type = message.GetOr(realtime::key::type, std::int32_t{0});
        if (entry.direction != Direction::Received)
            return;
        if (type == static_cast<std::int32_t>(realtime::MessageType::LoginOk)) {
            // A later login replaces the name. Before the first one me_ is empty, so any named
            // owner counts as somebody else.
            if (const auto* me = message.TryGet<realtime::DataObject>(realtime::key::me))
                me_ = me->GetOr(realtime::key::name, "");
            return;
        }
        if (type != static_cast<std::int32_t>(realtime::MessageType::ExtensionResponse))
            return;
        const auto* params = message.TryGet<realtime::DataObject>(realtime::key::params);
        if (!params)
            return;
        // Kept as members so that Leak can name the message and its command from any depth of the
        // checks.
        index_ = index;
        command_ = message.GetOr(realtime::key::command, "");
        // A room seen for the first time gets an empty hand here; messages without a room id share
        // the one under -1.
        Hand& hand = hands_[message.GetOr(realtime::key::roomId, std::int32_t{-1})];
        if (command_ == "bc") {
            const Strings& dealt = ArrayOf(*params, "u");
            // A new deal replaces the whole hand, so whoever was out of the last one starts
            // afresh.
            hand = {{dealt.begin(), dealt.end()}, {}};
        } else if (command_ == "i" && hand.dealt.empty()) {
            // Entering during a hand: who is in it comes with the table's information.
            const Strings& seats = ArrayOf(*params, "u");
            // This is read only while no deal is known for the room, so that information arriving
            // later does not disturb what the deal and the folds have built up.
            const auto* dealt = params->TryGet<std::vector<bool>>("p");
            const auto* folded = params->TryGet<std::vector<bool>>("isFolded");
            // The arrays run side by side by seat, and a missing fold flag counts as not folded.
            // With seats A, B, C, dealt true, true, false and folded false, true, false, A and B
            // are dealt in and B is out.
            for (std::size_t i = 0; dealt && i < seats.size() && i < dealt->size(); ++i) {
                if ((*dealt)[i])
                    hand.dealt.insert(seats[i]);
                if ((*dealt)[i] && folded && i < folded->size() && (*folded)[i])
                    hand.out.insert(seats[i]);
            }
        } else if (command_ == "pf") {
            hand.out.insert(params->GetOr("u", ""));
        } else if (command_ == "ssw") {
            hand.out.insert(params->GetOr("f", ""));
        } else if (command_ == "pc") {
            OwnHandOnly(ArrayOf(*params, "u"), ArrayOf(*params, "pc"));
        } else if (command_ == "playerCard") {
            OwnHandOnly(ArrayOf(*params, "username"), ArrayOf(*params, "playerCard"));
        } else if (command_ == "UPlayerCard") {
            const Strings& users = ArrayOf(*params, "u");
            const Strings& cards = ArrayOf(*params, "pc");
            // With A and B dealt in and B packed, cards shown for A pass and cards shown for B are
            // reported, as are those of someone never dealt in. The player's own cards pass in any
            // case.
            for (std::size_t i = 0; i < users.size() && i < cards.size(); ++i)
                if (!cards[i].empty() && users[i] != me_ &&
                    (!hand.dealt.contains(users[i]) || hand.out.contains(users[i])))
                    Leak(users[i], cards[i], "a hand no longer in play, turned up at a show");
        } else if (command_ == "GetHandDetail") {
            for (const std::string& text : ArrayOf(*params, "data"))
                PackedHandsHidden(text);
        } else if (command_ == "PickCard") {
            const std::string picker = params->GetOr("username", "");
            const std::string card = params->GetOr("card", "");
            if (!card.empty() && picker != me_)
                Leak(picker, card, "a card picked from the closed deck");
        }
    }

private:
    // Counts by the cards and not by the names, so a hand that came without a name is still
    // reported: the third one as "seat 2".
    void OwnHandOnly(const Strings& users, const Strings& cards) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const std::string owner = i < users.size() ? users[i] : "seat " + std::to_string(i);
            if (!cards[i].empty() && owner != me_)
                Leak(owner, cards[i], "a dealt hand");
        }
    }

    // A past hand's record: a player who packed (or lost a side show) never had his hand turned
    // up, so nobody else reads it. A record that does not read shows nothing.
    void PackedHandsHidden(const std::string& text) {
        // With exceptions turned off, a text that is not JSON gives a discarded value, which is
        // not an object and so ends the check below.
        const auto record = nlohmann::json::parse(text, nullptr, false);
        const auto players = record.is_object() ? record.find("playerHandDetail") : record.end();
        if (!record.is_object() || players == record.end() || !players->is_array())
            return;
        for (const auto& player : *players) {
            if (!player.is_object())
                continue;
            const std::string owner = player.value("username", std::string());
            const std::string cards = player.value("openCard", std::string());
            const bool packed = player.value("isFold", false);
            // Text made of commas alone, such as ",,", holds empty places and shows no card; a
            // single other character makes it a finding.
            if (packed && owner != me_ && cards.find_first_not_of(',') != std::string::npos)
                Leak(owner, cards, "a packed hand in the hand history");
        }
    }

    void Leak(const std::string& owner, const std::string& cards, const char* kind) {
        // The name is empty when no login came before this message, and the sentence then says
        // "the player" instead.
        leaks_.push_back({index_, "\"" + command_ + "\" showed " +
                                      (me_.empty() ? std::string("the player") : me_) + " " +
                                      owner + "'s cards \"" + cards + "\" (" + kind + ")"});
    }

    std::vector<CardLeak>& leaks_;
    std::string me_;
    std::size_t index_ = 0;
    std::string command_;
    // Kept by room id, so that hands at different tables in one recording do not mix.
    std::map<std::int32_t, Hand> hands_;
};

} // namespace

std::vector<CardLeak> FindCardLeaks(const std::vector<Entry>& entries) {
    std::vector<CardLeak> leaks;
    Check check(leaks);
    for (std::size_t i = 0; i < entries.size(); ++i)
        check.See(i, entries[i]);
    return leaks;
}

} // namespace client::recording
