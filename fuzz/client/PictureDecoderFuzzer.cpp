// Feeds arbitrary bytes to the picture decoder (libpng and libjpeg-turbo behind the header
// checks). Seeds and past findings are in corpus/picture_decoder. A decoded picture must be
// within the limits and consistent; a small one must survive a PNG round trip unchanged.
#include "client/services/DownloadPictureCodec.h"
#include "client/services/DownloadPictureLimits.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto picture = client::DownloadPictureCodec::Decode(bytes, error);
    if (!picture) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const long long pixels = (long long)picture->width * picture->height;
    if (!picture->valid() || pixels > client::DownloadPictureLimits::kMaxPixels)
        std::abort();
    if (pixels <= 64 * 1024) {
        auto again = client::DownloadPictureCodec::Decode(
            client::DownloadPictureCodec::EncodePng(*picture), error);
        if (!again || again->width != picture->width || again->height != picture->height ||
            again->rgba != picture->rgba)
            std::abort();
    }
    return 0;
}
