// Handmade payloads carried by the test program beside the package's own: the nine
// bytes "Orrinvale" in SZDD form, with a true header length and two false ones, cut
// inside a back-reference, and not compressed at all.
#pragma once

#define IDR_SAMPLE_PAYLOAD 201
#define IDR_SAMPLE_LENGTH_TOO_LONG 202
#define IDR_SAMPLE_LENGTH_TOO_SHORT 203
#define IDR_SAMPLE_CUT_IN_A_REFERENCE 204
#define IDR_SAMPLE_NOT_COMPRESSED 205
// Eighteen bytes of plain text whose bytes 10 to 13 read 18, as a header's length would.
#define IDR_SAMPLE_NOT_SZDD 206

#define SAMPLE_CONTENT "Orrinvale"
