// panlink-cli's radio base commands against panlink-sim's Hubra radio base over real pseudo-terminals: a
// read, a name and a filter changed in the file, written and read back; the list from a file and from the
// base; a base that never answers and a line that dies in the middle.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/code_pages.h"
#include "core/data_file_record.h"
#include "core/record_pack.h"
#include "sim/process/sim_process.h"
#include "tests/support/test_workspace.h"

namespace {

namespace fs = std::filesystem;
namespace layout = panlink::record_layout;

constexpr const char* kPassword = "1234";
// The working names lie in the second keypad memory of the file.
constexpr std::size_t kNames = layout::kKeypadMemories + 2048;

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

Finished run(const std::string& program, const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path outPath = dir / "stdout.txt";
    const fs::path errPath = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Finished result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto out = readFile(outPath);
    const auto err = readFile(errPath);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

class Base : public panlink::sim::SimProcess {
public:
    explicit Base(std::vector<std::string> args)
        : panlink::sim::SimProcess(PANLINK_SIM_PROGRAM, std::move(args)) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }
};

// Changes the unpacked record of a data file in place.
void editFile(const fs::path& file, const std::function<void(std::vector<uint8_t>&)>& edit) {
    auto bytes = readFile(file);
    ASSERT_EQ(bytes.size(), layout::kSize);
    ASSERT_TRUE(panlink::UnpackRecord(bytes, kPassword));
    edit(bytes);
    ASSERT_EQ(panlink::PackRecord(bytes, kPassword), panlink::PackStatus::Ok);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CliRadio : public ::testing::Test {
protected:
    CliRadio() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }
    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        return run(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliRadio, aBaseIsReadListedChangedWrittenAndReadBack) {
    Base base({"--device", "hubra", "--devices", "6", "--pace"});
    ASSERT_FALSE(base.path().empty());
    const fs::path first = data / "dom.CE1";
    const Finished read = cli({"radio-read", "--port", base.path(), "--out", (data / "dom").string()});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(cli({"info", first.string()}).out.find("module tag: RBZ1.01"), std::string::npos);

    const Finished list = cli({"radio-list", first.string()});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("3\tWD-35 (PIR+MW)\tCzujka 3\tAktywny, Był sabotaż\t"), std::string::npos)
        << list.out;
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 49);

    // Slot 2 renamed, the filter of slot 5 (image byte 16 + 4) set.
    editFile(first, [](std::vector<uint8_t>& record) {
        // Names are kept in Windows-1250, as the program's window writes them.
        const std::string name = panlink::utf8ToWindows1250("Brama garażu");
        std::fill_n(record.begin() + kNames + 16, 16, ' ');
        std::copy(name.begin(), name.end(), record.begin() + kNames + 16);
        record[layout::kWorkImage + 20] = 45;
    });
    const Finished write = cli({"radio-write", "--port", base.path(), first.string()});
    ASSERT_EQ(write.status, 0) << write.err;

    const fs::path back = data / "dom-back.CE1";
    ASSERT_EQ(cli({"radio-read", "--port", base.path(), "--out", back.string()}).status, 0);
    const Finished listBack = cli({"radio-list", back.string()});
    EXPECT_NE(listBack.out.find("2\tWM-31 (kontaktron)\tBrama garażu\t"), std::string::npos) << listBack.out;
    const auto after = readFile(back);
    auto unpacked = after;
    ASSERT_TRUE(panlink::UnpackRecord(unpacked, kPassword));
    EXPECT_EQ(unpacked[layout::kPanelImage + 20], 45);

    // Nothing differs now: the write says so and sends nothing.
    const Finished again = cli({"radio-write", "--port", base.path(), back.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Nie zmieniono danych."), std::string::npos) << again.out;

    // The list from the base itself carries the live levels.
    const Finished live = cli({"radio-list", "--port", base.path(), "--format", "json"});
    ASSERT_EQ(live.status, 0) << live.err;
    EXPECT_EQ(std::count(live.out.begin(), live.out.end(), '{'), 48) << live.out;
    EXPECT_NE(live.out.find("\"name\":\"Brama garażu\""), std::string::npos) << live.out;
    // Slot 1 is in use and heard: its level is a number.
    EXPECT_EQ(live.out.find("\"number\":1,\"inUse\":true,\"type\":1,\"typeName\":\"WP-31 (PIR)\",\"name\":"
                            "\"Czujka 1\",\"serial\":101237,\"state\":\"Aktywny\",\"level\":null"),
              std::string::npos)
        << live.out;
}

TEST_F(CliRadio, aSilentBaseOrADeadLineEndsWithStatusOneAndNoFile) {
    {
        Base base({"--device", "hubra", "--silent"});
        const Finished read = cli({"radio-read", "--port", base.path(), "--out", (data / "cisza").string()});
        EXPECT_EQ(read.status, 1);
        EXPECT_NE(read.err.find("no radio base answered"), std::string::npos) << read.err;
        EXPECT_FALSE(fs::exists(data / "cisza.CE1"));
        const Finished list = cli({"radio-list", "--port", base.path()});
        EXPECT_EQ(list.status, 1);
    }
    const fs::path file = data / "dom.CE1";
    {
        Base base({"--device", "hubra"});
        ASSERT_EQ(cli({"radio-read", "--port", base.path(), "--out", file.string()}).status, 0);
    }
    const auto kept = readFile(file);
    {
        // The line dies after the base took about 60 requests of the read.
        Base base({"--device", "hubra", "--unplug", "360"});
        const Finished read = cli({"radio-read", "--port", base.path(), "--out", file.string()});
        EXPECT_EQ(read.status, 1);
        EXPECT_TRUE(read.err.find("niedostępny") != std::string::npos ||
                    read.err.find("stopped answering") != std::string::npos)
            << read.err;
        EXPECT_EQ(readFile(file), kept);
    }
}

// A base with an access identifier of its own is read only into a data file of that identifier.
TEST_F(CliRadio, aBaseOfAnotherIdentifierIsReadOnlyIntoItsOwnFile) {
    Base base({"--device", "hubra", "--identifier", "0123456789ABCDEF"});
    const Finished refused = cli({"radio-read", "--port", base.path(), "--out", (data / "obcy").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Zły identyfikator dostępu do urządzenia !"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("0123456789ABCDEF"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(data / "obcy.CE1"));

    // A data file of that base (made from a read of another, its identifier set).
    const fs::path own = data / "magazyn.CE1";
    {
        Base other({"--device", "hubra"});
        ASSERT_EQ(cli({"radio-read", "--port", other.path(), "--out", own.string()}).status, 0);
    }
    editFile(own, [](std::vector<uint8_t>& record) {
        const uint8_t identifier[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
        std::copy(std::begin(identifier), std::end(identifier), record.begin() + layout::kWorkImage + 224);
        std::copy(std::begin(identifier), std::end(identifier), record.begin() + layout::kPanelImage + 224);
    });
    const Finished taken =
        cli({"radio-read", "--port", base.path(), "--out", (data / "obcy").string(), "--any-file"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_NE(taken.out.find("magazyn.CE1"), std::string::npos) << taken.out;
    EXPECT_FALSE(fs::exists(data / "obcy.CE1"));
}

}  // namespace
