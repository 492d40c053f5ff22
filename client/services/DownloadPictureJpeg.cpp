#include "DownloadPictureJpeg.h"

#include "DownloadPictureLimits.h"

#include <memory>
#include <turbojpeg.h>

namespace client {

namespace {

// A decompressor, freed however the decoding ends.
class JpegDecompressor {
public:
    JpegDecompressor() : handle_(tjInitDecompress()) {}
    ~JpegDecompressor() {
        if (handle_ != nullptr)
            tjDestroy(handle_);
    }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    tjhandle handle() const { return handle_; }

private:
    tjhandle handle_;
};

// libjpeg cannot turn CMYK into RGB, so those come out as CMYK and are converted here. Adobe's
// files (the usual CMYK ones) store the inks inverted, which makes each channel a product.
void CmykToRgba(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned black = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = std::uint8_t((pixels[i + c] * black + 127) / 255);
        pixels[i + 3] = 255;
    }
}

} // namespace

std::optional<engine::Texture2D> DownloadPictureJpeg::Decode(std::string_view bytes,
                                                             std::string& error) {
    JpegDecompressor decompressor;
    if (decompressor.handle() == nullptr) {
        error = std::string("the picture cannot be read: ") + tjGetErrorStr2(nullptr);
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decompressor.handle(), data, bytes.size(), &width, &height,
                            &subsampling, &colorspace) != 0) {
        error = std::string("the picture cannot be read: ") + tjGetErrorStr2(decompressor.handle());
        return std::nullopt;
    }
    error = DownloadPictureLimits::Refusal(width, height);
    if (!error.empty())
        return std::nullopt;
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    // Not zeroed first: a file that ends early costs only the rows it had.
    auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (tjDecompress2(decompressor.handle(), data, bytes.size(), pixels.get(), width, 0, height,
                      cmyk ? TJPF_CMYK : TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        error =
            std::string("the picture cannot be decoded: ") + tjGetErrorStr2(decompressor.handle());
        return std::nullopt;
    }
    engine::Texture2D picture{width, height, {pixels.get(), pixels.get() + size}};
    if (cmyk)
        CmykToRgba(picture.rgba);
    return picture;
}

} // namespace client
