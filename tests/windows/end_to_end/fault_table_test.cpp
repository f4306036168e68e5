// Faults met by an installation into a folder that holds a good earlier installation: a full
// disk, a payload cut short, a damaged installer (the fields its start-up check reads among the
// damage, at the values that mean something of their own), a run killed midway, what an
// interrupted run leaves, links planted at the names and at the shortcuts, a user's files named
// like temporaries. After each, every installed name
// holds the earlier file as it was or the complete new one, no temporary or partial file is left,
// a user's file is, nothing outside the destination and the shortcut folders changed, and the
// message tells what happened. fault-fixtures.sh runs the rows.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "BuildTree.h"
#include "Damage.h"
#include "PeImage.h"
#include "Scenario.h"
#include "ui/Find.h"
#include "ui/Wait.h"

namespace scenario
{
namespace
{

constexpr char kDestination[] = "C:\\e2e\\fault";
constexpr char kSmallDiskDestination[] = "F:\\fault";
constexpr char kSmallDisk[] = "F:\\";
constexpr char kOutside[] = "C:\\e2e\\outside\\";
constexpr char kDamagedCopy[] = "C:\\e2e\\copy\\Setup.exe";
constexpr char kRequests[] = "C:\\fault-requests\\";
constexpr DWORD kPage = 4096;
const Options kNoLaunch = { true, true, false };

enum class Fault
{
    FullDisk,
    CutShort,
    Damage,
    Kill,
    Link,
    ShortcutLink,
    UserFiles,
    Leftovers
};
enum class Result
{
    Success,
    Failure,
    Damaged
};
enum class Held
{
    Earlier,
    New
};

struct FaultRow
{
    const char* name;
    Fault fault;
    const char* at;  // the file that meets the full disk, the linked name, the damaged part, or
                     // the name whose leftovers are planted
    Result result;
    Held program, guide, readme;
    bool smallDisk = false;  // installs to the small disk (a tmpfs) however it has room
    // What an interrupted run left in the destination: its temporaries, which carry the mark
    // (the read-only attribute), and the compressed copies, which a run deletes again.
    std::vector<std::string> leftovers = {};
    // Files of a user's beside them that have a temporary's name but not the mark.
    std::vector<std::string> usersFiles = {};
};

const FaultRow kFaults[] = {
    { "FullDiskInTheProgramsCompressedCopy", Fault::FullDisk, "Orrinvale.ex_", Result::Failure, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "FullDiskInTheProgramsExpansion", Fault::FullDisk, "Orrinvale.exe", Result::Failure, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "FullDiskInTheGuidesExpansion", Fault::FullDisk, "Guide.pdf", Result::Failure, Held::New, Held::Earlier,
      Held::Earlier },
    { "FullDiskInTheReadme", Fault::FullDisk, "Readme.txt", Result::Failure, Held::New, Held::New,
      Held::Earlier },
    { "PayloadCutShort", Fault::CutShort, "", Result::Failure, Held::Earlier, Held::New, Held::New },
    { "DamagedProgramPayload", Fault::Damage, "program payload", Result::Damaged, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "DamagedGuidePayload", Fault::Damage, "guide payload", Result::Damaged, Held::Earlier, Held::Earlier,
      Held::Earlier },
    { "DamagedBanner", Fault::Damage, "banner", Result::Damaged, Held::Earlier, Held::Earlier,
      Held::Earlier },
    { "DamagedVersionBlock", Fault::Damage, "version block", Result::Damaged, Held::Earlier, Held::Earlier,
      Held::Earlier },
    { "DamagedChecksumField", Fault::Damage, "checksum field", Result::Damaged, Held::Earlier, Held::Earlier,
      Held::Earlier },
    { "KilledDuringTheProgramsExpansion", Fault::Kill, "Orrinvale.exe", Result::Success, Held::New, Held::New,
      Held::New },
    { "LinkAtOrrinvale_ex_", Fault::Link, "Orrinvale.ex_", Result::Success, Held::New, Held::New, Held::New },
    { "LinkAtOrrinvale_exe", Fault::Link, "Orrinvale.exe", Result::Success, Held::New, Held::New, Held::New },
    { "LinkAtGuide_pd_", Fault::Link, "Guide.pd_", Result::Success, Held::New, Held::New, Held::New },
    { "LinkAtGuide_pdf", Fault::Link, "Guide.pdf", Result::Success, Held::New, Held::New, Held::New },
    { "LinkAtReadme_txt", Fault::Link, "Readme.txt", Result::Success, Held::New, Held::New, Held::New },
    { "LinkAtTheDesktopShortcut", Fault::ShortcutLink, "desktop", Result::Success, Held::New, Held::New,
      Held::New },
    { "LinkAtTheProgramsMenuShortcut", Fault::ShortcutLink, "OrrinvaleRostermind.lnk", Result::Success,
      Held::New, Held::New, Held::New },
    { "LinkAtTheGuidesMenuShortcut", Fault::ShortcutLink, "OrrinvaleRostermind Guide.lnk", Result::Success,
      Held::New, Held::New, Held::New },
    { "LinkAtTheReadmesMenuShortcut", Fault::ShortcutLink, "Readme.lnk", Result::Success, Held::New,
      Held::New, Held::New },
    { "UserFilesNamedLikeTemporaries", Fault::UserFiles, "", Result::Success, Held::New, Held::New,
      Held::New },
    { "UserFilesNamedLikeTemporariesOnTheSmallDisk", Fault::UserFiles, "", Result::Success, Held::New,
      Held::New, Held::New, true },
    { "KilledDuringTheProgramsExpansionOnTheSmallDisk", Fault::Kill, "Orrinvale.exe", Result::Success,
      Held::New, Held::New, Held::New, true },
    // The first and last of each name's temporaries, and one between that a user made.
    { "LeftoversOfOrrinvale_exe",
      Fault::Leftovers,
      "Orrinvale.exe",
      Result::Success,
      Held::New,
      Held::New,
      Held::New,
      false,
      { "Orrinvale.~e0", "Orrinvale.~e9" },
      { "Orrinvale.~e5" } },
    { "LeftoversOfOrrinvale_ex_",
      Fault::Leftovers,
      "Orrinvale.ex_",
      Result::Success,
      Held::New,
      Held::New,
      Held::New,
      false,
      { "Orrinvale.ex_", "Orrinvale.~_0", "Orrinvale.~_9" },
      { "Orrinvale.~_5" } },
    { "LeftoversOfGuide_pdf",
      Fault::Leftovers,
      "Guide.pdf",
      Result::Success,
      Held::New,
      Held::New,
      Held::New,
      false,
      { "Guide.~f0", "Guide.~f9" },
      { "Guide.~f5" } },
    { "LeftoversOfGuide_pd_",
      Fault::Leftovers,
      "Guide.pd_",
      Result::Success,
      Held::New,
      Held::New,
      Held::New,
      false,
      { "Guide.pd_", "Guide.~_0", "Guide.~_9" },
      { "Guide.~_5" } },
    { "LeftoversOfReadme_txt",
      Fault::Leftovers,
      "Readme.txt",
      Result::Success,
      Held::New,
      Held::New,
      Held::New,
      false,
      { "Readme.~t0", "Readme.~t9" },
      { "Readme.~t5" } },
    // The values of the fields the start-up check reads that mean something of their own: a
    // CheckSum of 0 (none recorded) or all ones, a seal never written (zero, as the program is
    // linked) or whose length is all ones or past the file, a certificate entry naming no table.
    // Each but the CheckSum's own with the CheckSum made to hold again.
    { "ChecksumFieldZero", Fault::Damage, "checksum field zero", Result::Damaged, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "ChecksumFieldAllOnes", Fault::Damage, "checksum field all ones", Result::Damaged, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "SealNotWritten", Fault::Damage, "seal not written", Result::Damaged, Held::Earlier, Held::Earlier,
      Held::Earlier },
    { "SealLengthAllOnes", Fault::Damage, "seal length all ones", Result::Damaged, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "SealLengthPastTheFile", Fault::Damage, "seal length past the file", Result::Damaged, Held::Earlier,
      Held::Earlier, Held::Earlier },
    { "CertificateEntryOfNoTable", Fault::Damage, "certificate entry of no table", Result::Damaged,
      Held::Earlier, Held::Earlier, Held::Earlier },
};

// Files of a user's that fit the temporaries' names but carry no mark, the first temporary's
// name among them.
const char* const kUserFiles[] = { "Readme.~t3", "README.~T0", "Orrinvale.~e0", "Orrinvale.~e7", "Guide.~f5",
                                   "Guide.~f0",  "Guide.~_2",  "Guide.~_0",     "Orrinvale.~_0" };

// The shortcut a ShortcutLink row links: the desktop's, or one of the group's by name.
std::string ShortcutAt(const std::string& at)
{
    return at == "desktop" ? std::string(kDesktopLink) : GroupLink(at);
}

void PrintTo(const FaultRow& row, std::ostream* out)
{
    *out << row.name;
}

std::string TestInstaller(const std::string& name)
{
    return BuildPath("tests\\" + name);
}

std::string Installer(Fault fault)
{
    switch (fault)
    {
    case Fault::FullDisk:
        return TestInstaller("SetupLargeFiles.exe");
    case Fault::CutShort:
        return TestInstaller("SetupCutShort.exe");
    case Fault::Damage:
        return kDamagedCopy;
    case Fault::Kill:
        return TestInstaller("SetupLarge.exe");
    case Fault::Link:
    case Fault::ShortcutLink:
    case Fault::UserFiles:
    case Fault::Leftovers:
        break;
    }
    return SetupExe();
}

// The product file that the faulty run's installer carries under `name`.
std::string NewInput(Fault fault, const std::string& name)
{
    if (name == "Orrinvale.exe")
        return fault == Fault::Kill ? LARGE_PROGRAM_FILE : PRODUCT_PROGRAM_FILE;
    if (name == "Guide.pdf")
        return fault == Fault::FullDisk ? LARGE_GUIDE_FILE : PRODUCT_GUIDE_FILE;
    return fault == Fault::FullDisk ? LARGE_README_FILE : PRODUCT_README_FILE;
}

std::string Bytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadBytes(path, bytes)) << path;
    return bytes;
}

