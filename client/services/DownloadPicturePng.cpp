#include "DownloadPicturePng.h"

#include "DownloadPictureLimits.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace client {

namespace {

// What libpng's callbacks reach.
struct PngSource {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char error[200] = {};
    // libpng often says why in a warning just before a general error ("Invalid IHDR data").
    char warning[200] = {};
};

void ReadSource(png_structp png, png_bytep out, std::size_t count) {
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (source.size - source.at < count)
        png_error(png, "the file ends early");
    std::memcpy(out, source.data + source.at, count);
    source.at += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto& source = *static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source.error, sizeof source.error, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    auto& source = *static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source.warning, sizeof source.warning, "%s", message);
}

// The read structures, freed however the reading ends.
class PngReadStruct {
public:
    explicit PngReadStruct(PngSource& source)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    ~PngReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReadStruct(const PngReadStruct&) = delete;
    PngReadStruct& operator=(const PngReadStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

enum class Stage { Header, Pixels };

// Everything that the reading changes. It lives in the caller of the function that calls
// setjmp: after a long jump, that function's own objects could hold stale values (a kept
// register), and their destructors would free the wrong memory.
struct PngRead {
    PngSource source;
    Stage stage = Stage::Header;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
};

std::string Reason(const PngRead& read) {
    std::string reason = read.stage == Stage::Header ? "the picture cannot be read: "
                                                     : "the picture cannot be decoded: ";
    reason += read.source.error;
    if (read.source.warning[0] != '\0')
        reason += std::string(" (") + read.source.warning + ")";
    return reason;
}

// Every libpng call that may jump back happens here, and nothing here needs destroying.
bool Read(png_structp png, png_infop info, PngRead& read, std::string& error) {
    if (setjmp(png_jmpbuf(png))) {
        error = Reason(read);
        return false;
    }
    png_set_read_fn(png, &read.source, ReadSource);
    png_set_user_limits(png, DownloadPictureLimits::kMaxSide, DownloadPictureLimits::kMaxSide);
    // Text, colour profiles and the like are never shown, and compressed ones could inflate
    // to far more than the file; tRNS is still read, as libpng always does here.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // What libpng would let pass with a warning (image data that inflates past the picture,
    // for one) refuses the picture.
    png_set_benign_errors(png, 0);
    // The chunk CRCs already cover the compressed bytes; checking the inflated ones again
    // cost nearly a tenth of the decoding time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);

    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &read.width, &read.height, &depth, &colorType, nullptr, nullptr,
                 nullptr);
    error = DownloadPictureLimits::Refusal(read.width, read.height);
    if (!error.empty())
        return false;
    png_set_expand(png);
    png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = std::size_t(read.width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "the rows are not RGBA after conversion");

    read.stage = Stage::Pixels;
    if (passes > 1) { // each pass writes into every row: all of them are needed at once
        read.rgba.resize(rowBytes * read.height);
        read.rows.resize(read.height);
        for (png_uint_32 y = 0; y < read.height; ++y)
            read.rows[y] = read.rgba.data() + rowBytes * y;
        png_read_image(png, read.rows.data());
    } else {
        // Grown a row at a time, so that a file that ends early costs only the rows it had,
        // not the zeroing of a whole picture.
        read.rgba.reserve(rowBytes * read.height);
        for (png_uint_32 y = 0; y < read.height; ++y) {
            read.rgba.resize(read.rgba.size() + rowBytes);
            png_read_row(png, read.rgba.data() + rowBytes * y, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::optional<engine::Texture2D> DownloadPicturePng::Decode(std::string_view bytes,
                                                            std::string& error) {
    PngRead read;
    read.source.data = reinterpret_cast<const unsigned char*>(bytes.data());
    read.source.size = bytes.size();
    PngReadStruct structs(read.source);
    if (structs.info() == nullptr) {
        error = "the picture cannot be read: out of memory";
        return std::nullopt;
    }
    if (!Read(structs.png(), structs.info(), read, error))
        return std::nullopt;
    return engine::Texture2D{int(read.width), int(read.height), std::move(read.rgba)};
}

std::string DownloadPicturePng::Encode(const engine::Texture2D& picture) {
    if (!picture.valid())
        return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, picture.rgba.data(), 0, nullptr))
        return {};
    png.resize(size);
    return png;
}

} // namespace client
