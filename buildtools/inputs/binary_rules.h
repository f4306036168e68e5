// The form of the binary inputs: the program a Windows executable, the guide a PDF
// document, the banner the bitmap the wizard's template shows at its own size.
#pragma once

#include "finding.h"
#include "input_file.h"

namespace inputs
{

// MZ and PE signatures, an executable image, not a DLL.
void checkProgram(InputFile& file, Findings& findings);
// "%PDF-" at the start.
void checkGuide(InputFile& file, Findings& findings);
// 561 x 150 pixels, 24 bits, uncompressed, bottom-up, a 40-byte header and no colour table;
// every field that departs is a finding of its own.
void checkBanner(InputFile& file, Findings& findings);

}  // namespace inputs
