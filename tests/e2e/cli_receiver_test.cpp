// panlink-cli's receiver commands against panlink-sim's Radex receivers over real pseudo-terminals: a read,
// one remote deleted, written and read back; a file of the other variant; a silent receiver and a line that
// dies, which leave no file behind.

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

// Reads the whole file as bytes; a file that does not exist yields an empty vector, which serialAt
// turns into 0.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs one program to completion and collects its exit status and both output streams; calls are
// sequential, so the single pair of capture files in the folder is never shared by two children.
Finished run(const std::string& program, const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path outPath = dir / "stdout.txt";
    const fs::path errPath = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // O_TRUNC empties the capture files on each call, so a result never carries output left by
        // an earlier command of the same test.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // argv[0] is the program path itself, followed by the caller's arguments in order.
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // std::string::data() gives a writable char* as execv's argument array needs; the strings
        // in `all` stay alive until execv replaces the process.
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // status is filled in by waitpid below.
    int status = 0;
    ::waitpid(pid, &status, 0);
    Finished result;
    // A child ended by a signal reports -1, so it cannot be mistaken for a normal exit code such
    // as 0 or 1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto out = readFile(outPath);
    const auto err = readFile(errPath);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

// Starts a simulated receiver and blocks until its pseudo-terminal exists, so path() is usable as
// --port as soon as the constructor returns.
class Receiver : public panlink::sim::SimProcess {
public:
    explicit Receiver(std::vector<std::string> args)
        : panlink::sim::SimProcess(PANLINK_SIM_PROGRAM, std::move(args)) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }
};

// The serial number of entry n of a receiver file (bytes 8-11 of its 52-byte record, low byte first).
uint32_t serialAt(const std::vector<uint8_t>& file, int n) {
    // Entry 2 gives 2 * 52 + 8 = 112, so bytes 112 to 115 are read; a file too short for those
    // four bytes gives 0, the same value the tests expect of a cleared entry.
    const std::size_t at = static_cast<std::size_t>(n) * 52 + 8;
    return file.size() < at + 4 ? 0
                                : static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                                        file[at + 3] << 24);
}

