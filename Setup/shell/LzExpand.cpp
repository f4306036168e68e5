#include "LzExpand.h"

#include <lzexpand.h>

INT OpenExpandingSource(LPCSTR path)
{
    HFILE file = ::_lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return LZERROR_BADINHANDLE;
    INT source = ::LZInit(file);
    if (source < 0)
        ::_lclose(file);
    return source;
}

void CloseExpandingSource(INT source)
{
    ::LZClose(source);
}

HFILE CreateExpandedFile(LPCSTR path)
{
    return ::_lcreat(path, 0);
}

BOOL CloseExpandedFile(HFILE file)
{
    return ::_lclose(file) != HFILE_ERROR;
}

LONG CopyExpanded(INT source, HFILE destination)
{
    return ::LZCopy(source, destination);
}
