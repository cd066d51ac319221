// panlink-cli read-events against panlink-sim over a real pseudo-terminal: the panel's events land in the
// data file's event file, and a second read of the unchanged panel adds nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/process/sim_process.h"
#include "tests/support/test_workspace.h"

namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readText(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

Finished runCli(const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path outPath = dir / "events_stdout.txt";
    const fs::path errPath = dir / "events_stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<std::string> all{PANLINK_CLI_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(PANLINK_CLI_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(outPath), readText(errPath)};
}

TEST(CliEventsDevice, readEventsGrowsTheDataFilesHistory) {
    panlink::testing::TempDir dir;
    const fs::path data = dir.path() / "Dane";
    fs::create_directories(data);
    const fs::path settings = dir.path() / "panlink.ini";
    std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", "1234"});
        return runCli(args, dir.path());
    };

    panlink::sim::SimProcess sim(PANLINK_SIM_PROGRAM, {"--device", "tarn4"});
    sim.waitForPty();
    ASSERT_FALSE(sim.ptyPath().empty());
    ASSERT_EQ(cli({"new", "tarn4", (data / "sklep").string()}).status, 0);
    const std::string file = (data / "sklep.CT4").string();

    const Finished first = cli({"read-events", "--port", sim.ptyPath(), file});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Odczytano listę zdarzeń centrali."), std::string::npos);
    EXPECT_NE(first.out.find("sklep.ET4: 6 (+6)"), std::string::npos) << first.out;
    EXPECT_EQ(fs::file_size(data / "sklep.ET4"), 6u * 6u);

    const Finished second = cli({"read-events", "--port", sim.ptyPath(), file});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("sklep.ET4: 6 (+0)"), std::string::npos) << second.out;

    const Finished list = cli({"events", file, "--format", "csv"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("1,15/03,17:45,T,Akumulator sprawny"), std::string::npos) << list.out;
}

}  // namespace
