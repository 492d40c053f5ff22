/*
 * Picks a decoder by the first bytes of the data and turns a failed allocation into an ordinary
 * failure. Decode checks the size, then the signature, and hands over to the PNG or JPEG class.
 * EncodePng goes straight to the PNG class and has only an empty string to report failure with.
 */
#include "DownloadPictureCodec.h"

#include "DownloadPictureJpeg.h"
#include "DownloadPictureLimits.h"
#include "DownloadPicturePng.h"

#include <new>

namespace client {

namespace {

// substr stops at the end of the data, so input shorter than the signature simply compares
// unequal.
bool IsPng(std::string_view bytes) {
    return bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}
bool IsJpeg(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xff\xd8\xff";
}

} // namespace

std::optional<engine::Texture2D> DownloadPictureCodec::Decode(std::string_view bytes,
                                                              std::string& error) {
    // Exactly 32 MiB still passes.
    if (bytes.size() > DownloadPictureLimits::kMaxFileBytes) {
        error = "the picture file is " + std::to_string(bytes.size()) + " bytes, too large";
        return std::nullopt;
    }
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        error = "the picture is neither PNG nor JPEG";
        return std::nullopt;
    }
    try {
        return IsPng(bytes) ? DownloadPicturePng::Decode(bytes, error)
                            : DownloadPictureJpeg::Decode(bytes, error);
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory for the picture";
        return std::nullopt;
    }
}

std::string DownloadPictureCodec::EncodePng(const engine::Texture2D& picture) {
    try {
        return DownloadPicturePng::Encode(picture);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace client
