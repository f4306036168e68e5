// The disk fills up while one file is written. The full disk is a file of the destination that
// leads to a device which accepts no byte; disk-full.sh puts it there before the scenario runs.
#include <cstdlib>

#include "Scenario.h"

namespace scenario {
namespace {

constexpr char kDestination[] = "C:\\fulldisk";
// An installer that takes a short write for a whole one expands the device's endless zeros and
// fills the real disk until it is ended: it is given no longer than a working one needs.
constexpr DWORD kResultTimeoutMs = 15000;

struct FullDiskWrite {
  const char* name;
  const char* fullFile;  // the file whose writing meets the full disk
  std::set<std::string> installed;
  std::set<std::string> leftAlone;  // the entries the installer does not remove
  bool desktopLink;
  std::set<std::string> groupLinks;
};

const FullDiskWrite kFullDiskWrites[] = {
    {"ProgramExpansion", "Orrinvale.exe", {"Guide.pdf", "Readme.txt"}, {"Orrinvale.exe"}, false,
     {"OrrinvaleRostermind Guide.lnk", "Readme.lnk"}},
    // Wine cannot delete a link to a device, so the compressed copy's entry stays here; on a real
    // full disk the partial copy is a file like any other.
    {"CompressedGuide", "Guide.pd_", {"Orrinvale.exe", "Readme.txt"}, {"Guide.pd_"}, true,
     {"OrrinvaleRostermind.lnk", "Readme.lnk"}},
    {"Readme", "Readme.txt", {"Orrinvale.exe", "Guide.pdf"}, {"Readme.txt"}, true,
     {"OrrinvaleRostermind.lnk", "OrrinvaleRostermind Guide.lnk"}},
};

void PrintTo(const FullDiskWrite& row, std::ostream* out) { *out << row.name; }

class FullDiskInstall : public InstallationScenario,
                        public ::testing::WithParamInterface<FullDiskWrite> {};

TEST_P(FullDiskInstall, TheItemFailsAndTheOthersAreInstalled) {
  const FullDiskWrite& row = GetParam();
  const std::string folder = AsFolder(kDestination);
  if (std::getenv("FULL_DISK_FILE") == nullptr) {
    GTEST_SKIP() << "the full disk is prepared by disk-full.sh, which runs this scenario";
  }
  ASSERT_EQ(std::string(std::getenv("FULL_DISK_FILE")), row.fullFile);

  EXPECT_TRUE(Reported(InstallOrFail(kDestination, {}, kResultTimeoutMs), false));
  ExpectPartialInstallation(folder, row.installed, row.leftAlone, row.desktopLink, row.groupLinks);
}

INSTANTIATE_TEST_SUITE_P(Writing, FullDiskInstall, ::testing::ValuesIn(kFullDiskWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
