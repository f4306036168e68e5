// The seal of a linked installer, written in place of the zero seal the linker left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Finds the seal in `image` (in a section other than the resources, exactly once), fills it in
// and rewrites the PE CheckSum; false with `error` set when the file is no unsigned PE32
// executable with one seal.
bool SealImage(std::vector<uint8_t>& image, std::string& error);

// SealImage on a file, written back in place.
bool SealFile(const std::string& path, std::string& error);