DWORD Pages(const std::string& path)
{
    return static_cast<DWORD>((Bytes(path).size() + kPage - 1) / kPage * kPage);
}

// Every file and folder below `root` with its bytes, but for the destination under it.
std::map<std::string, std::string> Snapshot(const std::string& root, const std::string& destination)
{
    std::map<std::string, std::string> content;
    for (const std::string& relative : TreeUnder(root))
    {
        const std::string path = AsFolder(root) + relative;
        if (path.rfind(destination, 0) == 0)
            continue;
        std::string bytes;
        content[relative] =
            DirectoryExists(path) ? "<folder>" : (ReadBytes(path, bytes) ? bytes : "<unreadable>");
    }
    return content;
}

// The free space of the small disk the full-disk rows install to, for the file `at` to meet
// it: the files before it fit whole, and that file fits by half. A file takes whole pages there.
DWORD RoomFor(const std::string& at)
{
    const DWORD program = Pages(PROGRAM_PAYLOAD_FILE) + Pages(PRODUCT_PROGRAM_FILE);
    const DWORD guide = Pages(LARGE_GUIDE_PAYLOAD) + Pages(LARGE_GUIDE_FILE);
    if (at == "Orrinvale.ex_")
        return Pages(PROGRAM_PAYLOAD_FILE) / 2 / kPage * kPage;
    if (at == "Orrinvale.exe")
        return Pages(PROGRAM_PAYLOAD_FILE) + Pages(PRODUCT_PROGRAM_FILE) / 2 / kPage * kPage;
    if (at == "Guide.pdf")
        return std::max(program, Pages(LARGE_GUIDE_PAYLOAD) + Pages(LARGE_GUIDE_FILE) / 2 / kPage * kPage);
    return std::max(program, guide) + Pages(LARGE_README_FILE) / 4 / kPage * kPage;
}

