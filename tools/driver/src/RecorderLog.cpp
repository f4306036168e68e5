#include "ui/RecorderLog.h"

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
        const size_t separator = line.rfind('|');
        if (separator == std::string::npos)
            continue;
        opens.push_back({ line.substr(0, separator), line.substr(separator + 1) });
    }
    return opens;
}

}  // namespace ui
