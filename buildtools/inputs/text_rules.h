// The form of the license and readme texts: printable ASCII, CR LF after every line, no
// byte-order mark; the license opens with the product's title and version. Each text is read
// in pieces, so that a text of any size is checked in the same small memory.
#pragma once

#include <string>

#include "finding.h"
#include "input_file.h"

namespace inputs
{

// Every fault of a text, by position, each with what to do about it.
void checkText(InputFile& text, Findings& findings);

// Every fault of the license's first line (read past a UTF-8 byte-order mark): the title, then
// a version that starts with a digit right after the "V", has no blank at its end and fits
// the wizard's label text.
void checkTitle(InputFile& text, Findings& findings);

// Whether a text opens with a UTF-16 byte-order mark: then nothing in it reads as ASCII.
bool hasUtf16Mark(InputFile& text);

// What follows the title on the license's first line, up to the line's end (at most as long
// as the wizard shows, and one character more).
std::string versionOf(InputFile& text);

}  // namespace inputs