::testing::AssertionResult FillSmallDiskLeaving(DWORD room)
{
    ULARGE_INTEGER free;
    if (!GetDiskFreeSpaceExA(kSmallDisk, &free, nullptr, nullptr))
    {
        return ::testing::AssertionFailure() << "the small disk F: is not there";
    }
    if (free.QuadPart <= room)
        return ::testing::AssertionFailure() << "the small disk is too small";
    const std::string filler(static_cast<size_t>(free.QuadPart - room), '\0');
    if (!WriteBytes(std::string(kSmallDisk) + "filler", filler))
    {
        return ::testing::AssertionFailure() << "the filler could not be written";
    }
    if (!GetDiskFreeSpaceExA(kSmallDisk, &free, nullptr, nullptr) || free.QuadPart != room)
    {
        return ::testing::AssertionFailure()
               << "the small disk has " << free.QuadPart << " bytes free, not " << room;
    }
    return ::testing::AssertionSuccess();
}

// Has fault-fixtures.sh put a link at `link` that leads to `target`.
::testing::AssertionResult PlantLink(const std::string& link, const std::string& target)
{
    const std::string request = std::string(kRequests) + "link";
    if (!WriteBytes(request + ".request", link + " " + target + "\n"))
    {
        return ::testing::AssertionFailure() << "no link can be asked for";
    }
    if (!ui::WaitUntil([&] { return Exists(request + ".done"); }))
    {
        return ::testing::AssertionFailure() << "the link was not made";
    }
    RemoveTree(request + ".done");
    return ::testing::AssertionSuccess();
}

