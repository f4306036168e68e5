// The framework layer: the few MFC classes the installer is written against.
#pragma once

#include "Wnd.h"
#include "Controls.h"
#include "Gdi.h"
#include "Dialog.h"
#include "WinApp.h"
