// The temporary file being written, removed when the packer is interrupted (SIGINT, SIGTERM,
// SIGHUP: Ctrl-C, a kill, a closed terminal), which then ends as the signal would have ended it.
#pragma once

#include <string>

namespace szdd
{

// Creates the new file `path` for writing (as open() with O_CREAT | O_EXCL), which an
// interruption removes from then on; one file at a time. The descriptor, or -1 and errno.
int createRemovedOnInterrupt(const std::string& path);

// An interruption removes nothing any more: the file was committed or removed.
void keepOnInterrupt();

}  // namespace szdd