size_t Find(const std::string& haystack, const std::string& needle)
{
    const size_t at = haystack.find(needle);
    EXPECT_NE(at, std::string::npos) << "the part to damage is not in the installer";
    return at == std::string::npos ? 0 : at;
}

std::string Utf16(const std::string& text)
{
    std::string wide;
    for (char c : text)
        wide += std::string{ c, '\0' };
    return wide;
}

void Store32(std::string& bytes, size_t at, DWORD value)
{
    memcpy(&bytes[at], &value, sizeof value);
}

// Where the installer's headers keep the two fields the start-up check reads; a failure, and
// the file's first bytes, where they cannot be read.
struct CheckedFields
{
    size_t checksum = 0;
    size_t certificateEntry = 0;
};

CheckedFields CheckedFieldsOf(const std::string& setup)
{
    pe::Image image;
    const pe::Fault fault = image.Read(setup.data(), setup.size());
    const std::optional<uint32_t> certificate = image.DirectoryEntryAt(pe::kCertificateDirectory);
    if (fault != pe::Fault::None || !certificate)
    {
        ADD_FAILURE() << "the installer's headers: " << pe::Describe(fault);
        return {};
    }
    return { image.ChecksumAt(), *certificate };
}

// Where in the installer one bit of `part` is flipped.
size_t DamageOffset(const std::string& setup, const std::string& part)
{
    if (part == "program payload" || part == "guide payload")
    {
        const std::string payload =
            Bytes(part == "program payload" ? PROGRAM_PAYLOAD_FILE : GUIDE_PAYLOAD_FILE);
        return Find(setup, payload) + payload.size() / 2;
    }
    if (part == "banner")
    {
        const std::string banner = Bytes(BANNER_FILE);
        return Find(setup, banner.substr(banner.size() / 2, 64));
    }
    if (part == "version block")
        return Find(setup, Utf16("OrrinvaleRostermind Setup Application")) + 8;
    return CheckedFieldsOf(setup).checksum;
}

