// The banner as the package carries it: a 561 x 150, 24-bit, bottom-up, uncompressed bitmap
// under a 40-byte header. The build writes the header's remaining fields itself, so that any
// bitmap of that form gives the same header in the package.
#pragma once

#include <cstdint>

namespace inputs
{

constexpr std::int32_t kBannerWidth = 561;
constexpr std::int32_t kBannerHeight = 150;
constexpr std::uint32_t kBannerBitsPerPixel = 24;
// Each row is rounded up to a multiple of four bytes.
constexpr std::uint32_t kBannerRowBytes = (kBannerWidth * 3 + 3) & ~3u;
constexpr std::uint32_t kBannerPixelBytes = kBannerRowBytes * kBannerHeight;
constexpr std::int32_t kBannerPixelsPerMetre = 2835;

constexpr std::uint32_t kBitmapFileHeaderBytes = 14;
constexpr std::uint32_t kBitmapInfoHeaderBytes = 40;
// The pixels follow the two headers directly.
constexpr std::uint32_t kBannerPixelsAt = kBitmapFileHeaderBytes + kBitmapInfoHeaderBytes;

}  // namespace inputs
