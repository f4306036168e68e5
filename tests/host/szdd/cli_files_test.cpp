// What the szdd command does to the paths around it: it writes its output and nothing else,
// whatever the output path turns out to be, and whether the run succeeds or fails.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "compress_bytes.h"
#include "file_bytes.h"
#include "reference_expand.h"
#include "run_szdd.h"
#include "test_inputs.h"

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using szdd_test::CliResult;
using szdd_test::readBytes;
using szdd_test::runSzdd;
using szdd_test::writeBytes;

// Everything about a path that a run could change, its links not followed.
struct PathState
{
    mode_t mode;
    ino_t inode;
    dev_t device;  // of a device node
    Bytes contents;
    std::string linkTarget;

    bool operator==(const PathState& other) const
    {
        return mode == other.mode && inode == other.inode && device == other.device &&
               contents == other.contents && linkTarget == other.linkTarget;
    }
};

// Every path under `root`, with its state.
std::map<std::string, PathState> snapshot(const fs::path& root)
{
    std::map<std::string, PathState> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        struct stat status;
        EXPECT_EQ(lstat(entry.path().c_str(), &status), 0) << entry.path();
        PathState state{ status.st_mode, status.st_ino, status.st_rdev, {}, {} };
        if (S_ISREG(status.st_mode))
        {
            state.contents = readBytes(entry.path());
        }
        else if (S_ISLNK(status.st_mode))
        {
            state.linkTarget = fs::read_symlink(entry.path()).string();
        }
        paths[fs::relative(entry.path(), root).string()] = state;
    }
    return paths;
}

// A folder of files for one run, and the szdd command to run on them.
class FilesFixture : public testing::Test
{
public:
    fs::path files() const
    {
        return base_ / "files";
    }

    // A device node like the system's `node`, made in the test's own folder; where nodes cannot
    // be made (an ordinary user, also as root of a user namespace), a link to the system's own,
    // which the packer follows to the same device.
    void makeDevice(const fs::path& path, const char* node)
    {
        struct stat system;
        ASSERT_EQ(stat(node, &system), 0) << node << ": " << std::strerror(errno);
        if (mknod(path.c_str(), S_IFCHR | 0666, system.st_rdev) == 0)
            return;
        ASSERT_EQ(errno, EPERM) << "cannot make the device node " << path << ": " << std::strerror(errno);
        fs::create_symlink(node, path);
    }

