// Input files the input check's tests write for one test, in a folder of its own.
#pragma once

#include <filesystem>
#include <string>

namespace inputs_test
{

class ScratchInputs
{
public:
    ScratchInputs();
    ~ScratchInputs();
    ScratchInputs(const ScratchInputs&) = delete;
    ScratchInputs& operator=(const ScratchInputs&) = delete;

    // Writes `bytes` to `name` in the folder and gives its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string path(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

}  // namespace inputs_test
