#include "text_rules.h"

#include <cstdio>
#include <cstring>

namespace inputs
{
namespace
{

std::string at(std::size_t line, std::size_t column)
{
    return "line " + std::to_string(line) + ", byte " + std::to_string(column);
}

// The code point of the UTF-8 sequence at `i`, when it is a well-formed one.
std::string describeNonAscii(const std::vector<std::uint8_t>& text, std::size_t i)
{
    const std::uint8_t lead = text[i];
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    std::string what = "byte " + hexByte(lead) + " is not printable ASCII";
    if (length == 0 || i + length > text.size())
        return what;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
    {
        if ((text[i + k] & 0xC0) != 0x80)
            return what;
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return what + " (the UTF-8 character " + name + ")";
}

}  // namespace

Result checkText(const std::vector<std::uint8_t>& text)
{
    static const std::uint8_t kUtf8Mark[] = { 0xEF, 0xBB, 0xBF };
    if (text.size() >= 3 && std::memcmp(text.data(), kUtf8Mark, 3) == 0)
    {
        return errorAt(at(1, 1), "a UTF-8 byte-order mark; save the text as plain ASCII without one");
    }
    if (text.size() >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF)))
    {
        return errorAt(at(1, 1), "a UTF-16 byte-order mark; save the text as plain ASCII");
    }
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const std::uint8_t byte = text[i];
        const std::size_t column = i - lineStart + 1;
        if (byte == '\r')
        {
            if (i + 1 < text.size() && text[i + 1] == '\n')
            {
                ++i;
                ++line;
                lineStart = i + 1;
                continue;
            }
            return errorAt(at(line, column), "a CR without LF after it; every line ends in CR LF");
        }
        if (byte == '\n')
            return errorAt(at(line, column), "an LF without CR before it; every line ends in CR LF");
        if (byte == '\t')
            return errorAt(at(line, column), "a tab; only printable ASCII (0x20-0x7E) and CR LF are allowed");
        if (byte >= 0x80)
            return errorAt(at(line, column), describeNonAscii(text, i));
        if (byte < 0x20 || byte == 0x7F)
        {
            return errorAt(at(line, column), "control byte " + hexByte(byte) +
                                                 "; only printable ASCII (0x20-0x7E) and CR LF are allowed");
        }
    }
    if (lineStart != text.size())
    {
        return errorAt(at(line, text.size() - lineStart + 1), "the last line does not end in CR LF");
    }
    return std::nullopt;
}

Result checkTitle(const std::vector<std::uint8_t>& text)
{
    const std::size_t titleLength = std::strlen(kTitle);
    for (std::size_t i = 0; i < titleLength; ++i)
    {
        if (i >= text.size() || text[i] != static_cast<std::uint8_t>(kTitle[i]))
        {
            return errorAt(at(1, i + 1),
                           std::string("the first line must begin \"") + kTitle + "\" and the version");
        }
    }
    const std::size_t length = versionOf(text).size();
    if (length == 0)
        return errorAt(at(1, titleLength + 1), std::string("no version after \"") + kTitle + "\"");
    if (length > kMaxVersionLength)
    {
        return errorAt(at(1, titleLength + kMaxVersionLength + 1),
                       "the version is " + std::to_string(length) + " characters; the wizard shows at most " +
                           std::to_string(kMaxVersionLength));
    }
    return std::nullopt;
}

std::string versionOf(const std::vector<std::uint8_t>& text)
{
    std::string version;
    for (std::size_t i = std::strlen(kTitle); i < text.size() && text[i] != '\r' && text[i] != '\n'; ++i)
    {
        version += static_cast<char>(text[i]);
    }
    return version;
}

}  // namespace inputs
