// Copies of this build's Setup.exe for the start-up check's scenarios: written intact or damaged
// at paths the ANSI calls cannot name, started, and what they showed.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Damage.h"

namespace scenario
{

// What an installation writes to: the proposed destination's parent, the desktops and the
// Programs folders, each with everything below it.
using Places = std::map<std::string, std::set<std::string>>;
Places WhereTheInstallerWrites();

bool CreateFolderW(const std::wstring& path);
bool WriteBytesW(const std::wstring& path, const std::string& bytes);
// Removes a folder with everything in it; `folder` may be in the form that lifts MAX_PATH.
void RemoveFolderW(const std::wstring& folder);

// Writes Setup.exe at `path`, as it is or damaged in one way of `kind`; the message says where.
::testing::AssertionResult WriteCopy(const std::wstring& path);
::testing::AssertionResult WriteDamagedCopy(const std::wstring& path, damage::Kind kind);

// The copy running as `process` shows its wizard and no message.
void ExpectWizard(HANDLE process, DWORD processId);
// The copy running as `process` shows the damage message over its wizard, ends with status 0 once
// it is answered (no other message follows), and has written nothing where an installation would
// since `before`.
void ExpectDamageReported(HANDLE process, DWORD processId, const Places& before);

}  // namespace scenario
