// pe-resource EXE TYPE ID OUT: writes one resource of a Windows executable, as the file holds
// it, to OUT, found through the file's own resource directory (its first language). TYPE is a
// number (2 for a bitmap) or a name as the resource script gives it (TEXT); ID is a number.
// The release reads its proof back from the built installer with it.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "PeImage.h"

namespace
{
int Fail(const char* exe, const std::string& why)
{
    std::fprintf(stderr, "pe-resource: %s: %s\n", exe, why.c_str());
    return 1;
}

// A whole decimal number, or nothing.
std::optional<uint32_t> Number(const char* text)
{
    if (*text == '\0')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

bool WriteAll(const char* path, const uint8_t* bytes, size_t size)
{
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(bytes, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}
}

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: pe-resource EXE TYPE ID OUT\n");
        return 2;
    }
    const char* exe = argv[1];
    const std::optional<uint32_t> id = Number(argv[3]);
    if (!id)
        return Fail(exe, std::string("the resource id ") + argv[3] + " is not a number");

    const int file = ::open(exe, O_RDONLY);
    struct stat status;
    if (file < 0 || ::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
        return Fail(exe, "not a readable, non-empty file");
    const size_t size = static_cast<size_t>(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    ::close(file);
    if (mapped == MAP_FAILED)
        return Fail(exe, std::strerror(errno));

    pe::Image image;
    const pe::Fault fault = image.Read(mapped, size);
    if (fault != pe::Fault::None)
        return Fail(exe, pe::Describe(fault));
    const std::optional<uint32_t> typeId = Number(argv[2]);
    const std::optional<pe::Resource> resource =
        typeId ? image.FindResource(*typeId, *id) : image.FindResource(std::string(argv[2]), *id);
    if (!resource || uint64_t{ resource->dataAt } + resource->dataSize > size)
        return Fail(exe, std::string("no resource ") + argv[2] + " " + argv[3] + " within the file");
    if (!WriteAll(argv[4], static_cast<const uint8_t*>(mapped) + resource->dataAt, resource->dataSize))
        return Fail(exe, std::string("cannot write ") + argv[4]);
    return 0;
}
