// Reads arbitrary bytes as a Rummy response: the first byte picks the command, the rest is decoded
// as the response's object (when it decodes) and read with the command's keys and kinds, and also
// read as a hand string and as one scoreboard row. Whatever comes gives a record or a reason,
// never a throw or a crash; a record holds what the decoder promises (parallel arrays of one
// length, card codes in their one written form or "", hands whose cards read back as sent).
#include "client/rummy/RummyCard.h"
#include "client/rummy/RummyMessage.h"
#include "client/rummy/ScoreboardData.h"
#include "realtime/Codec.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace client::rummy;

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// A card the record carries: "" (not for this receiver) or a code that writes back the same.
void CheckCard(const std::string& code) {
    if (code.empty())
        return;
    const auto card = RummyCard::Parse(code);
    Require(card && card->Code() == code);
}

// A hand string that reads gives cards that join back into it.
void CheckHand(std::string_view text) {
    const auto cards = RummyCard::SplitHand(text);
    if (!cards)
        return;
    std::string joined;
    for (const std::string& card : *cards) {
        CheckCard(card);
        joined += (joined.empty() ? "" : ",") + card;
    }
    Require(joined == text);
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

void CheckRecord(const RummyMessage& message) {
    std::visit(
        Overloaded{
            [](const LoadInfo& r) {
                Require(r.playeramount.size() == r.username.size() &&
                        r.isplaying.size() == r.username.size() &&
                        r.dropped.size() == r.username.size());
            },
            [](const LoadCardDistribute& r) {
                Require(r.playerCard.size() == r.username.size());
                for (const std::string& hand : r.playerCard) {
                    Require(RummyCard::SplitHand(hand).has_value());
                    CheckHand(hand);
                }
                CheckCard(r.jokerCard);
                CheckCard(r.openCard);
            },
            [](const LoadPickCard& r) { CheckCard(r.card); },
            [](const LoadPickOpenCard& r) { CheckCard(r.card); },
            [](const LoadDiscard& r) { CheckCard(r.card); },
            [](const LoadDeclareData& r) { CheckCard(r.card); },
            [](const LoadWinner& r) { Require(r.loosePlayerPoint.size() == r.loosePlayer.size()); },
            [](const auto&) {},
        },
        message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 18> kCommands = {
        "Info",         "SelectDealer",  "CollectBoot",  "playerCard",
        "TurnStatus",   "PickCard",      "PickOpenCard", "Discard",
        "Declare",      "DeclareStatus", "winner",       "Drop",
        "DirectWinner", "Restart",       "scoreboard",   "DeclarationCheck",
        "RummyRoom",    "ActionRefused"};
    if (size == 0)
        return 0;
    const char* command = kCommands[data[0] % kCommands.size()];
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    CheckHand(text);
    if (const auto row = ScoreboardData::Read(std::string(text)))
        for (const std::string& group : row->cards)
            CheckHand(group);
    const auto params = realtime::Decode(rest, realtime::DecodeLimits{.maxValues = 1024});
    if (!params)
        return 0;
    const RummyDecodeResult result = DecodeRummyMessage(command, *params);
    // A Rummy command gives exactly one of a record and a reason.
    if (result.message.has_value() == !result.error.empty())
        std::abort();
    if (result.message)
        CheckRecord(*result.message);
    return 0;
}
