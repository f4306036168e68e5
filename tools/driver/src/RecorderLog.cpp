#include "ui/RecorderLog.h"

#include <cstdlib>
#include <fstream>

namespace ui
{

std::vector<RecordedOpen> ReadRecorderLog(const std::string& path)
{
    std::vector<RecordedOpen> opens;
    std::ifstream log(path, std::ios::binary);
    std::string line;
    while (std::getline(log, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A directory cannot hold '|', an argument might.
        const size_t showSeparator = line.rfind('|');
        if (showSeparator == std::string::npos || showSeparator == 0)
            continue;
        const size_t separator = line.rfind('|', showSeparator - 1);
        if (separator == std::string::npos)
            continue;
        opens.push_back({ line.substr(0, separator),
                          line.substr(separator + 1, showSeparator - separator - 1),
                          atoi(line.c_str() + showSeparator + 1) });
    }
    return opens;
}

}  // namespace ui
