// seal-image FILE: lays a linked installer's resources on a page boundary of the file, so that
// Wine maps them rather than copying them, and writes the seal its start-up check compares
// (the file's length and CRC-32), then the PE CheckSum of the sealed file. Sealing again
// gives the same bytes. The file must be unsigned: sign it after sealing.
#include <cstdio>
#include <string>

#include "sealed_file.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: seal-image FILE\n");
        return 2;
    }
    std::string error;
    if (!SealFile(argv[1], error))
    {
        std::fprintf(stderr, "seal-image: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
