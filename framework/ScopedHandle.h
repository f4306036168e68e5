// CScopedHandle: owns one kernel handle and closes it when it goes out of scope.
#pragma once

#include <windows.h>

class CScopedHandle
{
public:
    CScopedHandle() = default;
    explicit CScopedHandle(HANDLE handle) : m_handle(handle)
    {
    }
    CScopedHandle(const CScopedHandle&) = delete;
    CScopedHandle& operator=(const CScopedHandle&) = delete;
    ~CScopedHandle()
    {
        Close();
    }

    // The calls that make handles disagree on the empty one: CreateFile gives
    // INVALID_HANDLE_VALUE, most others NULL. Either counts as none.
    bool IsValid() const
    {
        return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr;
    }
    HANDLE Get() const
    {
        return m_handle;
    }
    // Takes another handle, closing the one held.
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    // FALSE only when a handle was held and closing it failed; the handle is given up either way.
    BOOL Close()
    {
        if (!IsValid())
            return TRUE;
        const BOOL closed = ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
