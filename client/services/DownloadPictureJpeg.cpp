#include "DownloadPictureJpeg.h"

#include "DownloadPictureLimits.h"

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
    engine::Texture2D picture{width, height, {}};
    picture.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    if (tjDecompress2(decompressor.handle(), data, bytes.size(), picture.rgba.data(), width, 0,
                      height, cmyk ? TJPF_CMYK : TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        error =
            std::string("the picture cannot be decoded: ") + tjGetErrorStr2(decompressor.handle());
        return std::nullopt;
    }
    if (cmyk)
        CmykToRgba(picture.rgba);
    return picture;
}

} // namespace client
