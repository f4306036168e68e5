// Reads a saved shortcut back through the shell's own link object.
#pragma once

#include <string>

struct SavedShortcut
{
    bool loaded = false;
    std::string target;
    std::string workingDirectory;
    std::string description;
};

// COM must be initialised on the calling thread.
SavedShortcut ReadShortcut(const std::string& linkPath);
