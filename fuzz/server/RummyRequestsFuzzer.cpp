// Plays arbitrary Rummy room requests of three seated players against a Rummy table, as its
// room does: each request read by the room's decoder for its sender, then applied to the engine,
// time passing between them. Input: one request per 4 bytes: the sender, the command (or, past
// the last one, seconds of time), then what "card" and "cards" hold (absent, a value of another
// kind, garbage, or cards of the sender's own hand). What must hold: a request is read or
// refused with a reason, never both; the decoder acts for the sender whatever the keys say and
// takes the cards as sent; no chip appears or goes missing; nothing throws.
#include "rummy/RummyTable.h"
#include "server/rooms/rummy/RummyRequests.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

namespace rc = server::games::rummy;
using server::rooms::rummy::CheckDeclaration;

constexpr std::array kPlayers = {"Meera", "Ravi", "Asha"};

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// A card code from the sender's hand (by index), or a text that is no card.
std::string CardFrom(const server::games::RummyTable& table, const std::string& user,
                     std::uint8_t byte) {
    const auto& hand = table.HandOf(user);
    if (byte < 0xc0 && !hand.empty())
        return hand[byte % hand.size()].Code();
    constexpr std::array kOdd = {"", "XX", "14S", "JK", "AS,KS", "\xff"};
    return kOdd[byte % kOdd.size()];
}

// What a key holds, from one byte: absent, an int, a text, or a list of the sender's cards.
void Put(realtime::DataObject& params, const char* key, std::uint8_t byte,
         const server::games::RummyTable& table, const std::string& user) {
    switch (byte & 3) {
    case 0:
        break;
    case 1:
        params.PutInt(key, byte);
        break;
    case 2:
        params.PutUtfString(key, CardFrom(table, user, byte));
        break;
    default: {
        std::vector<std::string> cards;
        for (int i = 0; i < (byte >> 5); ++i)
            cards.push_back(CardFrom(table, user, static_cast<std::uint8_t>(byte * (i + 7))));
        params.PutUtfStringArray(key, std::move(cards));
    }
    }
}

// The decoder's reading keeps what the keys hold, for the sender alone.
struct RequireAsSent {
    const realtime::DataObject& params;
    const std::string& user;

    void Card(const std::string& card) const { Require(card == params.GetUtfString("card")); }
    void Cards(const std::vector<std::string>& cards) const {
        Require(cards == params.GetUtfStringArray("cards"));
    }
    void operator()(const rc::Command& command) const {
        std::visit([&](const auto& c) { Require(c.user == user); }, command);
        if (const auto* discard = std::get_if<rc::DiscardCard>(&command))
            Card(discard->card);
        if (const auto* declare = std::get_if<rc::DeclareCard>(&command))
            Card(declare->card);
        if (const auto* final = std::get_if<rc::FinalDeclare>(&command))
            Cards(final->cards);
        if (const auto* submit = std::get_if<rc::SubmitCards>(&command))
            Cards(submit->cards);
    }
    void operator()(const CheckDeclaration& check) const {
        Cards(check.cards);
        const auto* card = params.Find("card");
        Require(check.card == (card && !card->IsNull() ? params.GetUtfString("card") : ""));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    server::games::RummySettings settings;
    settings.seats = 3;
    settings.bootAmount = 1;
    settings.minBuyIn = 80;
    settings.maxBuyIn = 400;
    settings.houseFeePercent = size % 11;
    // The deal follows from the input, so a finding plays the same again.
    server::games::ShuffleSeed::Bytes seed{};
    for (std::size_t i = 0; i < size && i < seed.size(); ++i)
        seed[i] = data[size - 1 - i];
    server::games::RummyTable table(settings, [seed] { return server::games::ShuffleSeed(seed); });
    for (const char* player : kPlayers)
        table.Apply(rc::SitDown{player, 200});
    const auto& commands = server::rooms::rummy::RequestCommands();
    constexpr std::size_t kStep = 4;
    for (std::size_t at = 0; at + kStep <= size && at < 800 * kStep; at += kStep) {
        const std::string user = kPlayers[data[at] % kPlayers.size()];
        const std::size_t command = data[at + 1] % (commands.size() + 2);
        if (command >= commands.size()) {
            table.Advance(data[at + 2] % 32 + data[at + 3] / 256.0);
        } else {
            realtime::DataObject params;
            Put(params, "card", data[at + 2], table, user);
            Put(params, "cards", data[at + 3], table, user);
            const auto request = server::rooms::rummy::ReadRequest(commands[command], params, user);
            if (request) {
                std::visit(RequireAsSent{params, user}, request.value());
                if (const auto* play = std::get_if<rc::Command>(&request.value()))
                    table.Apply(*play);
            } else {
                Require(!request.error().empty());
            }
        }
        (void)table.TakeEvents();
        Require(table.ledger().conserved());
    }
    Require(!server::rooms::rummy::ReadRequest("Shuffle", {}, "Meera"));
    return 0;
}
