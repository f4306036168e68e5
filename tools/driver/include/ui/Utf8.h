// The driver and the tests hold every text in UTF-8 and ask the system with the wide-character
// calls, so what they compare does not depend on the code page they run under. The installer's
// own routines, being ANSI, take their text in the code page.
#pragma once

#include <string>

namespace ui
{

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// The text in the ANSI code page; characters that it lacks become '?', as they do for an
// ANSI program.
std::string InCodePage(const std::string& utf8);
// A text of the ANSI code page in UTF-8.
std::string FromCodePage(const std::string& ansi);

}  // namespace ui
