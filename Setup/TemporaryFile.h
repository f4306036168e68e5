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

// A temporary carries a mark until it is complete, so that a later run tells what an
// interrupted one left from a user's file of such a name: the read-only attribute, the one
// attribute every file system keeps (FAT and NTFS; under Wine the Unix permission bits, on a
// tmpfs too, where the attributes Wine keeps in extended attributes may be lost). A folder or
// a link is never a temporary.
const DWORD kTemporaryMark = FILE_ATTRIBUTE_READONLY;
bool CarriesTemporaryMark(DWORD attributes);
// Sets or clears the mark on the file at path, leaving its other attributes as they are.
BOOL SetTemporaryMark(LPCSTR path, bool marked);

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

    // Creates a new temporary of finalPath, marked and open for writing; FALSE when none of
    // its names could be created.
    BOOL Create(LPCSTR finalPath);
    HANDLE Handle() const
    {
        return m_file.Get();
    }
    // Clears the mark of the complete file, closes it and moves it over the final name,
    // replacing the entry there (never what a link there leads to), trying again while the
    // file is locked for a moment. FALSE when any of it fails; the temporary then goes.
    BOOL Commit();

private:
    void Remove();

    CScopedHandle m_file;
    char m_path[MAX_PATH] = "";
    char m_finalPath[MAX_PATH] = "";
    bool m_committed = false;
};
