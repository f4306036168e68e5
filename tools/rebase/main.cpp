// rebase-image IN OUT BASE: writes a copy of the PE32 executable IN rebased to BASE: every
// address its relocations name is moved by the difference, as a loader that places the image
// at BASE moves them, and BASE becomes its preferred base. The copy runs at BASE only as far as
// its relocations are whole and right. (Wine places a program at its preferred base or not at
// all: one whose base is taken fails to start with STATUS_IMAGE_NOT_AT_BASE, so its own loader
// never relocates a program; the tests run such a copy instead.) Seal the copy again after.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "PeImage.h"

namespace
{
const unsigned kPadding = 0;
const unsigned kHighLow = 3;
const uint32_t kBlockHeaderSize = 8;

int Fail(const std::string& why)
{
    std::fprintf(stderr, "rebase-image: %s\n", why.c_str());
    return 1;
}

void Store32(std::vector<char>& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}
}

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: rebase-image IN OUT BASE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in)
        return Fail(std::string(argv[1]) + ": cannot be read");
    char* end = nullptr;
    errno = 0;
    const unsigned long base = std::strtoul(argv[3], &end, 0);
    if (errno != 0 || *end != '\0' || base > 0xFFFFFFFFul || base % 0x10000 != 0)
        return Fail(std::string(argv[3]) + ": not a base (a multiple of 64 KiB below 4 GiB)");

    pe::Image image;
    const pe::Fault fault = image.Read(bytes.data(), bytes.size());
    if (fault != pe::Fault::None)
        return Fail(std::string(argv[1]) + ": " + pe::Describe(fault));
    if (image.Magic() != pe::kPe32Magic)
        return Fail(std::string(argv[1]) + ": not a PE32 executable");
    const uint32_t delta = static_cast<uint32_t>(base) - static_cast<uint32_t>(image.ImageBase());
    const pe::Directory relocations = image.DirectoryOf(pe::kRelocationDirectory);
    if (relocations.size == 0)
        return Fail("the image has no relocations");
    const std::optional<uint32_t> start = image.OffsetOf(relocations.address, relocations.size);
    if (!start)
        return Fail("the relocations lie in no section's bytes");

    for (uint32_t at = 0; at < relocations.size;)
    {
        uint32_t page = 0;
        uint32_t block = 0;
        if (relocations.size - at < kBlockHeaderSize || !image.Load32(*start + at, page) ||
            !image.Load32(*start + at + 4, block) || block < kBlockHeaderSize || block % 2 != 0 ||
            block > relocations.size - at)
            return Fail("a malformed relocation block at " + std::to_string(at));
        for (uint32_t entryAt = at + kBlockHeaderSize; entryAt < at + block; entryAt += 2)
        {
            uint16_t entry = 0;
            image.Load16(*start + entryAt, entry);
            const unsigned kind = entry >> 12;
            if (kind == kPadding)
                continue;
            if (kind != kHighLow)
                return Fail("a relocation of type " + std::to_string(kind));
            const std::optional<uint32_t> site = image.OffsetOf(page + (entry & 0xFFF), 4);
            uint32_t value = 0;
            if (!site || !image.Load32(*site, value))
                return Fail("a fixup at " + std::to_string(page + (entry & 0xFFF)) +
                            " lies in no section's bytes");
            Store32(bytes, *site, value + delta);
        }
        at += block;
    }
    Store32(bytes, image.PeAt() + pe::kImageBaseField, static_cast<uint32_t>(base));

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        return Fail(std::string(argv[2]) + ": cannot be written");
    struct stat status;
    if (::stat(argv[1], &status) == 0)
        ::chmod(argv[2], status.st_mode & 07777);
    return 0;
}
