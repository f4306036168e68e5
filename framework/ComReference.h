// CComReference: owns one reference to a COM interface and releases it when it goes out of
// scope. Several of them release in the reverse order of their declaration.
#pragma once

#include <windows.h>

template <class Interface>
class CComReference
{
public:
    CComReference() = default;
    CComReference(const CComReference&) = delete;
    CComReference& operator=(const CComReference&) = delete;
    ~CComReference()
    {
        if (m_interface != nullptr)
            m_interface->Release();
    }

    // Where a call that hands out a reference puts it; the owner must hold none yet.
    Interface** Receive()
    {
        return &m_interface;
    }
    // The same, for calls such as QueryInterface that take an untyped pointer.
    void** ReceiveAsVoid()
    {
        return reinterpret_cast<void**>(&m_interface);
    }

    Interface* operator->() const
    {
        return m_interface;
    }
    explicit operator bool() const
    {
        return m_interface != nullptr;
    }

private:
    Interface* m_interface = nullptr;
};
