// The file the command line writes, put in place only once it is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"

namespace szdd
{

// A missing output, or a regular file, is written to a new temporary file in the output's
// folder, which takes the output's place when commit() succeeds and is removed otherwise.
// An output that exists and is something else (a device, a pipe) is written in place and
// left where it is. Nothing but the temporary file is ever removed, and nothing truncated.
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for writing, unless it is the file `input` reads, reached through any
    // name or link: that is refused before anything is written. False, having said why,
    // when it cannot be opened or is refused.
    bool open(const std::string& path, const InputFile& input);

    // False, having said why, when the bytes cannot be written.
    bool write(const std::uint8_t* bytes, std::size_t count);

    // Finishes the file: a temporary file is closed and renamed over the output. False,
    // having said why, when that fails; the temporary file is gone then.
    bool commit();

private:
    void discard();

    std::string path_;       // as the caller named it
    std::string target_;     // the file it names, its links followed
    std::string temporary_;  // empty when written in place
    int descriptor_ = -1;
};

}  // namespace szdd
