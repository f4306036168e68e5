// The product's names, as they appear in captions, messages, files and shortcuts.
#pragma once

#define PRODUCT_DISPLAY_NAME "OrrinvaleRostermind"
#define PRODUCT_SHORT_NAME "Orrinvale"
#define SETUP_CAPTION PRODUCT_DISPLAY_NAME " Setup"

// The files an installation leaves in the destination folder, and the resource type of the
// package's compressed payloads.
#define PROGRAM_FILE_NAME PRODUCT_SHORT_NAME ".exe"
#define GUIDE_FILE_NAME "Guide.pdf"
#define README_FILE_NAME "Readme.txt"
#define PAYLOAD_RESOURCE_TYPE "ORRINVALE"
