// Reads arbitrary bytes as a Rummy response: the first byte picks the command, the rest is decoded
// as the response's object (when it decodes) and read with the command's keys and kinds, and also
// read as a hand string and as one scoreboard row. Whatever comes gives a record or a reason,
// never a throw or a crash.
#include "client/rummy/RummyCard.h"
#include "client/rummy/RummyMessage.h"
#include "client/rummy/ScoreboardData.h"
#include "realtime/Codec.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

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
    (void)client::rummy::RummyCard::SplitHand(text);
    (void)client::rummy::ScoreboardData::Read(std::string(text));
    const auto params = realtime::Decode(rest, realtime::DecodeLimits{.maxValues = 1024});
    if (!params)
        return 0;
    const client::rummy::RummyDecodeResult result =
        client::rummy::DecodeRummyMessage(command, *params);
    if (result.message.has_value() == !result.error.empty())
        std::abort();
    return 0;
}
