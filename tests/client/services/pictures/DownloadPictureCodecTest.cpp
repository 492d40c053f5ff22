/*
 * Picture bytes are built in memory or read from a corpus folder, handed to
 * DownloadPictureCodec::Decode, and judged by the RGBA pixels or by the reason left in the error
 * string. Lossless PNGs must match exactly, while JPEGs are compared within a tolerance. The
 * helpers at the top write PNG and zlib data by hand, so that a header can claim a size its data
 * does not have. The table-driven tests run a list of named cases through one loop, where the
 * expected error is a fragment to be found in the message, not the whole text.
 */
#include "client/services/DownloadPictureCodec.h"

#include "PictureSamples.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <sstream>
#include <turbojpeg.h>

namespace client {
namespace {

namespace fs = std::filesystem;
using samples::JpegKind;

// A PNG with the given header sizes and zlib data, its chunks' CRCs right.
std::string PngWith(std::uint32_t width, std::uint32_t height, const std::string& zlib) {
    return samples::PngFromChunks(
        {{"IHDR", samples::PngHeader(width, height)}, {"IDAT", zlib}, {"IEND", ""}});
}

// A zlib stream that inflates to `matches` * 258 + 1 zero bytes: one fixed-Huffman block of a
// literal zero and copies of it, 13 bits for every 258 bytes.
std::string ZeroBomb(int matches) {
    // Deflate fills each byte from its lowest bit up, so a new byte is started whenever `used`
    // wraps to 0. The three header bits 1, 1, 0 and the first five bits of the literal's code, 0,
    // 0, 1, 1, 0, make the first byte 0x63.
    std::string bytes;
    int used = 0;
    auto bit = [&](unsigned value) {
        if (used == 0)
            bytes.push_back(0);
        bytes.back() = char(bytes.back() | (value & 1) << used);
        used = (used + 1) % 8;
    };
    auto code = [&](unsigned value, int count) { // Huffman codes go most significant bit first
        for (int i = count - 1; i >= 0; --i)
            bit(value >> i);
    };
    bit(1); // the final block
    // The block type is a two-bit number and goes lowest bit first, unlike the Huffman codes: 1
    // and then 0 is type 1.
    bit(1); // fixed codes
    bit(0);
    // The literal has to come before the copies, because distance 1 repeats the byte just written.
    code(0x30, 8); // literal 0
    for (int i = 0; i < matches; ++i) {
        // Fixed codes 0xC0 to 0xC7 stand for symbols 280 to 287, so 0xC5 is symbol 285, which
        // means length 258 and takes no extra bits. With 65536 matches, about 106 KB of codes
        // inflate to 16,908,289 bytes.
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    code(0, 7); // end of block
    // Adler-32 of zeros: the sum of bytes stays 1, the sum of sums counts them.
    const std::uint32_t adler = std::uint32_t((matches * 258LL + 1) % 65521) << 16 | 1;
    // The checksum ends the stream with its highest byte first. One match gives 259 zeros, so the
    // bytes are 01 03 00 01.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char(adler >> shift);
    // The two header bytes name deflate with a 32 KB window, and read as one number they must
    // divide by 31: 0x7801 is 30721, or 31 * 991.
    return "\x78\x01" + bytes;
}

// What the decoder must give for RGBA pixels that went through a lossy encoder: each channel
// within `tolerance`.
void ExpectNear(const engine::Texture2D& decoded, const std::vector<std::uint8_t>& expected,
                int tolerance) {
    // The loop indexes both arrays by the size of `expected`, so unequal sizes must stop here. The
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(decoded.rgba.size(), expected.size());
    // Only the largest difference is kept, so a bad picture reports one number instead of a
    // failure for each channel.
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(int(decoded.rgba[i]) - int(expected[i])));
    EXPECT_LE(worst, tolerance);
}

TEST(DownloadPictureCodecTest, DecodesPngAndJpegAndRefusesOtherBytes) {
    std::string png = DownloadPictureCodec::EncodePng(samples::Gradient(4, 3));
    std::string error;
    auto picture = DownloadPictureCodec::Decode(png, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->rgba, samples::Gradient(4, 3).rgba);

    // JPEG works in 8x8 blocks, so a height of 5 also shows that the padding rows are cut off.
    // Only the size is checked here because the pixels are lossy.
    picture = DownloadPictureCodec::Decode(
        samples::JpegOf(samples::Gradient(8, 5), JpegKind::Baseline), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 8);
    EXPECT_EQ(picture->height, 5);

    EXPECT_FALSE(DownloadPictureCodec::Decode("GIF89a....", error));
    // Twenty bytes are the signature, the chunk's length and type, and the width, so the file
    // stops before its height.
    EXPECT_FALSE(DownloadPictureCodec::Decode(png.substr(0, 20), error));
}

TEST(DownloadPictureCodecTest, PngsOfEveryPixelLayoutDecodeToTheirRgba) {
    // 3x2 pictures, and the RGBA each must come out as.
    const std::vector<std::uint8_t> gray{0, 40, 80, 120, 200, 255};
    // Gray is repeated into three channels, and a layout without alpha comes out opaque.
    const std::vector<std::uint8_t> grayAsRgba{0,   0,   0,   255, 40,  40,  40,  255,
                                               80,  80,  80,  255, 120, 120, 120, 255,
                                               200, 200, 200, 255, 255, 255, 255, 255};
    const std::vector<std::uint8_t> grayAlpha{0, 255, 40, 0, 80, 10, 120, 90, 200, 200, 255, 7};
    // Colour is not multiplied by alpha: gray 40 under alpha 0 stays 40, and 200 under alpha 200
    // stays 200.
    const std::vector<std::uint8_t> grayAlphaAsRgba{0,   0,   0,   255, 40,  40,  40,  0,
                                                    80,  80,  80,  10,  120, 120, 120, 90,
                                                    200, 200, 200, 200, 255, 255, 255, 7};
    const std::vector<std::uint8_t> rgb{1,   2, 3, 40, 50,  60, 70, 80, 90,
                                        255, 0, 0, 0,  255, 0,  9,  8,  7};
    const std::vector<std::uint8_t> rgbAsRgba{1,   2, 3, 255, 40, 50,  60, 255, 70, 80, 90, 255,
                                              255, 0, 0, 255, 0,  255, 0,  255, 9,  8,  7,  255};
    const engine::Texture2D rgba = samples::Gradient(3, 2);
    // Three RGBA entries: opaque red, green at alpha 128 and blue at alpha 0. The blue must
    // survive in the result although it is invisible.
    const std::vector<std::uint8_t> palette{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    const std::vector<std::uint8_t> indices{0, 1, 2, 2, 1, 0};
    const std::vector<std::uint8_t> paletteAsRgba{
        255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 128, 255, 0, 0, 255};
    // 16 bits a channel keep their high byte.
    const std::vector<std::uint16_t> deep{0x0000, 0x0101, 0x8000, 0xFFFF, 0x1234, 0xABCD,
                                          0x00FF, 0xFF00, 0x7F7F, 0x4000, 0x2000, 0x1000,
                                          0xC000, 0xE000, 0xF000, 0x0100, 0x0200, 0x0300};
    // The low byte is dropped, not rounded: 0x00FF gives 0x00, where scaling to 8 bits would give
    // 0x01. The samples are written as linear light, and 0x8000 coming out as 0x80 shows that no
    // gamma curve is applied.
    const std::vector<std::uint8_t> deepAsRgba{0x00, 0x01, 0x80, 255, 0xFF, 0x12, 0xAB, 255,
                                               0x00, 0xFF, 0x7F, 255, 0x40, 0x20, 0x10, 255,
                                               0xC0, 0xE0, 0xF0, 255, 0x01, 0x02, 0x03, 255};
    struct Case {
        const char* name;
        std::string png;
        std::vector<std::uint8_t> expected;
    };
    for (const Case& c : std::vector<Case>{
             {"8-bit gray", samples::PngOf(gray.data(), 3, 2, PNG_FORMAT_GRAY), grayAsRgba},
             {"gray and alpha", samples::PngOf(grayAlpha.data(), 3, 2, PNG_FORMAT_GA),
              grayAlphaAsRgba},
             {"RGB", samples::PngOf(rgb.data(), 3, 2, PNG_FORMAT_RGB), rgbAsRgba},
             {"RGBA", samples::PngOf(rgba.rgba.data(), 3, 2, PNG_FORMAT_RGBA), rgba.rgba},
             {"palette with transparency",
              samples::PngOf(indices.data(), 3, 2, PNG_FORMAT_RGBA_COLORMAP, palette.data(), 3),
              paletteAsRgba},
             {"16-bit RGB", samples::PngOf(deep.data(), 3, 2, PNG_FORMAT_LINEAR_RGB), deepAsRgba},
         }) {
        // The trace puts the case's name into a failure. A failed ASSERT in the loop ends the
        // test, so the cases after it do not run.
        SCOPED_TRACE(c.name);
        std::string error;
        auto picture = DownloadPictureCodec::Decode(c.png, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 3);
        EXPECT_EQ(picture->height, 2);
        EXPECT_EQ(picture->rgba, c.expected);
    }
}

TEST(DownloadPictureCodecTest, JpegsDecodeCloseToThePixelsThatWereEncoded) {
    const engine::Texture2D colour = samples::Gradient(32, 24);
    // JPEG stores no alpha, so the expected pixels are the gradient with every fourth byte set to
    // 255.
    std::vector<std::uint8_t> opaque = colour.rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    std::vector<std::uint8_t> gray, grayAsRgba;
    for (int i = 0; i < 32 * 24; ++i) {
        gray.push_back(std::uint8_t(i % 32 * 8));
        grayAsRgba.insert(grayAsRgba.end(), {gray.back(), gray.back(), gray.back(), 255});
    }
    // Adobe's CMYK stores the inks inverted: 255 is no ink. White, then full magenta.
    std::vector<std::uint8_t> cmyk, cmykAsRgba;
    for (int i = 0; i < 32 * 24; ++i) {
        // The edge at column 16 falls between two 8x8 blocks, so each block holds one flat colour
        // and the compression has no sharp step to blur.
        const bool magenta = i % 32 >= 16;
        cmyk.insert(cmyk.end(), {255, std::uint8_t(magenta ? 0 : 255), 255, 255});
        // With the stored K at 255, each colour channel equals its stored ink. Magenta at 0
        // therefore takes away green only, giving 255, 0, 255.
        cmykAsRgba.insert(cmykAsRgba.end(), {255, std::uint8_t(magenta ? 0 : 255), 255, 255});
    }
    struct Case {
        const char* name;
        std::string jpeg;
        // A reference, so the vectors it names must outlive the cases; here they are locals of the
        // test.
        const std::vector<std::uint8_t>& expected;
    };
    for (const Case& c : std::vector<Case>{
             {"baseline",
              samples::JpegOf(colour.rgba.data(), 32, 24, TJPF_RGBA, TJSAMP_444, JpegKind::Baseline,
                              100),
              opaque},
             {"progressive",
              samples::JpegOf(colour.rgba.data(), 32, 24, TJPF_RGBA, TJSAMP_444,
                              JpegKind::Progressive, 100),
              opaque},
             {"grayscale",
              samples::JpegOf(gray.data(), 32, 24, TJPF_GRAY, TJSAMP_GRAY, JpegKind::Baseline, 100),
              grayAsRgba},
             {"CMYK",
              samples::JpegOf(cmyk.data(), 32, 24, TJPF_CMYK, TJSAMP_444, JpegKind::Baseline, 100),
              cmykAsRgba},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto picture = DownloadPictureCodec::Decode(c.jpeg, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 24);
        ExpectNear(*picture, c.expected, 4);
    }
}

TEST(DownloadPictureCodecTest,
     OversizedPicturesInflateBombsAndBrokenTablesAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // 4096x4096 gets past the size check and fails only on its 259 bytes of data, while one more
    // column is refused for its size. 65536x65536 is 2^32 pixels, a product that wraps to 0 in 32
    // bits. The JPEG table declares sixteen counts of 255, or 4080 codes, though a table can hold
    // at most 256. Its string needs the explicit length 7 because it contains a zero byte.
    for (const Case& c : std::vector<Case>{
             {"4097x4096 header", PngWith(4097, 4096, ZeroBomb(1)), "more than can be shown"},
             {"65536x65536 header", PngWith(65536, 65536, ZeroBomb(1)), "cannot be read"},
             {"4096x4096 header, short data", PngWith(4096, 4096, ZeroBomb(1)),
              "cannot be decoded"},
             {"1x1 inflating to 16 MB", PngWith(1, 1, ZeroBomb(65536)), "cannot be decoded"},
             {"JPEG Huffman table of 4080 codes",
              std::string("\xff\xd8\xff\xc4\x00\x13\x10", 7) + std::string(16, '\xff'),
              "Huffman table"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DownloadPictureCodec::Decode(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // A 1x1 picture needs exactly five bytes, a filter byte and four channels. Decoding it shows
    // that the hand-built files are well formed, so the refusals above come from their sizes and
    // data.
    auto small =
        DownloadPictureCodec::Decode(PngWith(1, 1, samples::Zlib(std::string(5, '\0'))), error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->rgba, std::vector<std::uint8_t>(4, 0));
}

TEST(DownloadPictureCodecTest, DamagedAndHostileFilesAreRefusedWithTheReason) {
    const std::string png = DownloadPictureCodec::EncodePng(samples::Gradient(64, 64));
    const std::string jpeg = samples::JpegOf(samples::Gradient(64, 64), JpegKind::Baseline);
    const std::string progressive =
        samples::JpegOf(samples::Gradient(64, 64), JpegKind::Progressive);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Thirty bytes end one byte into the header's CRC. In the zlib case, 0x07 sets the final bit
    // and block type 3, which deflate reserves. The 4112x2048 JPEG is expected to fail in decoding
    // and not for its size, so a side above 4096 is not refused by itself. Marker 0xC4 is the one
    // that defines Huffman tables.
    for (const Case& c : std::vector<Case>{
             {"PNG cut in its header", png.substr(0, 30), "cannot be read"},
             {"PNG cut in its pixels", png.substr(0, png.size() / 2), "cannot be decoded"},
             {"PNG header CRC wrong", samples::WithBadCrc(png, "IHDR"), "CRC error"},
             {"PNG pixel data CRC wrong", samples::WithBadCrc(png, "IDAT"), "CRC error"},
             {"PNG zlib block of no type", PngWith(1, 1, std::string("\x78\x01\x07\x00", 4)),
              "cannot be decoded"},
             {"JPEG cut in its scan", jpeg.substr(0, jpeg.size() * 2 / 3), "cannot be decoded"},
             {"JPEG scans without their Huffman tables",
              samples::WithoutSegments(progressive, 0xC4), "was not defined"},
             {"JPEG scan using Huffman table 3, never defined", samples::WithScanTables(jpeg, 3),
              "was not defined"},
             {"JPEG declaring 4112x2048 in 652 bytes",
              samples::WithDeclaredSize(jpeg, 4112, 2048).substr(0, 652), "cannot be decoded"},
             {"JPEG declaring 20000x20000", samples::WithDeclaredSize(jpeg, 20000, 20000),
              "more than can be shown"},
             {"JPEG declaring 0x16", samples::WithDeclaredSize(jpeg, 0, 16), "cannot be read"},
             {"progressive JPEG repeating its last scan to 600",
              samples::WithScans(progressive, 600), "cannot be decoded"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DownloadPictureCodec::Decode(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The fuzz target's seeds and past findings: each file says in its name what must happen.
TEST(DownloadPictureCodecTest, EveryFileOfTheFuzzCorpusIsDecodedOrRefusedAsItsNameSays) {
    int files = 0;
    // The build has to define the folder's path. A missing folder throws and fails the test, and
    // subfolders are not searched.
    for (const auto& entry : fs::directory_iterator(MARIGOLDS_PICTURE_CORPUS)) {
        const std::string name = entry.path().filename().string();
        if (name == "README.md")
            continue;
        SCOPED_TRACE(name);
        // Binary mode keeps line-ending translation from changing the picture's bytes.
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::string error;
        auto picture = DownloadPictureCodec::Decode(bytes.str(), error);
        if (name.starts_with("valid-")) {
            ASSERT_TRUE(picture) << error;
            EXPECT_TRUE(picture->valid());
        } else {
            // A file with neither prefix fails the test, so a new corpus file must be named for
            // its outcome.
            ASSERT_TRUE(name.starts_with("refused-"));
            EXPECT_FALSE(picture);
            EXPECT_FALSE(error.empty());
        }
        ++files;
    }
    // Without this count, an empty folder would pass.
    EXPECT_GT(files, 10);
}

} // namespace
} // namespace client
