// Reading the log of the recorder program, which the test prefix registers to open documents:
// one line "<argument>|<current directory>" per request.
#pragma once

#include <string>
#include <vector>

namespace ui
{

struct RecordedOpen
{
    std::string argument;
    std::string directory;
    bool operator==(const RecordedOpen& other) const
    {
        return argument == other.argument && directory == other.directory;
    }
};

// The requests recorded in the log at `path`; none when it does not exist.
std::vector<RecordedOpen> ReadRecorderLog(const std::string& path);

}  // namespace ui
