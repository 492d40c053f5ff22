// Reads arbitrary bytes as a Teen Patti table room's response: the first byte picks the command,
// the rest is decoded as the response's object (when it decodes) and read with the command's
// keys and kinds, and also read as a hand string. Whatever comes gives a record or a reason,
// never a throw or a crash.
#include "client/teenpatti/CardCode.h"
#include "client/teenpatti/TableMessage.h"
#include "realtime/Codec.h"

#include <array>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 26> kCommands = {"i",
                                                              "d",
                                                              "bc",
                                                              "pc",
                                                              "UPlayerCard",
                                                              "ts",
                                                              "cs",
                                                              "bp",
                                                              "pf",
                                                              "pa",
                                                              "ss",
                                                              "ssr",
                                                              "ssw",
                                                              "w",
                                                              "r",
                                                              "UpdatedAmount",
                                                              "VariationStatus",
                                                              "SelectedVariation",
                                                              "PlayerBalance",
                                                              "selectSeat",
                                                              "TopUp",
                                                              "ActionRefused",
                                                              "RemoveUser",
                                                              "AutoExtensionNotify",
                                                              "AutoExtension",
                                                              "DisbandRoom"};
    if (size == 0)
        return 0;
    const char* command = kCommands[data[0] % kCommands.size()];
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    (void)client::CardCode::ParseHand(
        std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    const auto params = realtime::Decode(rest, realtime::DecodeLimits{.maxValues = 1024});
    if (!params)
        return 0;
    const client::TableDecodeResult result = client::DecodeTableMessage(command, *params);
    // A table command gives exactly one of a record and a reason.
    if (result.message.has_value() == !result.error.empty())
        std::abort();
    return 0;
}
