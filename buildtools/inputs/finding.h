// What a check found wrong with one input: where in the file, what, and what to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inputs
{

struct Finding
{
    bool warning = false;  // a warning lets the build go on
    std::string where;     // "line 3, byte 17" or "offset 60"; empty for the file as a whole
    std::string what;
};

// Every fault of one input, in the order of the file: the first ones kept to be shown, every
// one counted, so that a file with a fault in each byte costs no more memory than a good one.
class Findings
{
public:
    static constexpr std::size_t kKept = 20;

    void push_back(Finding finding)
    {
        count(finding.warning);
        if (kept_.size() < kKept)
            kept_.push_back(std::move(finding));
    }
    // Adds the error that `describe()` gives; past the kept ones it is counted, not described.
    template <typename Describe>
    void addError(Describe describe)
    {
        if (kept_.size() < kKept)
            push_back(describe());
        else
            count(false);
    }

    bool empty() const
    {
        return total_ == 0;
    }
    std::uint64_t total() const
    {
        return total_;
    }
    std::uint64_t errors() const
    {
        return errors_;
    }
    std::vector<Finding>::const_iterator begin() const
    {
        return kept_.begin();
    }
    std::vector<Finding>::const_iterator end() const
    {
        return kept_.end();
    }

private:
    void count(bool warning)
    {
        ++total_;
        if (!warning)
            ++errors_;
    }

    std::vector<Finding> kept_;
    std::uint64_t total_ = 0;
    std::uint64_t errors_ = 0;
};

inline Finding errorAt(std::string where, std::string what)
{
    return { false, std::move(where), std::move(what) };
}
inline Finding warningAt(std::string where, std::string what)
{
    return { true, std::move(where), std::move(what) };
}
inline std::string offset(std::uint64_t at)
{
    return "offset " + std::to_string(at);
}

// "0x41" for a byte.
inline std::string hexByte(std::uint8_t byte)
{
    const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

}  // namespace inputs
