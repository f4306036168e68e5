// A shell link object that records what is set on it and can fail on demand.
#pragma once

#include <windows.h>
#include <shlobj.h>

IShellLinkA* NewFakeShellLink(bool failQuery, bool failSave);