// Sets one field the start-up check reads to a value of its own; every field but the
// CheckSum is set with the CheckSum made to hold again, so that the value alone is at fault.
// False when `part` is none of these fields.
bool SetCheckedField(std::string& setup, const std::string& part)
{
    const CheckedFields fields = CheckedFieldsOf(setup);
    const size_t checksum = fields.checksum;
    const size_t seal = Find(setup, std::string("ImgSeal1", 8)) + 8;
    const size_t certificateEntry = fields.certificateEntry;
    if (part == "checksum field zero")
    {
        Store32(setup, checksum, 0);
        return true;
    }
    if (part == "checksum field all ones")
    {
        Store32(setup, checksum, 0xFFFFFFFF);
        return true;
    }
    if (part == "seal not written")
    {
        Store32(setup, seal, 0);
        Store32(setup, seal + 4, 0);
    }
    else if (part == "seal length all ones")
    {
        Store32(setup, seal, 0xFFFFFFFF);
    }
    else if (part == "seal length past the file")
    {
        Store32(setup, seal, static_cast<DWORD>(setup.size() + 1));
    }
    else if (part == "certificate entry of no table")
    {
        Store32(setup, certificateEntry, 0);
        Store32(setup, certificateEntry + 4, 8);
    }
    else
    {
        return false;
    }
    Store32(setup, checksum, damage::ChecksumOf(setup));
    return true;
}

::testing::AssertionResult HoldsFile(const std::string& path, const std::string& expectedFile)
{
    std::string installed;
    if (!ReadBytes(path, installed))
        return ::testing::AssertionFailure() << path << " cannot be read";
    if (installed != Bytes(expectedFile))
    {
        return ::testing::AssertionFailure()
               << path << " holds " << installed.size() << " bytes that differ from " << expectedFile;
    }
    return ::testing::AssertionSuccess();
}

// A damaged installer says so in a box over its wizard, which ends with it, with status 0.
void ExpectDamageReported(const std::string& installer)
{
    ui::App setup;
    ASSERT_TRUE(setup.Start("\"" + installer + "\""));
    const std::optional<ui::MessageBoxInfo> message = ui::WaitForProcessMessageBox(setup.ProcessId());
    ASSERT_TRUE(message) << "no message appeared";
    EXPECT_EQ(message->text, kDamagedText);
    EXPECT_EQ(message->caption, kCaption);
    EXPECT_EQ(message->icon, ui::MessageBoxIcon::Error);
    EXPECT_EQ(message->buttons, std::vector<int>{ IDOK });
    ui::WindowQuery wizard;
    wizard.processId = setup.ProcessId();
    wizard.accept = [](const ui::Window& window)
    {
        for (const ui::Window& child : window.Children())
        {
            if (child.ClassName() == "Edit")
                return true;
        }
        return false;
    };
    const ui::Window shown = ui::FindVisibleWindow(wizard);
    EXPECT_TRUE(shown) << "no wizard behind the message";
    EXPECT_EQ(message->window.Owner().Handle(), shown.Handle()) << "the message is not the wizard's";
    ASSERT_TRUE(message->Answer(IDOK));
    EXPECT_EQ(setup.WaitForExit(ui::kDefaultTimeoutMs), std::optional<DWORD>(0));
}

