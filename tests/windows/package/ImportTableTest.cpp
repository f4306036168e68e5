// Setup.exe as a PE file: the DLLs it imports, its security flags and its time stamp.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Files.h"
#include "PeImage.h"
#include "SetupModule.h"

namespace
{
class PortableExecutable
{
public:
    explicit PortableExecutable(std::string bytes) : bytes_(std::move(bytes))
    {
        valid_ =
            image_.Read(bytes_.data(), bytes_.size()) == pe::Fault::None && image_.Magic() == pe::kPe32Magic;
    }
    // The reader keeps a view of the bytes.
    PortableExecutable(const PortableExecutable&) = delete;
    PortableExecutable& operator=(const PortableExecutable&) = delete;

    bool Valid() const
    {
        return valid_ && Headers() != nullptr;
    }

    const IMAGE_NT_HEADERS32* Headers() const
    {
        return At<IMAGE_NT_HEADERS32>(image_.PeAt());
    }

    // The names of the DLLs in the import directory, in its order.
    std::vector<std::string> ImportedDlls() const
    {
        std::vector<std::string> names;
        ForEachImportedDll(
            [&](const IMAGE_IMPORT_DESCRIPTOR& entry)
            {
                const size_t name = FileOffset(entry.Name);
                if (name < bytes_.size())
                    names.push_back(TextAt(name));
            });
        return names;
    }

    // The functions imported by name, from every DLL.
    std::set<std::string> ImportedFunctions() const
    {
        std::set<std::string> names;
        ForEachImportedDll(
            [&](const IMAGE_IMPORT_DESCRIPTOR& entry)
            {
                const DWORD lookup =
                    entry.OriginalFirstThunk != 0 ? entry.OriginalFirstThunk : entry.FirstThunk;
                size_t thunk = FileOffset(lookup);
                for (const DWORD* item; (item = At<DWORD>(thunk)) != nullptr && *item != 0;
                     thunk += sizeof *item)
                {
                    if (*item & IMAGE_ORDINAL_FLAG32)
                        continue;
                    const size_t name = FileOffset(*item) + offsetof(IMAGE_IMPORT_BY_NAME, Name);
                    if (name >= bytes_.size())
                        break;
                    names.insert(TextAt(name));
                }
            });
        return names;
    }

private:
    // Calls visit with each entry of the import directory, up to its closing null entry.
    template <typename Visit>
    void ForEachImportedDll(Visit visit) const
    {
        size_t offset = FileOffset(image_.DirectoryOf(pe::kImportDirectory).address);
        for (const IMAGE_IMPORT_DESCRIPTOR* entry;
             (entry = At<IMAGE_IMPORT_DESCRIPTOR>(offset)) != nullptr && entry->Name != 0;
             offset += sizeof *entry)
            visit(*entry);
    }

    // The NUL-terminated text at a file offset within the file, cut at its end.
    std::string TextAt(size_t offset) const
    {
        return std::string(bytes_.c_str() + offset, strnlen(bytes_.c_str() + offset, bytes_.size() - offset));
    }

    template <typename T>
    const T* At(size_t offset) const
    {
        return offset <= bytes_.size() && sizeof(T) <= bytes_.size() - offset
                   ? reinterpret_cast<const T*>(bytes_.data() + offset)
                   : nullptr;
    }

    // Where an address of the loaded image lies in the file; past the end when nowhere.
    size_t FileOffset(DWORD rva) const
    {
        return image_.OffsetOf(rva).value_or(bytes_.size());
    }

    std::string bytes_;
    pe::Image image_;
    bool valid_ = false;
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

class PackageImports : public ::testing::Test
{
protected:
    PortableExecutable setup_{ ReadFileBytes(SetupExePath()) };
};

// The system's own DLLs only: nothing of the compiler's runtime, nor lz32.
TEST_F(PackageImports, AreOnlyDllsOfTheSystem)
{
    ASSERT_TRUE(setup_.Valid());
    const std::set<std::string> allowed = { "kernel32.dll", "user32.dll", "gdi32.dll",
                                            "shell32.dll",  "ole32.dll",  "msvcrt.dll" };

    const std::vector<std::string> dlls = setup_.ImportedDlls();

    std::set<std::string> imported;
    for (const std::string& dll : dlls)
    {
        imported.insert(Lower(dll));
        EXPECT_EQ(1u, allowed.count(Lower(dll))) << dll << " is not a DLL of the system";
    }
    EXPECT_EQ(1u, imported.count("kernel32.dll"));
    EXPECT_EQ(1u, imported.count("user32.dll"));
}

// The payloads are expanded by the installer's own code, not the platform's LZ library nor
// the old file calls that go with it.
TEST_F(PackageImports, LeaveOutTheLzLibrary)
{
    ASSERT_TRUE(setup_.Valid());
    const std::set<std::string> functions = setup_.ImportedFunctions();
    ASSERT_EQ(1u, functions.count("CreateFileA")) << "the import table was read";

    for (const char* name : { "LZInit", "LZCopy", "LZClose", "LZOpenFileA", "LZRead", "LZSeek", "_lopen",
                              "_lcreat", "_lclose", "_lread", "_lwrite" })
        EXPECT_EQ(0u, functions.count(name)) << name << " is imported";
}

TEST_F(PackageImports, ImageAsksForAddressRandomisationAndNoExecuteData)
{
    ASSERT_TRUE(setup_.Valid());
    const WORD flags = setup_.Headers()->OptionalHeader.DllCharacteristics;

    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
}

TEST_F(PackageImports, CarriesNoTimeStamp)
{
    ASSERT_TRUE(setup_.Valid());

    EXPECT_EQ(0u, setup_.Headers()->FileHeader.TimeDateStamp);
}
}
