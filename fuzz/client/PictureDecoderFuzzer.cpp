// Feeds arbitrary bytes, behind a PNG or JPEG signature picked by the first byte so that stb's
// decoders are reached at once, to the picture decoder. A decoded picture must be within the
// pixel cap and consistent; a small one must survive a PNG round trip unchanged.
#include "client/services/DownloadPictureCodec.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string bytes;
    switch (data[0] % 3) {
    case 0:
        bytes = "\x89PNG\r\n\x1a\n";
        break;
    case 1:
        bytes = "\xff\xd8\xff";
        break;
    default:
        break;
    }
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    auto picture = client::DownloadPictureCodec::Decode(bytes, error);
    if (!picture) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (!picture->valid() || (long long)picture->width * picture->height > 16LL * 1024 * 1024)
        std::abort();
    if ((long long)picture->width * picture->height <= 64 * 1024) {
        auto again = client::DownloadPictureCodec::Decode(
            client::DownloadPictureCodec::EncodePng(*picture), error);
        if (!again || again->width != picture->width || again->height != picture->height ||
            again->rgba != picture->rgba)
            std::abort();
    }
    return 0;
}