// Kills the installer once the program's expansion has begun: the moment its temporary appears.
// True when the kill came before the expansion ended; the run may have gone on past it on a
// busy machine, to a whole temporary not yet moved in, or past the move.
bool KillDuringTheExpansion(const std::string& installer, const std::string& folder)
{
    SetupSession setup(installer);
    EXPECT_TRUE(setup.Start() && setup.AgreeAndGoOn() && setup.SetDestination(folder) &&
                setup.SetOptions(kNoLaunch) && setup.ClickInstall())
        << setup.Failure();
    const std::string temporary = folder + "Orrinvale.~e0";
    WaitUntilExists(temporary, kInstallTimeoutMs);
    setup.Kill();
    std::string partial;
    if (!ReadBytes(temporary, partial) || partial.size() >= Bytes(LARGE_PROGRAM_FILE).size())
        return false;
    EXPECT_TRUE(HoldsInput(folder, "Orrinvale.exe")) << "the killed run touched the installed program";
    EXPECT_TRUE(HoldsInput(folder, "Guide.pdf"));
    EXPECT_TRUE(HoldsInput(folder, "Readme.txt"));
    return true;
}

// Kills the run during the expansion, with the earlier installation made again after a kill
// that came too late.
void KillDuringTheExpansionOnce(const std::string& installer, const std::string& destination)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (KillDuringTheExpansion(installer, AsFolder(destination)))
            return;
        ASSERT_TRUE(Reported(InstallOrFail(destination, kNoLaunch), true))
            << "the earlier installation again";
        WaitForOpenedDocuments(1);
        ASSERT_TRUE(RemoveTree(kRecorderLog));
    }
    FAIL() << "no kill came during the expansion";
}

class FaultAfterAGoodInstallation : public InstallationScenario,
                                    public ::testing::WithParamInterface<FaultRow>
{
};

