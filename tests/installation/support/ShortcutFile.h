// A shell shortcut read back the way the shell reads it (IShellLinkA, IPersistFile::Load).
#pragma once

#include <optional>
#include <string>

namespace scenario {

struct Shortcut {
  std::string target;
  std::string workingDirectory;
  std::string description;
  bool operator==(const Shortcut& other) const {
    return target == other.target && workingDirectory == other.workingDirectory &&
           description == other.description;
  }
};

// The shortcut file at `linkPath`; nothing when the shell cannot load it.
std::optional<Shortcut> ReadShortcut(const std::string& linkPath);

std::string Describe(const Shortcut& shortcut);

}  // namespace scenario
