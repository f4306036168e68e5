#include "DirectoryChain.h"

#include <cstring>

#include "PathText.h"
#include "shell/ShellServices.h"

void CreateDirectoryChain(LPCSTR path)
{
    char prefix[2 * MAX_PATH];
    // Character by character: the second byte of a double-byte character is no backslash.
    for (size_t i = 0; path[i] != '\0';)
    {
        const size_t next = NextCharacter(path, i);
        if (next >= sizeof prefix)
            break;
        if (path[i] == '\\')
        {
            prefix[i] = '\0';
            // An existing or uncreatable level is passed over: a missing folder shows
            // when a file cannot be created in it.
            CreateFolder(prefix);
        }
        memcpy(prefix + i, path + i, next - i);
        i = next;
    }
}
