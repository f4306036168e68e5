// The szdd command interrupted while it writes (Ctrl-C, a kill, a closed terminal): it ends as
// the signal ends a program, and leaves neither its output nor the temporary beside it.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "compress_bytes.h"

namespace
{

namespace fs = std::filesystem;

struct InterruptCase
{
    const char* name;
    const char* command;
    int signal;
};

void PrintTo(const InterruptCase& c, std::ostream* out)
{
    *out << c.name;
}

class InterruptTest : public testing::TestWithParam<InterruptCase>
{
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("szdd_interrupt_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        input_ = folder_ / "input";
        ASSERT_EQ(mkfifo(input_.c_str(), 0600), 0) << std::strerror(errno);
    }

    void TearDown() override
    {
        if (child_ > 0)
        {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (feed_ >= 0)
        {
            close(feed_);
        }
        fs::remove_all(folder_);
    }

    // Starts szdd COMMAND input output, with the interruptions as a terminal leaves them (a
    // background job of a shell would inherit SIGINT ignored), and opens the pipe it reads.
    void start(const char* command)
    {
        child_ = fork();
        ASSERT_GE(child_, 0) << std::strerror(errno);
        if (child_ == 0)
        {
            for (const int signal : { SIGINT, SIGTERM, SIGHUP })
            {
                std::signal(signal, SIG_DFL);
            }
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            const std::string in = input_.string(), out = (folder_ / "output").string();
            execl(SZDD_CLI, SZDD_CLI, command, in.c_str(), out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        feed_ = open(input_.c_str(), O_WRONLY);
        ASSERT_GE(feed_, 0) << std::strerror(errno);
    }

    void feed(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(write(feed_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()))
            << std::strerror(errno);
    }

    // The names in the folder other than the input.
    std::vector<std::string> written() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
        {
            if (entry.path() != input_)
            {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // Waits until the command has its temporary, as it has while it writes.
    bool temporaryAppears() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (const std::string& name : written())
            {
                if (name.rfind(".output.", 0) == 0)
                {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // How the command ended: the signal that ended it, or -1.
    int endingSignal()
    {
        int status = 0;
        const pid_t ended = waitpid(child_, &status, 0);
        child_ = -1;
        return ended > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

    pid_t child_ = -1;
    int feed_ = -1;
    fs::path folder_;
    fs::path input_;
};

TEST_P(InterruptTest, LeavesNoTemporaryAndEndsByTheSignal)
{
    const InterruptCase& c = GetParam();
    start(c.command);
    // Compressing waits for the whole input; expanding writes as the body comes, and waits
    // for the rest of it.
    std::vector<std::uint8_t> bytes(1 << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    if (std::string(c.command) == "expand")
    {
        bytes = szdd_test::compressBytes(bytes);
    }
    bytes.resize(bytes.size() / 2);
    feed(bytes);
    ASSERT_TRUE(temporaryAppears()) << "szdd " << c.command << " made no temporary beside its output";

    ASSERT_EQ(kill(child_, c.signal), 0) << std::strerror(errno);
    EXPECT_EQ(endingSignal(), c.signal);
    EXPECT_EQ(written(), std::vector<std::string>()) << "left beside the output";
}

const InterruptCase kInterruptCases[] = {
    { "CompressCtrlC", "compress", SIGINT },
    { "CompressKill", "compress", SIGTERM },
    { "CompressClosedTerminal", "compress", SIGHUP },
    { "ExpandCtrlC", "expand", SIGINT },
    { "ExpandKill", "expand", SIGTERM },
    { "ExpandClosedTerminal", "expand", SIGHUP },
};

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest, testing::ValuesIn(kInterruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
