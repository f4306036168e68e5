// The last steps of linking an installer: its resources moved to a page boundary of the file,
// then its seal written in place of the zero seal the linker left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Moves the resources of `image` to a page boundary, finds the seal (in a section other than
// the resources, exactly once), fills it in and rewrites the PE CheckSum; false with `error` set when the
// file is no unsigned PE32 executable with one seal.
bool SealImage(std::vector<uint8_t>& image, std::string& error);

// SealImage on a file, written back in place.
bool SealFile(const std::string& path, std::string& error);
