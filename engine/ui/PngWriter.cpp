/*
 * Turns a run-time picture into PNG bytes and puts them on disk. Encode lays the rows out as raw
 * scanlines, wraps them in an uncompressed zlib stream and appends three chunks after the
 * signature; PutChunk frames each with length, type and checksum. Write calls Encode first, so an
 * invalid picture is reported before a file is touched, then goes through a temporary file and a
 * rename.
 */
#include "engine/ui/PngWriter.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

// Remainder of every byte value for the reflected CRC-32 polynomial, built once on first use. It
// lets PutChunk take eight bits per step instead of one.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    // The length field counts the data alone, not the type or the checksum.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers type and data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = start; i < out.size(); ++i)
        crc = CrcTable()[(crc ^ out[i]) & 0xff] ^ (crc >> 8);
    PutBigEndian(out, crc ^ 0xffffffffu);
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    // A stored block gives its length in 16 bits, so this is the most one can hold: 100000 raw
    // bytes become blocks of 65535 and 34465.
    constexpr std::size_t kBlock = 65535;
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t offset = 0;
    // The body runs at least once, so empty input still gets the final block that ends a deflate
    // stream.
    do {
        const std::size_t length = std::min(kBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        // The low bit marks the last block and the two type bits above it stay 0 for "stored".
        out.push_back(last ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(length);
        // Readers check the length against its complement. Both go out low byte first, unlike the
        // other integers in a PNG.
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                    static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes, which ends the zlib stream. Reducing at each step keeps
    // both sums far below 32-bit overflow.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<std::uint8_t> PngWriter::Encode(const Texture2D& picture) {
    if (!picture.valid())
        return {};
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

    // Every row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    // One extra byte per row for the filter type: a 2 x 2 picture takes (8 + 1) * 2 = 18 bytes.
    raw.reserve((rowBytes + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        // The row stays inside the buffer because valid() has matched its size to width * height *
        // 4.
        const auto row = picture.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }

    std::vector<std::uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const Texture2D& picture, const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(picture);
    if (bytes.empty()) {
        error = "the picture has no valid size";
        return false;
    }
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check below also catches a disk that
        // fills up at the end. A failed open shows up there too.
        file.close();
        if (!file) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the cleanup, which overwrites ec.
        error = "cannot move " + temporary + " to " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace engine
