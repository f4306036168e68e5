// The product's names, as they appear in captions, messages, files and shortcuts.
#pragma once

#define PRODUCT_DISPLAY_NAME "OrrinvaleRostermind"
#define PRODUCT_SHORT_NAME "Orrinvale"
#define SETUP_CAPTION PRODUCT_DISPLAY_NAME " Setup"