    // A file system of 64 KiB of its own, mounted for the test.
    void mountSmallFileSystem(const fs::path& path)
    {
        fs::create_directory(path);
        ASSERT_EQ(mount("szdd-test", path.c_str(), "tmpfs", 0, "size=64k"), 0)
            << "cannot mount a 64 KiB tmpfs at " << path
            << " (the test runs as root): " << std::strerror(errno);
        mounts_.push_back(path);
    }

protected:
    void SetUp() override
    {
        base_ = fs::temp_directory_path() / ("szdd_files_" + std::to_string(getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "files");
        // A program's worth of bytes, and its SZDD file with one byte more in the header's
        // length than its body yields: it fails only once all of it is written.
        program_ = szdd_test::executableLike(200000, 41);
        writeBytes(files() / "program.exe", program_);
        Bytes failsLate = szdd_test::compressBytes(program_);
        ++failsLate[10];
        writeBytes(files() / "fails_late.ex_", failsLate);
    }

    void TearDown() override
    {
        for (const fs::path& mount : mounts_)
        {
            EXPECT_EQ(umount(mount.c_str()), 0) << mount << ": " << std::strerror(errno);
        }
        fs::remove_all(base_);
    }

    CliResult run(const std::vector<std::string>& args) const
    {
        return runSzdd(args, base_ / "stderr");
    }

    Bytes program_;

private:
    fs::path base_;
    std::vector<fs::path> mounts_;
};

// One output path, how it is set up, and what the run must come to.
struct OutputCase
{
    const char* name;
    const char* command;
    const char* input;  // in the files folder
    // Sets up the files folder and returns the output path, in it.
    std::function<fs::path(FilesFixture&, const fs::path& files)> prepare;
    int status;
    const char* problem;  // in the one line of complaint; none when the run succeeds
    bool blamesInput;     // the line names the input rather than the output
    bool replacesOutput;  // the one path that may change: the output, with the new file
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutputPathTest : public FilesFixture, public testing::WithParamInterface<OutputCase>
{
};

std::vector<OutputCase> outputCases()
{
    return {
        { "OutputIsTheInput", "compress", "program.exe",
          [](FilesFixture&, const fs::path& files) { return files / "program.exe"; }, 1, "is the input",
          false, false },
        { "HardLinkToTheInput", "compress", "program.exe",
          [](FilesFixture&, const fs::path& files)
          {
              fs::create_hard_link(files / "program.exe", files / "linked.exe");
              return files / "linked.exe";
          },
          1, "is the input", false, false },
        { "SymbolicLinkToTheInput", "compress", "program.exe",
          [](FilesFixture&, const fs::path& files)
          {
              fs::create_symlink("program.exe", files / "pointer.exe");
              return files / "pointer.exe";
          },
          1, "is the input", false, false },
        { "ExistingFileAndAFailingRun", "expand", "fails_late.ex_",
          [](FilesFixture&, const fs::path& files)
          {
              writeBytes(files / "existing.exe", szdd_test::bytesOf("the file that was there"));
              return files / "existing.exe";
          },
          1, "body expands to 200000 bytes but the header gives 200001", true, false },
        // Replaced as a whole, not rewritten: a second name of the old file keeps its bytes.
        { "ExistingFileAndASucceedingRun", "compress", "program.exe",
          [](FilesFixture&, const fs::path& files)
          {
              writeBytes(files / "existing.ex_", szdd_test::bytesOf("the file that was there"));
              fs::create_hard_link(files / "existing.ex_", files / "second_name.ex_");
              return files / "existing.ex_";
          },
          0, nullptr, false, true },
        { "DeviceThatTakesEverything", "compress", "program.exe",
          [](FilesFixture& fixture, const fs::path& files)
          {
              fixture.makeDevice(files / "null", "/dev/null");
              return files / "null";
          },
          0, nullptr, false, false },
        { "DeviceThatIsAlwaysFull", "compress", "program.exe",
          [](FilesFixture& fixture, const fs::path& files)
          {
              fixture.makeDevice(files / "full", "/dev/full");
              return files / "full";
          },
          1, "No space left on device", false, false },
        { "FullFileSystem", "compress", "program.exe",
          [](FilesFixture& fixture, const fs::path& files)
          {
              fixture.mountSmallFileSystem(files / "small");
              writeBytes(files / "small" / "existing.ex_", szdd_test::bytesOf("the file that was there"));
              return files / "small" / "existing.ex_";
          },
          1, "No space left on device", false, false },
        { "Directory", "compress", "program.exe",
          [](FilesFixture&, const fs::path& files)
          {
              fs::create_directory(files / "folder");
              writeBytes(files / "folder" / "inside.txt", szdd_test::bytesOf("inside"));
              return files / "folder";
          },
          1, "Is a directory", false, false },
        { "MissingFolder", "compress", "program.exe",
          [](FilesFixture&, const fs::path& files) { return files / "missing" / "program.ex_"; }, 1,
          "No such file or directory", false, false },
    };
}

TEST_P(OutputPathTest, ChangesNothingButTheOutput)
{
    const OutputCase& c = GetParam();
    const fs::path output = c.prepare(*this, files());
    ASSERT_FALSE(HasFatalFailure());
    const std::string outputName = fs::relative(output, files()).string();
    const auto before = snapshot(files());

    const CliResult result = run({ c.command, (files() / c.input).string(), output.string() });

    EXPECT_EQ(result.status, c.status) << result.errors;
    if (c.problem == nullptr)
    {
        EXPECT_EQ(result.errors, "");
    }
    else
    {
        EXPECT_NE(result.errors.find(c.problem), std::string::npos) << result.errors;
        const fs::path named = c.blamesInput ? files() / c.input : output;
        EXPECT_NE(result.errors.find(named.string()), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
    }
    auto after = snapshot(files());
    if (c.replacesOutput)
    {
        ASSERT_EQ(after.count(outputName), 1u);
        EXPECT_EQ(szdd_test::referenceExpand(after[outputName].contents), program_);
        after[outputName] = before.at(outputName);
    }
    // Every path as it was, the input included, and no other left behind.
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, state] : before)
    {
        EXPECT_TRUE(after.count(name) == 1 && after.at(name) == state) << name << " changed";
    }
    for (const auto& entry : after)
    {
        EXPECT_EQ(before.count(entry.first), 1u) << entry.first << " left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputPathTest, testing::ValuesIn(outputCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Pipes that the command reads or writes, fed or drained by threads of the test.
class PipeTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        // A feeding thread whose reader is gone is told so by its write failing.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // Runs `work` on a thread that uses the pipe at `path`.
    void startUsing(const std::function<void()>& work)
    {
        done_ = false;
        user_ = std::thread(
            [this, work]
            {
                work();
                done_ = true;
            });
    }

    // Waits for the thread; should the command have ended without opening its end of the
    // pipe, a thread blocked in opening its own is let through by opening and closing that
    // end (`flags`) here, and sees the pipe end.
    void finishUsing(const fs::path& path, int flags)
    {
        while (!done_)
        {
            const int end = open(path.c_str(), flags | O_NONBLOCK);
            if (end >= 0)
            {
                close(end);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        user_.join();
    }

private:
    std::thread user_;
    std::atomic<bool> done_{ false };
};

TEST_F(PipeTest, IsWrittenInPlace)
{
    const fs::path pipe = files() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    Bytes received;
    startUsing([&] { received = readBytes(pipe); });
    const CliResult result = run({ "compress", (files() / "program.exe").string(), pipe.string() });
    finishUsing(pipe, O_WRONLY);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(szdd_test::referenceExpand(received), program_);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// Read as it comes, in pieces, with no size known before: compressed, then expanded back.
TEST_F(PipeTest, IsReadAsItComes)
{
    const fs::path pipe = files() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    startUsing([&] { writeBytes(pipe, program_); });
    const CliResult compressed = run({ "compress", pipe.string(), (files() / "program.ex_").string() });
    finishUsing(pipe, O_RDONLY);
    EXPECT_EQ(compressed.status, 0) << compressed.errors;
    const Bytes file = readBytes(files() / "program.ex_");
    EXPECT_EQ(szdd_test::referenceExpand(file), program_);

    startUsing([&] { writeBytes(pipe, file); });
    const CliResult expanded = run({ "expand", pipe.string(), (files() / "expanded.exe").string() });
    finishUsing(pipe, O_RDONLY);
    EXPECT_EQ(expanded.status, 0) << expanded.errors;
    EXPECT_EQ(readBytes(files() / "expanded.exe"), program_);
}

}  // namespace
