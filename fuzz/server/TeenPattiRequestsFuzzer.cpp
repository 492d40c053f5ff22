// Plays arbitrary table requests of three players against a Teen Patti table, as its room does:
// each request read by the room's decoder for its sender, then applied to the engine, time
// passing between them; every event the engine sends out goes through the room's encoder.
// Input: one request per 6 bytes: the sender, the command (or, past the last one, seconds of
// time), then what each key holds (absent, or a value of one kind or another). What must hold:
// no chip appears or goes missing, a dealt hand reaches only its player (a watcher's "pc" is
// blank), the parallel arrays of a response have one length, and nothing throws.
#include "server/rooms/teenpatti/TeenPattiRequests.h"
#include "server/rooms/teenpatti/TeenPattiResponses.h"
#include "teenpatti/TeenPattiTable.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

namespace tp = server::games::teenpatti;
using server::rooms::teenpatti::AddChips;
using server::rooms::teenpatti::AskBalance;
using server::rooms::teenpatti::AskHandDetail;
using server::rooms::teenpatti::AskResults;
using server::rooms::teenpatti::AskRules;
using server::rooms::teenpatti::MoveTable;
using server::rooms::teenpatti::RemoveTable;
using server::rooms::teenpatti::Request;
using server::rooms::teenpatti::SwitchSitOut;
using server::rooms::teenpatti::TakeSeat;

constexpr std::array kPlayers = {"Meera", "Ravi", "Asha"};
constexpr std::array kKeys = {"isBuyIn", "seat", "buyIn", "longitutde", "latitude", "ba",
                              "ip",      "is",   "ss",    "ia",         "type",     "u"};

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// A key's value from one byte: absent, or an int, a bool, a double or a text.
void Put(realtime::DataObject& params, const char* key, std::uint8_t byte) {
    const int value = byte >> 3;
    switch (byte & 7) {
    case 1:
    case 2:
        params.PutInt(key, value * 2 - 4);
        break;
    case 3:
        params.PutBool(key, value & 1);
        break;
    case 4:
        params.PutDouble(key, value * 1.5);
        break;
    case 5:
        params.PutUtfString(key, value & 1 ? "AK47" : kPlayers[value % kPlayers.size()]);
        break;
    default:
        break;
    }
}

struct Apply {
    server::games::TeenPattiTable& table;
    const std::string& user;

    void operator()(const AskBalance&) const {}
    void operator()(const TakeSeat& take) const {
        table.Apply(tp::SitDown{user, take.seat, take.buyIn});
    }
    void operator()(const AddChips& add) const { table.Apply(tp::TopUp{user, add.amount}); }
    void operator()(const SwitchSitOut&) const {
        const auto info = table.Info();
        for (size_t seat = 0; seat < info.users.size(); ++seat) {
            if (info.users[seat] == user) {
                table.Apply(info.sitOut[seat] ? tp::Command{tp::SitIn{user}}
                                              : tp::Command{tp::SitOut{user}});
            }
        }
    }
    // Moving to another table and closing this one are the room's work, not the engine's.
    void operator()(const MoveTable&) const {}
    void operator()(const RemoveTable&) const {}
    void operator()(const AskHandDetail&) const {}
    // The room's reports read the table and change nothing.
    void operator()(const AskResults&) const {}
    void operator()(const AskRules&) const {}
    void operator()(const tp::Command& command) const {
        // The decoder acts for the sender, whatever the keys name.
        std::visit([&](const auto& c) { Require(c.user == user); }, command);
        table.Apply(command);
    }
};

void Check(server::games::TeenPattiTable& table,
           const server::rooms::teenpatti::TableSetup& setup) {
    const server::rooms::teenpatti::InfoExtras extras{
        setup, [](const std::string&) { return server::Chips{1234}; }};
    for (const auto& event : table.TakeEvents()) {
        const auto response = server::rooms::teenpatti::Encode(event.body, extras);
        if (!response) {
            continue;
        }
        const auto& params = response->params;
        if (response->command == "pc") {
            const auto& users = params.GetUtfStringArray("u");
            const auto& hands = params.GetUtfStringArray("pc");
            Require(users.size() == hands.size());
            for (size_t i = 0; i < users.size(); ++i) {
                const bool own = event.to.kind == server::games::Audience::Kind::Player &&
                                 users[i] == event.to.player;
                Require(own != hands[i].empty());
            }
        }
        if (response->command == "pa" || response->command == "UpdatedAmount") {
            Require(params.GetUtfStringArray("u").size() == params.GetDoubleArray("a").size());
        }
        if (response->command == "i") {
            const size_t seats = params.GetUtfStringArray("u").size();
            Require(params.GetDoubleArray("a").size() == seats &&
                    params.GetDoubleArray("balance").size() == seats &&
                    params.GetBoolArray("p").size() == seats);
        }
    }
    Require(table.ledger().conserved());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    server::rooms::teenpatti::TableSetup setup;
    setup.settings.seats = 4;
    setup.settings.bootAmount = 2;
    setup.settings.minBuyIn = 10;
    setup.settings.maxBuyIn = 58;
    setup.settings.maxChaal = 8;
    setup.settings.maxPot = 60;
    setup.settings.houseFeePercent = 7;
    setup.settings.dealerChoosesVariation = size % 2 == 1;
    server::games::TeenPattiTable table(setup.settings);
    const auto& commands = server::rooms::teenpatti::RequestCommands();
    constexpr std::size_t kStep = 6;
    for (std::size_t at = 0; at + kStep <= size && at < 600 * kStep; at += kStep) {
        const std::string user = kPlayers[data[at] % kPlayers.size()];
        const std::size_t command = data[at + 1] % (commands.size() + 1);
        if (command == commands.size()) {
            table.Advance(data[at + 2] % 16 + data[at + 3] / 256.0);
        } else {
            realtime::DataObject params;
            for (std::size_t k = 0; k < kKeys.size(); ++k) {
                Put(params, kKeys[k], data[at + 2 + k % 4] >> (k / 4));
            }
            const auto request =
                server::rooms::teenpatti::ReadRequest(commands[command], params, user);
            if (request) {
                std::visit(Apply{table, user}, *request);
            } else {
                Require(!request.error().empty());
            }
        }
        Check(table, setup);
    }
    return 0;
}
