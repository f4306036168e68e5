// The stand-in shell's call log: one line per call, appended to $FAKE_SHELL_LOG.
#pragma once

void FakeShellLog(const char* line);
