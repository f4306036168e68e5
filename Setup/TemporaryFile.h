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

// A temporary carries a mark at every moment of its life, so that a later run tells what an
// interrupted one left from a user's file of such a name. While it is written, the read-only
// attribute, the one attribute every file system keeps (FAT and NTFS; under Wine the Unix
// permission bits, on a tmpfs too, where the attributes Wine keeps in extended attributes may be
// lost). Windows neither deletes nor replaces a read-only file, so before a temporary is moved
// or deleted it is given the second mark, a last-write time early in 1980 that no file written
// since has, and only then loses the first: one step each, so a kill between any two leaves a
// mark. A folder or a link is never a temporary.
const DWORD kTemporaryMark = FILE_ATTRIBUTE_READONLY;
bool CarriesTemporaryMark(const WIN32_FIND_DATAA& entry);
// Trades the read-only mark of the leftover at path for the time mark, so that it can go.
BOOL TradeMarksAt(LPCSTR path);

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
    // Closes the complete file and moves it over the final name, replacing the entry there
    // (never what a link there leads to), trying again while the file is locked for a moment;
    // the file then gets the time it was written. FALSE when any of it fails; the temporary
    // then goes.
    BOOL Commit();
    // The same for an empty file that frees the final name, which is deleted at once: it keeps
    // the time mark there, so that a kill before the deletion leaves a file the next run knows.
    BOOL CommitMarked();

private:
    BOOL MoveOver(bool restoreTime);
    BOOL TradeMarks();
    void Remove();

    CScopedHandle m_file;
    char m_path[MAX_PATH] = "";
    char m_finalPath[MAX_PATH] = "";
    FILETIME m_written = {};
    bool m_committed = false;
};
