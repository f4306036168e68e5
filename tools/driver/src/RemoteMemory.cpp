#include "RemoteMemory.h"

namespace ui
{

RemoteMemory::RemoteMemory(DWORD processId, size_t size)
    : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
      size_(size)
{
    if (process_ != nullptr)
    {
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
}

RemoteMemory::~RemoteMemory()
{
    if (address_ != nullptr)
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr)
        CloseHandle(process_);
}

bool RemoteMemory::Write(size_t offset, const void* data, size_t size) const
{
    SIZE_T done = 0;
    return IsValid() && offset <= size_ && size <= size_ - offset &&
           WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

bool RemoteMemory::Read(size_t offset, void* data, size_t size) const
{
    SIZE_T done = 0;
    return IsValid() && offset <= size_ && size <= size_ - offset &&
           ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &done) &&
           done == size;
}

}  // namespace ui
