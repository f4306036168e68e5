// Reading the log of the recorder program, which the test prefix registers to open documents:
// one line "<argument>|<current directory>|<show command>" per request, in UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui
{

struct RecordedOpen
{
    std::string argument;
    std::string directory;
    int show = 0;  // the show command the opener asked for
    bool operator==(const RecordedOpen& other) const
    {
        return argument == other.argument && directory == other.directory && show == other.show;
    }
};

// The requests recorded in the log at `path`; none when it does not exist.
std::vector<RecordedOpen> ReadRecorderLog(const std::string& path);

}  // namespace ui
