#include "PictureSamples.h"

#include <png.h>
#include <stdexcept>
#include <turbojpeg.h>
#include <zlib.h>

namespace client::samples {

namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(value >> shift);
}

std::size_t BigEndian16(std::string_view bytes, std::size_t at) {
    return std::size_t(std::uint8_t(bytes[at])) << 8 | std::uint8_t(bytes[at + 1]);
}

// One marker segment of a JPEG; a scan's includes its entropy-coded data.
struct Segment {
    std::size_t begin;
    std::size_t end;
    std::uint8_t marker;
};

std::vector<Segment> Segments(std::string_view jpeg) {
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at + 2 <= jpeg.size() && std::uint8_t(jpeg[at]) == 0xFF) {
        const std::uint8_t marker = std::uint8_t(jpeg[at + 1]);
        if (marker == 0xD9) {
            segments.push_back({at, at + 2, marker});
            break;
        }
        if (at + 4 > jpeg.size())
            break;
        std::size_t end = at + 2 + BigEndian16(jpeg, at + 2);
        if (marker == 0xDA) {
            auto isMarker = [&](std::size_t p) {
                const std::uint8_t next = std::uint8_t(jpeg[p + 1]);
                return std::uint8_t(jpeg[p]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7);
            };
            while (end + 1 < jpeg.size() && !isMarker(end))
                ++end;
        }
        segments.push_back({at, end, marker});
        at = end;
    }
    return segments;
}

std::string Concatenated(std::string_view jpeg, const std::vector<Segment>& segments) {
    std::string out(jpeg.substr(0, 2));
    for (const Segment& s : segments)
        out += jpeg.substr(s.begin, s.end - s.begin);
    return out;
}

} // namespace

engine::Texture2D Gradient(int width, int height) {
    engine::Texture2D picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.rgba.insert(picture.rgba.end(),
                                {std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height),
                                 std::uint8_t((x + y) * 127 / (width + height)),
                                 std::uint8_t(255 - x * 100 / width)});
    return picture;
}

std::string PngOf(const void* pixels, int width, int height, std::uint32_t format,
                  const void* colormap, int colormapEntries) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    image.colormap_entries = png_uint_32(colormapEntries);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap))
        throw std::runtime_error(image.message);
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colormap))
        throw std::runtime_error(image.message);
    png.resize(size);
    return png;
}

std::string PngFromChunks(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const auto& [type, data] : chunks) {
        PutBigEndian(png, std::uint32_t(data.size()));
        const std::string typed = type + data;
        png += typed;
        PutBigEndian(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                              uInt(typed.size()))));
    }
    return png;
}

std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    return header + std::string("\x08\x06\x00\x00\x00", 5);
}

std::string WithBadCrc(std::string png, std::string_view type) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::size_t length = BigEndian16(png, at) << 16 | BigEndian16(png, at + 2);
        if (png.compare(at + 4, 4, type) == 0) {
            png[at + 8 + length] ^= 1;
            return png;
        }
        at += 12 + length;
    }
    throw std::invalid_argument("no such chunk");
}

std::string JpegOf(const std::uint8_t* pixels, int width, int height, int pixelFormat,
                   int subsampling, JpegKind kind, int quality) {
    tjhandle compressor = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int flags = kind == JpegKind::Progressive ? TJFLAG_PROGRESSIVE : 0;
    const int failed = tjCompress2(compressor, pixels, width, 0, height, pixelFormat, &jpeg, &size,
                                   subsampling, quality, flags);
    std::string out =
        failed != 0 ? std::string() : std::string(reinterpret_cast<char*>(jpeg), size);
    const std::string reason = failed != 0 ? tjGetErrorStr2(compressor) : "";
    tjFree(jpeg);
    tjDestroy(compressor);
    if (failed != 0)
        throw std::runtime_error(reason);
    return out;
}

std::string JpegOf(const engine::Texture2D& picture, JpegKind kind, int quality) {
    return JpegOf(picture.rgba.data(), picture.width, picture.height, TJPF_RGBA, TJSAMP_420, kind,
                  quality);
}

std::string WithoutSegments(std::string_view jpeg, std::uint8_t marker) {
    std::vector<Segment> kept;
    for (const Segment& s : Segments(jpeg))
        if (s.marker != marker)
            kept.push_back(s);
    return Concatenated(jpeg, kept);
}

std::string WithScanTables(std::string jpeg, int table) {
    for (const Segment& s : Segments(jpeg)) {
        if (s.marker != 0xDA)
            continue;
        const int components = std::uint8_t(jpeg[s.begin + 4]);
        for (int c = 0; c < components; ++c)
            jpeg[s.begin + 6 + 2 * c] = char(table << 4 | table);
    }
    return jpeg;
}

std::string WithDeclaredSize(std::string jpeg, int width, int height) {
    for (const Segment& s : Segments(jpeg)) {
        if (s.marker == 0xC0 || s.marker == 0xC2) {
            jpeg[s.begin + 5] = char(height >> 8);
            jpeg[s.begin + 6] = char(height);
            jpeg[s.begin + 7] = char(width >> 8);
            jpeg[s.begin + 8] = char(width);
            return jpeg;
        }
    }
    throw std::invalid_argument("no frame header");
}

std::string WithScans(std::string_view jpeg, int scans) {
    std::vector<Segment> segments = Segments(jpeg);
    int count = 0;
    Segment last{};
    for (const Segment& s : segments)
        if (s.marker == 0xDA) {
            ++count;
            last = s;
        }
    if (count == 0 || segments.back().marker != 0xD9)
        throw std::invalid_argument("no scan, or no end");
    const Segment end = segments.back();
    segments.pop_back();
    for (; count < scans; ++count)
        segments.push_back(last);
    segments.push_back(end);
    return Concatenated(jpeg, segments);
}

std::string Zlib(std::string_view data) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
    out.resize(size);
    return out;
}

} // namespace client::samples
