/*
 * Builds short recordings by hand and checks that FindCardLeaks reports each card the player was
 * shown but should not have seen. A recording is a list of entries that opens with the sign-in
 * reply, which tells whose recording it is, and goes on with table messages. Two hands played by
 * the rules must give no leak. The same Teen Patti hand with one bad message planted in it must
 * give exactly one, with its position and a text naming who saw whose cards.
 */
#include "client/recording/HiddenCards.h"

#include <gtest/gtest.h>

namespace client::recording {
namespace {

using Strings = std::vector<std::string>;

// Its "me" object carries the name of the recording's player. It comes first in the hands below,
// as cards can only be judged once it is known whose they are.
Entry LoginOk(const std::string& name) {
    realtime::DataObject me;
    me.PutInt("i", 1);
    me.PutUtfString("n", name);
    realtime::DataObject message;
    message.PutInt("t", 11);
    message.PutUtfString("z", "cardroomZone");
    message.PutDataObject("me", me);
    return {0, Direction::Received, message};
}

Entry Table(const std::string& command, realtime::DataObject params,
            Direction direction = Direction::Received) {
    realtime::DataObject message;
    // The message's own number has to agree with the direction of the entry, so both are derived
    // from the one argument.
    message.PutInt("t", direction == Direction::Received ? 61 : 60);
    message.PutUtfString("c", command);
    message.PutDataObject("p", std::move(params));
    message.PutInt("r", 7);
    return {0, direction, message};
}

// The two arrays run side by side: the cards at an index belong to the user at that index, and an
// empty text stands for a hand that is kept hidden. The keys are arguments because Teen Patti and
// Rummy messages name them differently.
realtime::DataObject Hands(const char* usersKey, const char* cardsKey, Strings users,
                           Strings cards) {
    realtime::DataObject params;
    params.PutUtfStringArray(usersKey, std::move(users));
    params.PutUtfStringArray(cardsKey, std::move(cards));
    return params;
}

realtime::DataObject One(const char* key, const std::string& value) {
    realtime::DataObject params;
    params.PutUtfString(key, value);
    return params;
}

// A Teen Patti hand of ravi (the recording's player), meena and a bot, up to a show.
std::vector<Entry> TeenPattiHand() {
    // Bot 1 packs at entry 3, so the show at entry 4 has only ravi and meena. Her cards are open
    // there, though the same cards in the deal at entry 2 would be a leak.
    return {LoginOk("ravi"), Table("bc", Hands("u", "x", {"ravi", "meena", "Bot 1"}, {})),
            Table("pc", Hands("u", "pc", {"ravi", "meena", "Bot 1"}, {"AS KS QS", "", ""})),
            Table("pf", One("u", "Bot 1")),
            Table("UPlayerCard", Hands("u", "pc", {"ravi", "meena"}, {"AS KS QS", "2C 3D 9H"}))};
}

TEST(HiddenCardsTest, AHandPlayedByTheRulesShowsNothingHidden) {
    EXPECT_TRUE(FindCardLeaks(TeenPattiHand()).empty());
    // Here meena is listed before ravi, so a hand must be matched by name and not by place. His
    // own pick may show its card, hers comes without one, and a discard is open to the whole
    // table.
    const std::vector<Entry> rummy = {
        LoginOk("ravi"),
        Table("playerCard", Hands("username", "playerCard", {"meena", "ravi"}, {"", "AS,2S"})),
        Table("PickCard", Hands("username", "x", {}, {})),
        Table("PickCard",
              [] {
                  auto params = One("username", "ravi");
                  params.PutUtfString("card", "7D");
                  return params;
              }()),
        Table("PickCard", One("username", "meena")),
        Table("Discard", [] {
            auto params = One("username", "meena");
            params.PutUtfString("card", "9C");
            return params;
        }())};
    EXPECT_TRUE(FindCardLeaks(rummy).empty());
}

TEST(HiddenCardsTest, EveryPlantedLeakIsFoundAndNamed) {
    // Each case is a message that differs from an allowed one in a single respect, such as a hand
    // filled in for another player or a pick that carries its card.
    const struct {
        const char* what;
        Entry planted;
        const char* found;
    } cases[] = {
        {"another's deal",
         Table("pc", Hands("u", "pc", {"ravi", "meena"}, {"AS KS QS", "2C 3D 9H"})),
         "\"pc\" showed ravi meena's cards \"2C 3D 9H\" (a dealt hand)"},
        {"a packed hand at a show",
         Table("UPlayerCard", Hands("u", "pc", {"meena", "Bot 1"}, {"2C 3D 9H", "4H 4S 4D"})),
         "\"UPlayerCard\" showed ravi Bot 1's cards \"4H 4S 4D\""},
        {"a Rummy deal",
         Table("playerCard", Hands("username", "playerCard", {"meena", "ravi"}, {"KH,KD", "AS"})),
         "\"playerCard\" showed ravi meena's cards \"KH,KD\" (a dealt hand)"},
        {"a packed hand in the history",
         Table("GetHandDetail",
               [] {
                   // The record holds three hands and only one leak: ravi's packed hand is his
                   // own, meena did not pack, and Bot 1 did. One visible card, "13_1,,", is
                   // enough. The second text is not JSON and must be passed over without ending
                   // the search.
                   realtime::DataObject params;
                   params.PutUtfStringArray(
                       "data", {R"({"hand":3,"playerHandDetail":[)"
                                R"({"username":"ravi","isFold":true,"openCard":"14_1,10_3,2_4"},)"
                                R"({"username":"meena","isFold":false,"openCard":"9_2,9_3,9_4"},)"
                                R"({"username":"Bot 1","isFold":true,"openCard":"13_1,,"}]})",
                                "not a record"});
                   return params;
               }()),
         "\"GetHandDetail\" showed ravi Bot 1's cards \"13_1,,\" (a packed hand in the hand "
         "history)"},
        {"another's closed pick",
         Table("PickCard",
               [] {
                   auto params = One("username", "meena");
                   params.PutUtfString("card", "JK");
                   return params;
               }()),
         "\"PickCard\" showed ravi meena's cards \"JK\" (a card picked from the closed deck)"},
    };
    for (const auto& c : cases) {
        auto entries = TeenPattiHand();
        // Position 4 lies after Bot 1's pack and before the show, so the pack is already known and
        // meena's cards are not yet open. The leak must therefore be reported at entry 4, while
        // the real show, moved to 5, stays allowed.
        entries.insert(entries.begin() + 4, c.planted);
        const auto leaks = FindCardLeaks(entries);
        ASSERT_EQ(leaks.size(), 1u) << c.what;
        EXPECT_EQ(leaks[0].entry, 4u) << c.what;
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix. The expected text may leave out the end of the message, as the case of the
        // packed hand at a show does.
        EXPECT_EQ(leaks[0].what.rfind(c.found, 0), 0u) << leaks[0].what;
    }
}

TEST(HiddenCardsTest, WhatThePlayerSendsIsNoLeak) {
    auto entries = TeenPattiHand();
    // Received, this same message would be a leak of meena's dealt hand. Only the direction makes
    // it harmless, because it shows the player nothing new.
    entries.push_back(Table("pc", Hands("u", "pc", {"meena"}, {"2C 3D 9H"}), Direction::Sent));
    EXPECT_TRUE(FindCardLeaks(entries).empty());
}

} // namespace
} // namespace client::recording
