// Whole files read and written as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace szdd_test
{

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace szdd_test
