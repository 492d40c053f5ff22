// Feeds arbitrary bytes to the frame decoder, split into chunks by the first input byte, and
// checks that whatever decodes encodes and decodes again to the same bytes (bytes, not values:
// a NaN never equals itself).
#include "realtime/Codec.h"
#include "realtime/Frame.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] % 64;
    // A value limit that 64 KiB frames can reach.
    realtime::FrameDecoder decoder(64 * 1024, realtime::DecodeLimits{.maxValues = 1024});
    for (std::size_t at = 1; at < size; at += chunk) {
        decoder.Append({data + at, std::min(chunk, size - at)});
        while (auto next = decoder.NextMessage()) {
            if (!*next) {
                return 0;
            }
            const auto bytes = realtime::Encode(next->value());
            const auto again = realtime::Decode(bytes);
            if (!again || realtime::Encode(*again) != bytes) {
                std::abort();
            }
        }
    }
    return 0;
}
