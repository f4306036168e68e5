/*
 * Gives a test a folder of its own under the system's temporary directory, made by the constructor
 * and removed with all it holds by the destructor. Paths handed out by write() and path()
 * therefore lead to a file only while the object lives.
 */
#include "scratch_inputs.h"

#include <stdlib.h>

#include <fstream>

namespace inputs_test
{

ScratchInputs::ScratchInputs()
{
    // mkdtemp writes the unique letters over the six X in place, so it needs a string of its own
    // that may be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "check_inputs_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
}

ScratchInputs::~ScratchInputs()
{
    std::filesystem::remove_all(dir_);
}

std::string ScratchInputs::write(const std::string& name, const std::string& bytes) const
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a command opens the file. Binary mode keeps CR and LF bytes as given.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return path(name);
}

std::string ScratchInputs::path(const std::string& name) const
{
    return (dir_ / name).string();
}

}  // namespace inputs_test