TEST_P(FaultAfterAGoodInstallation, LeavesEachFileWholeAndTellsWhatHappened)
{
    ASSERT_NE(std::getenv("FAULT_FIXTURES"), nullptr) << "fault-fixtures.sh runs this table";
    const FaultRow& row = GetParam();
    const bool onSmallDisk = row.fault == Fault::FullDisk || row.smallDisk;
    const std::string destination = onSmallDisk ? kSmallDiskDestination : kDestination;
    const std::string folder = AsFolder(destination);
    if (onSmallDisk)
    {
        RemoveTree(destination);
        RemoveTree(std::string(kSmallDisk) + "filler");
    }

    ASSERT_TRUE(Reported(InstallOrFail(destination, kNoLaunch), true)) << "the good installation";
    ASSERT_EQ(WaitForOpenedDocuments(1).size(), 1u);
    ASSERT_TRUE(RemoveTree(kRecorderLog));
    ASSERT_TRUE(CreateFolders(kOutside));

    switch (row.fault)
    {
    case Fault::FullDisk:
        ASSERT_TRUE(FillSmallDiskLeaving(RoomFor(row.at)));
        break;
    case Fault::Link:
        ASSERT_TRUE(WriteBytes(kOutside + std::string(row.at), std::string("outside file ") + row.at));
        ASSERT_TRUE(PlantLink(folder + row.at, kOutside + std::string(row.at)));
        break;
    case Fault::ShortcutLink:
        ASSERT_TRUE(
            WriteBytes(kOutside + std::string("shortcut"), "outside file, a shortcut's link leads here"));
        ASSERT_TRUE(PlantLink(ShortcutAt(row.at), kOutside + std::string("shortcut")));
        break;
    case Fault::UserFiles:
        for (const char* name : kUserFiles)
        {
            ASSERT_TRUE(WriteBytes(folder + name, std::string("a user's ") + name)) << name;
        }
        break;
    case Fault::Damage:
    {
        std::string setup = Bytes(SetupExe());
        if (!SetCheckedField(setup, row.at))
            setup[DamageOffset(setup, row.at)] ^= 0x10;
        ASSERT_TRUE(CreateFolders("C:\\e2e\\copy"));
        ASSERT_TRUE(WriteBytes(kDamagedCopy, setup));
        break;
    }
    case Fault::Leftovers:
        for (const std::string& name : row.leftovers)
        {
            ASSERT_TRUE(WriteBytes(folder + name, "left by an interrupted run")) << name;
            // A compressed copy is complete before it is expanded: only the temporaries carry the mark.
            if (name.find('~') != std::string::npos)
            {
                ASSERT_TRUE(SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_READONLY)) << name;
            }
        }
        for (const std::string& name : row.usersFiles)
        {
            ASSERT_TRUE(WriteBytes(folder + name, std::string("a user's ") + name)) << name;
        }
        break;
    case Fault::CutShort:
    case Fault::Kill:
        break;
    }
    const auto outside = Snapshot(kScenarioRoot, destination);
    const auto smallDisk = Snapshot(kSmallDisk, destination);

    switch (row.result)
    {
    case Result::Damaged:
        ExpectDamageReported(Installer(row.fault));
        break;
    case Result::Success:
        if (row.fault == Fault::Kill)
            KillDuringTheExpansionOnce(Installer(row.fault), destination);
        [[fallthrough]];
    case Result::Failure:
    {
        const Outcome outcome = Install(Installer(row.fault), destination, kNoLaunch);
        EXPECT_TRUE(Reported(outcome, row.result == Result::Success));
    }
    break;
    }

    std::set<std::string> names = { "Orrinvale.exe", "Guide.pdf", "Readme.txt" };
    std::vector<std::string> usersFiles = row.usersFiles;
    if (row.fault == Fault::UserFiles)
        usersFiles.assign(std::begin(kUserFiles), std::end(kUserFiles));
    names.insert(usersFiles.begin(), usersFiles.end());
    for (const std::string& name : usersFiles)
    {
        EXPECT_EQ(Bytes(folder + name), "a user's " + name) << "the user's " << name;
    }
    // A marked leftover that stayed would keep the next test from cleaning the machine.
    for (const std::string& name : row.leftovers)
        SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(NamesIn(folder), names)
        << "a temporary, partial or compressed file is left, or a user's file went";
    const std::pair<const char*, Held> held[] = { { "Orrinvale.exe", row.program },
                                                  { "Guide.pdf", row.guide },
                                                  { "Readme.txt", row.readme } };
    for (const auto& [name, state] : held)
    {
        if (state == Held::Earlier)
        {
            EXPECT_TRUE(HoldsInput(folder, name)) << "the earlier " << name;
        }
        else
        {
            EXPECT_TRUE(HoldsFile(folder + name, NewInput(row.fault, name))) << "the new " << name;
        }
    }
    EXPECT_EQ(Snapshot(kScenarioRoot, destination), outside) << "something outside the destination changed";
    EXPECT_EQ(Snapshot(kSmallDisk, destination), smallDisk) << "something else on the small disk changed";
    EXPECT_TRUE(ShortcutIs(kDesktopLink, ProgramShortcut(folder)));
    EXPECT_EQ(
        NamesIn(kGroupFolder),
        (std::set<std::string>{ "OrrinvaleRostermind.lnk", "OrrinvaleRostermind Guide.lnk", "Readme.lnk" }));
    if (row.result == Result::Success)
    {
        EXPECT_TRUE(ShortcutIs(GroupLink("OrrinvaleRostermind.lnk"), ProgramShortcut(folder)));
        EXPECT_TRUE(ShortcutIs(GroupLink("OrrinvaleRostermind Guide.lnk"), GuideShortcut(folder)));
        EXPECT_TRUE(ShortcutIs(GroupLink("Readme.lnk"), ReadmeShortcut(folder)));
        const std::vector<ui::RecordedOpen> opened = WaitForOpenedDocuments(1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].argument, folder + "Readme.txt");
    }
    else
    {
        EXPECT_TRUE(OpenedDocuments().empty());
    }
    if (onSmallDisk)
    {
        EXPECT_TRUE(RemoveTree(destination));
        EXPECT_TRUE(RemoveTree(std::string(kSmallDisk) + "filler"));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultAfterAGoodInstallation, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
