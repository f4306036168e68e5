// Files that take their final name only once complete: each is written under a
// temporary name beside the final one, created new, and then moved over it in one step.
// An entry already at a final name (a file, a folder, a link) is never opened for
// writing: it is replaced as a whole or left as it was.
#pragma once

#include <windows.h>

#include "ScopedHandle.h"

// The temporaries of a name: its last three characters replaced by '~', the name's
// last character and one digit ("Orrinvale.exe" gives "Orrinvale.~e0" to
// "Orrinvale.~e9"), as long as the name itself; a temporary's own are its siblings.
const int kTemporariesPerName = 10;
BOOL TemporaryName(LPCSTR finalPath, int number, char (&temporaryPath)[MAX_PATH]);

// One file being written: the owner of its temporary from creation until the temporary
// has taken the final name, or has been removed when it never does.
class CTemporaryFile
{
public:
    CTemporaryFile() = default;
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;
    // Removes the temporary unless it was committed.
    ~CTemporaryFile();

    // Creates a new temporary of finalPath, open for writing; FALSE when none of its names
    // could be created.
    BOOL Create(LPCSTR finalPath);
    HANDLE Handle() const
    {
        return m_file.Get();
    }
    // Closes the complete file and moves it over the final name, replacing the entry there
    // (never what a link there leads to). FALSE when either fails; the temporary then goes.
    BOOL Commit();

private:
    void Remove();

    CScopedHandle m_file;
    char m_path[MAX_PATH] = "";
    char m_finalPath[MAX_PATH] = "";
    bool m_committed = false;
};
