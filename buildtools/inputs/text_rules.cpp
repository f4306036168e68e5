#include "text_rules.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "LicenseTitle.h"

namespace inputs
{
namespace
{

const char kAsciiOnly[] = "only printable ASCII (0x20-0x7E) and CR LF are allowed";
const char kConvertLineEnds[] = "every line ends in CR LF: convert the line ends with unix2dos";

std::string at(std::size_t line, std::size_t column)
{
    return "line " + std::to_string(line) + ", byte " + std::to_string(column);
}

// The ASCII a typographic character is usually meant as, or null.
const char* asciiFor(std::uint32_t code)
{
    switch (code)
    {
    case 0x00A0:
        return " ";
    case 0x00A9:
        return "(C)";
    case 0x00AE:
        return "(R)";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
        return "-";
    case 0x2018:
    case 0x2019:
    case 0x201A:
        return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
        return "\"";
    case 0x2022:
        return "*";
    case 0x2026:
        return "...";
    case 0x2122:
        return "(TM)";
    default:
        return nullptr;
    }
}

// The length of the well-formed UTF-8 sequence at `i` and its code point; 0 when there is none.
std::size_t utf8At(const std::vector<std::uint8_t>& text, std::size_t i, std::uint32_t& code)
{
    const std::uint8_t lead = text[i];
    const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
    {
        if ((text[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    return length;
}

// A byte above 0x7E and what to write instead; `length` is set to the bytes it covers.
std::string describeNonAscii(const std::vector<std::uint8_t>& text, std::size_t i, std::size_t& length)
{
    const std::string what = "byte " + hexByte(text[i]) + " is not printable ASCII";
    std::uint32_t code = 0;
    length = utf8At(text, i, code);
    if (length == 0)
    {
        length = 1;
        return what + "; save the text as ASCII";
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    const char* ascii = asciiFor(code);
    return what + " (the UTF-8 character " + name + "); " +
           (ascii ? std::string("replace the character ") + name + " with " + ascii
                  : std::string("replace it with ASCII and save the text as ASCII"));
}

bool hasUtf8Mark(const std::vector<std::uint8_t>& text)
{
    return text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF;
}

// The rest of the first line from `at`.
std::string versionAt(const std::vector<std::uint8_t>& text, std::size_t at)
{
    std::string version;
    for (std::size_t i = at; i < text.size() && text[i] != '\r' && text[i] != '\n'; ++i)
        version += static_cast<char>(text[i]);
    return version;
}

}  // namespace

bool hasUtf16Mark(const std::vector<std::uint8_t>& text)
{
    return text.size() >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
}

void checkText(const std::vector<std::uint8_t>& text, Findings& findings)
{
    std::size_t i = 0;
    if (hasUtf8Mark(text))
    {
        findings.push_back(
            errorAt(at(1, 1), "a UTF-8 byte-order mark; save the text as plain ASCII without one"));
        i = 3;
    }
    else if (hasUtf16Mark(text))
    {
        // Every other byte of a UTF-16 text is a fault of its own: one line says it all.
        findings.push_back(errorAt(at(1, 1), "a UTF-16 byte-order mark; save the text as plain ASCII"));
        return;
    }
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (; i < text.size(); ++i)
    {
        const std::uint8_t byte = text[i];
        const std::size_t column = i - lineStart + 1;
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            ++i;
            ++line;
            lineStart = i + 1;
        }
        else if (byte == '\r')
        {
            findings.push_back(
                errorAt(at(line, column), std::string("a CR without LF after it; ") + kConvertLineEnds));
            ++line;
            lineStart = i + 1;
        }
        else if (byte == '\n')
        {
            findings.push_back(
                errorAt(at(line, column), std::string("an LF without CR before it; ") + kConvertLineEnds));
            ++line;
            lineStart = i + 1;
        }
        else if (byte == '\t')
        {
            findings.push_back(
                errorAt(at(line, column), std::string("a tab; replace it with blanks (") + kAsciiOnly + ")"));
        }
        else if (byte >= 0x80)
        {
            std::size_t length = 1;
            findings.push_back(errorAt(at(line, column), describeNonAscii(text, i, length)));
            i += length - 1;
        }
        else if (byte < 0x20 || byte == 0x7F)
        {
            findings.push_back(errorAt(at(line, column),
                                       "control byte " + hexByte(byte) + "; remove it (" + kAsciiOnly + ")"));
        }
    }
    if (lineStart != text.size())
    {
        findings.push_back(errorAt(at(line, text.size() - lineStart + 1),
                                   "the last line does not end in CR LF; end it with CR LF"));
    }
}

void checkTitle(const std::vector<std::uint8_t>& text, Findings& findings)
{
    // Past a UTF-8 mark the title is still read, so that its faults show in the same run.
    const std::size_t start = hasUtf8Mark(text) ? 3 : 0;
    for (std::size_t i = 0; i < kLicenseVersionIndex; ++i)
    {
        if (start + i >= text.size() || text[start + i] != static_cast<std::uint8_t>(kLicenseTitle[i]))
        {
            findings.push_back(errorAt(at(1, start + i + 1),
                                       std::string("the first line must begin \"") + kLicenseTitle +
                                           "\" and the version, as in \"" + kLicenseTitle + "1.2.5\""));
            return;
        }
    }
    const std::string version = versionAt(text, start + kLicenseVersionIndex);
    const std::size_t versionColumn = start + kLicenseVersionIndex + 1;
    const std::size_t first = version.find_first_not_of(' ');
    if (first == std::string::npos)
    {
        findings.push_back(
            errorAt(at(1, versionColumn), std::string("no version after \"") + kLicenseTitle + "\""));
        return;
    }
    if (!std::isdigit(static_cast<unsigned char>(version[0])))
    {
        const std::string begin = version[0] == ' ' ? "a blank" : "\"" + version.substr(0, 1) + "\"";
        findings.push_back(errorAt(at(1, versionColumn), "the version begins with " + begin +
                                                             "; it starts with a digit right after \"" +
                                                             kLicenseTitle + "\", as in \"" + kLicenseTitle +
                                                             "1.2.5\""));
    }
    const std::size_t last = version.find_last_not_of(' ');
    if (last + 1 < version.size())
    {
        findings.push_back(errorAt(at(1, versionColumn + last + 1),
                                   "the version ends in a blank; remove the blanks at the line's end"));
    }
    if (version.size() > kMaxVersionLength)
    {
        findings.push_back(errorAt(at(1, versionColumn + kMaxVersionLength),
                                   "the version is " + std::to_string(version.size()) +
                                       " characters; the wizard shows at most " +
                                       std::to_string(kMaxVersionLength)));
    }
}

std::string versionOf(const std::vector<std::uint8_t>& text)
{
    return versionAt(text, kLicenseVersionIndex);
}

}  // namespace inputs
