// A block of memory in another process, for messages whose parameters point to memory that the
// system does not copy across processes (tree-view and folder-picker messages).
#pragma once

#include <windows.h>

#include <cstddef>

namespace ui
{

class RemoteMemory
{
public:
    RemoteMemory(DWORD processId, size_t size);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    bool IsValid() const
    {
        return address_ != nullptr;
    }
    void* Address() const
    {
        return address_;
    }
    // Copies `size` bytes between here and the block at `offset`; false when out of bounds.
    bool Write(size_t offset, const void* data, size_t size) const;
    bool Read(size_t offset, void* data, size_t size) const;

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_ = 0;
};

}  // namespace ui
