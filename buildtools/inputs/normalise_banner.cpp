// normalise-banner: writes the banner as the package carries it. The pixels are the input's,
// which the input check has found to be a 561 x 150, 24-bit, bottom-up bitmap; the header is
// written anew with the fields that a drawing program may leave at other values (the image
// size, which may be 0 for uncompressed pixels, and the resolution) set to the package's.
//   normalise-banner INPUT.bmp OUTPUT.bmp
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "banner_format.h"

namespace
{

using namespace inputs;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::vector<std::uint8_t> header()
{
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, kBannerPixelsAt + kBannerPixelBytes);
    put32(out, 0);
    put32(out, kBannerPixelsAt);
    put32(out, kBitmapInfoHeaderBytes);
    put32(out, kBannerWidth);
    put32(out, kBannerHeight);
    put16(out, 1);
    put16(out, kBannerBitsPerPixel);
    put32(out, 0);  // uncompressed
    put32(out, kBannerPixelBytes);
    put32(out, kBannerPixelsPerMetre);
    put32(out, kBannerPixelsPerMetre);
    put32(out, 0);  // no colour table
    put32(out, 0);
    return out;
}

int fail(const char* what, const char* path)
{
    std::fprintf(stderr, "normalise-banner: %s: %s\n", path, what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: normalise-banner INPUT.bmp OUTPUT.bmp\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> pixels(kBannerPixelBytes);
    if (!in.seekg(kBannerPixelsAt) || !in.read(pixels.data(), static_cast<std::streamsize>(pixels.size())))
        return fail("cannot read the banner's pixels", argv[1]);
    const std::vector<std::uint8_t> head = header();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    out.close();
    if (!out)
        return fail("cannot be written", argv[2]);
    return 0;
}
