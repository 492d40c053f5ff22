#include "DownloadPictureCodec.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The most that one of stb's buffers may take while a picture is decoded: the pixel cap bounds
// the picture, but not the inflated data of a PNG, which a small file can blow up to gigabytes.
thread_local std::size_t allocationLimit = 0;

void* LimitedMalloc(std::size_t size) {
    return size > allocationLimit ? nullptr : std::malloc(size);
}
void* LimitedRealloc(void* block, std::size_t size) {
    return size > allocationLimit ? nullptr : std::realloc(block, size);
}

} // namespace

// The distribution's stb_image, built here with the allocator above and only the two formats
// pictures come in.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) LimitedMalloc(size)
#define STBI_REALLOC(block, size) LimitedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>

namespace client {

namespace {

// Larger pictures are refused before decoding, so a hostile header cannot ask for gigabytes.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;

// Room for every buffer stb keeps for a picture of this size, 32 bytes a pixel (16-bit RGBA
// decoded, its inflate buffer doubled once; JPEG's coefficient blocks), and for the file's own
// compressed data twice over. Only absurdly thin JPEGs, padded to whole blocks, need more.
std::size_t AllocationLimitFor(long long pixels, std::size_t fileSize) {
    return std::size_t(32 * pixels) + 2 * fileSize + (1u << 20);
}

// Sets the limit for the decoding steps in its scope.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t limit) : previous_(allocationLimit) {
        allocationLimit = limit;
    }
    ~AllocationLimit() { allocationLimit = previous_; }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    std::size_t previous_;
};

bool IsPng(std::string_view bytes) {
    return bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n";
}
bool IsJpeg(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xff\xd8\xff";
}

// stb_image 2.27 builds a JPEG Huffman table from its 16 code counts without checking that they
// add up to at most 256 codes, and writes past the table when they do not. The segments are
// walked here as stb reads them (it reads zeros past the end and stops at a marker it cannot
// use), so that such a table refuses the picture before stb sees it.
bool HasOversizedHuffmanTable(std::string_view jpeg) {
    auto byte = [&](std::size_t at) -> std::size_t {
        return at < jpeg.size() ? static_cast<unsigned char>(jpeg[at]) : 0;
    };
    std::size_t at = 2;
    while (at < jpeg.size()) {
        std::size_t marker = byte(at + 1);
        if (byte(at) != 0xFF || marker == 0xFF) { // entropy-coded data, junk or fill
            ++at;
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) { // stuffing or a restart
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return false;
        std::size_t length = byte(at + 2) << 8 | byte(at + 3);
        if (marker != 0xC4) {
            at += 2 + length;
            continue;
        }
        long long left = (long long)length - 2;
        at += 4;
        while (left > 0) {
            if ((byte(at) >> 4) > 1 || (byte(at) & 15) > 3)
                return false;
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i)
                codes += byte(at + i);
            if (codes > 256)
                return true;
            at += 17 + codes;
            left -= (long long)(17 + codes);
        }
    }
    return false;
}

} // namespace

std::optional<engine::Texture2D> DownloadPictureCodec::Decode(std::string_view bytes,
                                                              std::string& error) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        error = "the picture is neither PNG nor JPEG";
        return std::nullopt;
    }
    if (IsJpeg(bytes) && HasOversizedHuffmanTable(bytes)) {
        error = "the picture has a JPEG Huffman table of more than 256 codes";
        return std::nullopt;
    }
    if (bytes.size() > std::size_t(INT_MAX)) {
        error = "the picture is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int width = 0, height = 0, channels = 0;
    AllocationLimit headerLimit(AllocationLimitFor(0, bytes.size()));
    if (!stbi_info_from_memory(data, int(bytes.size()), &width, &height, &channels)) {
        error = std::string("the picture cannot be read: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, more than can be shown";
        return std::nullopt;
    }
    AllocationLimit pictureLimit(AllocationLimitFor((long long)width * height, bytes.size()));
    stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return std::nullopt;
    }
    engine::Texture2D picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

std::string DownloadPictureCodec::EncodePng(const engine::Texture2D& picture) {
    std::string png;
    if (!picture.valid())
        return png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       std::size_t(size));
        },
        &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return png;
}

} // namespace client
