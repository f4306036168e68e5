#pragma once

#include <stdexcept>

namespace szdd
{

// Data that is not a well-formed SZDD file, or cannot be made into one.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace szdd
