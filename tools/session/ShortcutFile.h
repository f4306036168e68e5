// A shell shortcut read back the way the shell reads it (IShellLinkW, IPersistFile::Load), its
// texts in UTF-8.
#pragma once

#include <optional>
#include <ostream>
#include <string>

struct Shortcut
{
    std::string target;
    std::string workingDirectory;
    std::string description;
    bool operator==(const Shortcut& other) const
    {
        return target == other.target && workingDirectory == other.workingDirectory &&
               description == other.description;
    }
};

// The shortcut file at `linkPath`; nothing when the shell cannot load it. A property the link
// does not hold reads as an empty text.
std::optional<Shortcut> ReadShortcut(const std::string& linkPath);

std::string Describe(const Shortcut& shortcut);

inline void PrintTo(const Shortcut& shortcut, std::ostream* out)
{
    *out << Describe(shortcut);
}
