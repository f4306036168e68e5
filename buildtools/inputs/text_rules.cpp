#include "text_rules.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "LicenseTitle.h"
#include "piece_reader.h"

namespace inputs
{
namespace
{

const char kAsciiOnly[] = "only printable ASCII (0x20-0x7E) and CR LF are allowed";
const char kConvertLineEnds[] = "every line ends in CR LF: convert the line ends with unix2dos";

std::string at(std::uint64_t line, std::uint64_t column)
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
// Overlong forms, surrogates and code points past U+10FFFF are none: their bytes are each
// told apart.
std::size_t utf8At(PieceReader& text, std::uint64_t i, std::uint32_t& code)
{
    const std::uint8_t lead = text[i];
    const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0)
        return 0;
    // The second byte's range where the lead alone does not rule out what is not a character.
    const std::uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
    {
        if (!text.has(i + k))
            return 0;
        const std::uint8_t next = text[i + k];
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    return length;
}

// What to write instead of the byte above 0x7E at the start of `length` bytes (1 when they
// are no UTF-8 character, which is then `code`).
std::string describeNonAscii(std::uint8_t lead, std::size_t length, std::uint32_t code)
{
    const std::string what = "byte " + hexByte(lead) + " is not printable ASCII";
    if (length == 0)
        return what + "; save the text as ASCII";
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    const char* ascii = asciiFor(code);
    return what + " (the UTF-8 character " + name + "); " +
           (ascii ? std::string("replace the character ") + name + " with " + ascii
                  : std::string("replace it with ASCII and save the text as ASCII"));
}

bool startsWith(PieceReader& text, std::initializer_list<std::uint8_t> bytes)
{
    std::uint64_t i = 0;
    for (const std::uint8_t byte : bytes)
    {
        if (!text.has(i) || text[i] != byte)
            return false;
        ++i;
    }
    return true;
}

bool hasUtf8Mark(PieceReader& text)
{
    return startsWith(text, { 0xEF, 0xBB, 0xBF });
}

bool hasUtf16Mark(PieceReader& text)
{
    return startsWith(text, { 0xFF, 0xFE }) || startsWith(text, { 0xFE, 0xFF });
}

// The rest of the first line from `at`: its first bytes, as many as a version may hold and
// one more, and where its blanks are.
struct LineRest
{
    std::string head;
    std::uint64_t length = 0;
    std::uint64_t firstNonBlank = kNone;
    std::uint64_t lastNonBlank = kNone;

    static constexpr std::uint64_t kNone = ~std::uint64_t{ 0 };
};

LineRest lineRestAt(PieceReader& text, std::uint64_t at)
{
    LineRest rest;
    for (std::uint64_t i = at; text.has(i) && text[i] != '\r' && text[i] != '\n'; ++i, ++rest.length)
    {
        if (rest.head.size() <= kMaxVersionLength)
            rest.head += static_cast<char>(text[i]);
        if (text[i] != ' ')
        {
            if (rest.firstNonBlank == LineRest::kNone)
                rest.firstNonBlank = rest.length;
            rest.lastNonBlank = rest.length;
        }
    }
    return rest;
}

}  // namespace

bool hasUtf16Mark(InputFile& text)
{
    PieceReader reader(text);
    return hasUtf16Mark(reader);
}

void checkText(InputFile& file, Findings& findings)
{
    PieceReader text(file);
    std::uint64_t i = 0;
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
    std::uint64_t line = 1;
    std::uint64_t lineStart = 0;
    for (; text.has(i); ++i)
    {
        const std::uint8_t byte = text[i];
        const std::uint64_t column = i - lineStart + 1;
        if (byte == '\r' && text.has(i + 1) && text[i + 1] == '\n')
        {
            ++i;
            ++line;
            lineStart = i + 1;
        }
        else if (byte == '\r')
        {
            findings.addError(
                [&] {
                    return errorAt(at(line, column),
                                   std::string("a CR without LF after it; ") + kConvertLineEnds);
                });
            ++line;
            lineStart = i + 1;
        }
        else if (byte == '\n')
        {
            findings.addError(
                [&] {
                    return errorAt(at(line, column),
                                   std::string("an LF without CR before it; ") + kConvertLineEnds);
                });
            ++line;
            lineStart = i + 1;
        }
        else if (byte == '\t')
        {
            findings.addError(
                [&] {
                    return errorAt(at(line, column),
                                   std::string("a tab; replace it with blanks (") + kAsciiOnly + ")");
                });
        }
        else if (byte >= 0x80)
        {
            std::uint32_t code = 0;
            const std::size_t length = utf8At(text, i, code);
            findings.addError([&]
                              { return errorAt(at(line, column), describeNonAscii(byte, length, code)); });
            if (length > 1)
                i += length - 1;
        }
        else if (byte < 0x20 || byte == 0x7F)
        {
            findings.addError(
                [&] {
                    return errorAt(at(line, column),
                                   "control byte " + hexByte(byte) + "; remove it (" + kAsciiOnly + ")");
                });
        }
    }
    if (lineStart != i)
        findings.push_back(
            errorAt(at(line, i - lineStart + 1), "the last line does not end in CR LF; end it with CR LF"));
}

void checkTitle(InputFile& file, Findings& findings)
{
    PieceReader text(file);
    // Past a UTF-8 mark the title is still read, so that its faults show in the same run.
    const std::uint64_t start = hasUtf8Mark(text) ? 3 : 0;
    for (std::uint64_t i = 0; i < kLicenseVersionIndex; ++i)
    {
        if (!text.has(start + i) || text[start + i] != static_cast<std::uint8_t>(kLicenseTitle[i]))
        {
            findings.push_back(errorAt(at(1, start + i + 1),
                                       std::string("the first line must begin \"") + kLicenseTitle +
                                           "\" and the version, as in \"" + kLicenseTitle + "1.2.5\""));
            return;
        }
    }
    const LineRest version = lineRestAt(text, start + kLicenseVersionIndex);
    const std::uint64_t versionColumn = start + kLicenseVersionIndex + 1;
    if (version.firstNonBlank == LineRest::kNone)
    {
        findings.push_back(
            errorAt(at(1, versionColumn), std::string("no version after \"") + kLicenseTitle + "\""));
        return;
    }
    if (!std::isdigit(static_cast<unsigned char>(version.head[0])))
    {
        const std::string begin =
            version.head[0] == ' ' ? "a blank" : "\"" + version.head.substr(0, 1) + "\"";
        findings.push_back(errorAt(at(1, versionColumn), "the version begins with " + begin +
                                                             "; it starts with a digit right after \"" +
                                                             kLicenseTitle + "\", as in \"" + kLicenseTitle +
                                                             "1.2.5\""));
    }
    if (version.lastNonBlank + 1 < version.length)
    {
        findings.push_back(errorAt(at(1, versionColumn + version.lastNonBlank + 1),
                                   "the version ends in a blank; remove the blanks at the line's end"));
    }
    if (version.length > kMaxVersionLength)
    {
        findings.push_back(errorAt(at(1, versionColumn + kMaxVersionLength),
                                   "the version is " + std::to_string(version.length) +
                                       " characters; the wizard shows at most " +
                                       std::to_string(kMaxVersionLength)));
    }
}

std::string versionOf(InputFile& file)
{
    PieceReader text(file);
    return lineRestAt(text, kLicenseVersionIndex).head;
}

}  // namespace inputs
