#pragma once

#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Pictures for the decoder's tests: valid ones written by libpng and libjpeg-turbo, and the
// edits that break them the ways hostile or damaged files are broken.
namespace client::samples {

// Smooth colours and a varying alpha, so that every channel of every pixel differs.
engine::Texture2D Gradient(int width, int height);

// libpng's simplified writer: `format` is a PNG_FORMAT_* value; `colormap` only with the
// colour-mapped ones (then `pixels` holds one index a pixel).
std::string PngOf(const void* pixels, int width, int height, std::uint32_t format,
                  const void* colormap = nullptr, int colormapEntries = 0);
// A PNG made of the given chunks in order, each with its right CRC.
std::string PngFromChunks(const std::vector<std::pair<std::string, std::string>>& chunks);
// An IHDR chunk's data: 8-bit RGBA, not interlaced.
std::string PngHeader(std::uint32_t width, std::uint32_t height);
// `png` with one bit of the first `type` chunk's CRC flipped.
std::string WithBadCrc(std::string png, std::string_view type);

enum class JpegKind { Baseline, Progressive };
// TurboJPEG's compressor: `pixelFormat` is a TJPF_* value, `subsampling` a TJSAMP_* one.
std::string JpegOf(const std::uint8_t* pixels, int width, int height, int pixelFormat,
                   int subsampling, JpegKind kind, int quality = 90);
std::string JpegOf(const engine::Texture2D& picture, JpegKind kind, int quality = 90);
// `jpeg` without any segment of `marker` (0xC4: every Huffman table).
std::string WithoutSegments(std::string_view jpeg, std::uint8_t marker);
// `jpeg` whose scans take their DC and AC codes from Huffman table `table` for every component.
std::string WithScanTables(std::string jpeg, int table);
// `jpeg` whose frame header declares other sizes; the data still holds the old picture.
std::string WithDeclaredSize(std::string jpeg, int width, int height);
// `jpeg` with its last scan repeated until it has `scans` of them.
std::string WithScans(std::string_view jpeg, int scans);

// A zlib stream: Z_DEFAULT_COMPRESSION of `data`.
std::string Zlib(std::string_view data);

} // namespace client::samples
