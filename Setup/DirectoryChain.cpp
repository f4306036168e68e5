#include "DirectoryChain.h"

#include "shell/ShellServices.h"

void CreateDirectoryChain(LPCSTR path)
{
    char prefix[2 * MAX_PATH];
    for (size_t i = 0; path[i] != '\0' && i < sizeof prefix - 1; ++i)
    {
        if (path[i] == '\\')
        {
            prefix[i] = '\0';
            // An existing or uncreatable level is passed over: a missing folder shows
            // when a file cannot be created in it.
            CreateFolder(prefix);
        }
        prefix[i] = path[i];
    }
}
