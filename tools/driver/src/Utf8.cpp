#include "ui/Utf8.h"

#include <windows.h>

namespace ui
{

namespace
{

std::wstring ToWide(UINT codePage, const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string FromWide(UINT codePage, const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                           0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length,
                            nullptr, nullptr);
    return text;
}

}  // namespace

std::wstring Wide(const std::string& utf8)
{
    return ToWide(CP_UTF8, utf8);
}

std::string Utf8(const std::wstring& wide)
{
    return FromWide(CP_UTF8, wide);
}

std::string InCodePage(const std::string& utf8)
{
    return FromWide(CP_ACP, Wide(utf8));
}

std::string FromCodePage(const std::string& ansi)
{
    return Utf8(ToWide(CP_ACP, ansi));
}

}  // namespace ui