// Each test gets its own temporary folder with a settings file whose DataPath points at its Dane
// subfolder, so relative --out names land there.
class CliReceiver : public ::testing::Test {
protected:
    CliReceiver() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }
    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string()});
        return run(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliReceiver, aRemoteDeletedFromTheFileIsGoneFromTheReceiverAfterTheWrite) {
    // Seven remotes are loaded into the simulated Radex-4, which is why entry 7 is listed and
    // entry 8 is not.
    Receiver receiver({"--device", "radex4", "--remotes", "7", "--pace"});
    const std::string names = (dir.path() / "Plt.lst").string();
    const Finished read =
        cli({"receiver-read", "--port", receiver.path(), "--out", (data / "dom").string(), "--names", names});
    ASSERT_EQ(read.status, 0) << read.err;
    const fs::path file = data / "dom.RD4";
    EXPECT_NE(read.out.find(file.string()), std::string::npos) << read.out;
    const auto first = readFile(file);
    // The read must produce a file of this full size even though only seven entries are filled.
    ASSERT_EQ(first.size(), 17732u);

    const Finished list = cli({"receiver-list", file.string(), "--format", "json"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("\"receiver\":\"Radex-4\""), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("{\"entry\":7,"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("{\"entry\":8,"), std::string::npos) << list.out;

    // Remote 2 is named (in the file and the name list) and switches channel 4 only.
    const Finished named =
        cli({"receiver-name", file.string(), "2", "Garaż", "--channels", "4", "--names", names});
    ASSERT_EQ(named.status, 0) << named.err;
    // Deleting entry 5 moves the last remote down into it, which the serial checks after the read
    // back confirm.
    ASSERT_EQ(cli({"receiver-delete", file.string(), "5"}).status, 0);
    const Finished written = cli({"receiver-write", "--port", receiver.path(), file.string()});
    ASSERT_EQ(written.status, 0) << written.err;
    // Entry 2's channels, entry 5 takes entry 7's remote and entry 7 is cleared: three entries, not the whole
    // table.
    EXPECT_NE(written.out.find("3 entries written"), std::string::npos) << written.out;

    const fs::path back = data / "back.RD4";
    ASSERT_EQ(
        cli({"receiver-read", "--port", receiver.path(), "--out", back.string(), "--names", names}).status,
        0);
    const auto after = readFile(back);
    // Entry 2 was renamed and given new channels, but its serial, like those of the untouched
    // entries, must survive the write.
    for (int n : {1, 2, 3, 4, 6})
        EXPECT_EQ(serialAt(after, n), serialAt(first, n)) << n;
    EXPECT_EQ(serialAt(after, 5), serialAt(first, 7));
    // Entry 7 is now empty, so its serial reads as 0.
    EXPECT_EQ(serialAt(after, 7), 0u);
    const Finished text = cli({"receiver-list", back.string()});
    // Seven remotes less the deleted one leave six.
    EXPECT_NE(text.out.find("Radex-4, 6 remotes"), std::string::npos) << text.out;
    const Finished json = cli({"receiver-list", back.string(), "--format", "json"});
    EXPECT_NE(json.out.find("{\"entry\":2,\"name\":\"Garaż\",\"serial\":" +
                            std::to_string(serialAt(first, 2)) + ",\"channels\":\"4\"}"),
              std::string::npos)
        << json.out;

    // Nothing differs any more: nothing is written.
    const Finished again = cli({"receiver-write", "--port", receiver.path(), back.string()});
    // back.RD4 was just read from the receiver, so the write finds no entry to send.
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("nothing was written"), std::string::npos) << again.out;
}

// The remote is pressed twice near the receiver; the name given goes into the name list, from which the
// read back names it.
TEST_F(CliReceiver, aTaughtRemoteIsWrittenAndReadBackWithItsName) {
    // --teach makes the simulated receiver hear a remote of serial 4242 when the CLI asks it to
    // learn one.
    Receiver receiver({"--device", "radex2", "--remotes", "3", "--teach", "4242@3", "--pace"});
    const std::string names = (dir.path() / "Plt.lst").string();
    const fs::path file = data / "brama.RD2";
    ASSERT_EQ(
        cli({"receiver-read", "--port", receiver.path(), "--out", file.string(), "--names", names}).status,
        0);
    const Finished taught = cli({"receiver-teach", "--port", receiver.path(), file.string(), "--name",
                                 "Brama wjazdowa", "--channels", "2", "--names", names});
    ASSERT_EQ(taught.status, 0) << taught.err;
    EXPECT_NE(taught.err.find("Pilot wczytany."), std::string::npos) << taught.err;
    // With three remotes in entries 1 to 3, the taught remote takes the first free entry, 4.
    EXPECT_NE(taught.out.find("entry 4: Brama wjazdowa, serial 4242"), std::string::npos) << taught.out;

    const Finished written = cli({"receiver-write", "--port", receiver.path(), file.string()});
    ASSERT_EQ(written.status, 0) << written.err;
    // Only the taught entry differs from the receiver, so exactly one entry is sent.
    EXPECT_NE(written.out.find("1 entry written"), std::string::npos) << written.out;
    const fs::path back = data / "back.RD2";
    ASSERT_EQ(
        cli({"receiver-read", "--port", receiver.path(), "--out", back.string(), "--names", names}).status,
        0);
    const Finished list = cli({"receiver-list", back.string(), "--format", "json"});
    EXPECT_NE(list.out.find("{\"entry\":4,\"name\":\"Brama wjazdowa\",\"serial\":4242,\"channels\":\"2\"}"),
              std::string::npos)
        << list.out;

    // A receiver that hears no remote says so, and the file stays as it was.
    Receiver quiet({"--device", "radex2", "--remotes", "3"});
    // The file is captured before the failed teach to prove it is left byte for byte unchanged.
    const auto before = readFile(file);
    const Finished none = cli({"receiver-teach", "--port", quiet.path(), file.string(), "--names", names});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("Brak kodu pilota, spróbuj jeszcze raz."), std::string::npos) << none.err;
    EXPECT_EQ(readFile(file), before);
}

// A file read from a Radex-2 is offered to a Radex-4; the write must refuse it with status 1
// rather than send a table of the other variant.
TEST_F(CliReceiver, aFileOfTheOtherVariantIsNotWritten) {
    const fs::path file = data / "dwa.RD2";
    {
        Receiver two({"--device", "radex2", "--remotes", "3"});
        ASSERT_EQ(cli({"receiver-read", "--port", two.path(), "--out", file.string()}).status, 0);
    }
    Receiver four({"--device", "radex4", "--remotes", "3"});
    const Finished write = cli({"receiver-write", "--port", four.path(), file.string()});
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(write.err.find("nothing was written"), std::string::npos) << write.err;
}

TEST_F(CliReceiver, aSilentReceiverOrALostLineLeavesNoFile) {
    {
        // --silent makes the receiver give no reply at all, so the read fails before any data
        // arrives.
        Receiver silent({"--device", "radex4", "--remotes", "3", "--silent"});
        const Finished read =
            cli({"receiver-read", "--port", silent.path(), "--out", (data / "cisza").string()});
        EXPECT_EQ(read.status, 1);
        EXPECT_NE(read.err.find("does not answer"), std::string::npos) << read.err;
        EXPECT_FALSE(fs::exists(data / "cisza.RD4"));
    }
    {
        // The paced read of 200 remotes is still running when --unplug cuts the line, so the
        // failure hits a read in progress.
        Receiver dying({"--device", "radex4", "--remotes", "200", "--pace", "--unplug", "150"});
        const Finished read =
            cli({"receiver-read", "--port", dying.path(), "--out", (data / "urwane").string()});
        EXPECT_EQ(read.status, 1);
        EXPECT_NE(read.err.find("niedostępny"), std::string::npos) << read.err;
        // A read that breaks off in the middle must not leave a partial file behind.
        EXPECT_FALSE(fs::exists(data / "urwane.RD4"));
    }
}

}  // namespace
