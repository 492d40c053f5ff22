#pragma once

#include <cstddef>
#include <string>

namespace client {

// What a picture from outside may be, checked on its header before any pixel is decoded, so a
// small hostile file cannot make the decoder allocate or work for a huge picture.
struct DownloadPictureLimits {
    // No side longer than the largest texture common GPUs take.
    static constexpr int kMaxSide = 16384;
    // 64 MiB of decoded RGBA.
    static constexpr long long kMaxPixels = 16LL * 1024 * 1024;
    // As much as the web service lets one answer bring; a larger cache file is not ours.
    static constexpr std::size_t kMaxFileBytes = 32 * 1024 * 1024;

    // Empty when a picture of these sizes may be decoded; otherwise why not.
    static std::string Refusal(long long width, long long height);
};

} // namespace client
