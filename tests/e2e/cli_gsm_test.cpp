// panlink-cli's Gatra commands against panlink-sim's Gatra modules over real pseudo-terminals: each variant
// read, two fields set, written and read back; a wrong login code; a line that dies in the middle.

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

#include "core/data_file_record.h"
#include "core/record_pack.h"
#include "sim/process/sim_process.h"
#include "tests/e2e/program_run.h"
#include "tests/support/test_workspace.h"

namespace {

namespace fs = std::filesystem;
using panlink::e2e::Finished;
using panlink::e2e::readText;
using panlink::e2e::runProgram;
// readBytes returns a file's raw bytes, which later checks compare before and after a command.
const auto readFile = panlink::e2e::readBytes;

// The same password is prepended to every command and used to unpack records, so files written by
// the program unpack here.
constexpr const char* kPassword = "1234";

// The constructor waits for the simulator's pseudo-terminal, so path() is ready before any command
// opens it.
class Module : public panlink::sim::SimProcess {
public:
    explicit Module(std::vector<std::string> args)
        : panlink::sim::SimProcess(PANLINK_SIM_PROGRAM, std::move(args)) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }
};

// Unpacking happens in place and is checked with EXPECT, so a bad record still yields 1024 bytes
// copied from kPanelImage for the comparison.
std::vector<uint8_t> panelImageOf(const fs::path& file) {
    auto bytes = readFile(file);
    EXPECT_EQ(bytes.size(), panlink::record_layout::kSize);
    EXPECT_TRUE(panlink::UnpackRecord(bytes, kPassword));
    const auto at = static_cast<std::ptrdiff_t>(panlink::record_layout::kPanelImage);
    return {bytes.begin() + at, bytes.begin() + at + 1024};
}

// Every test gets its own temporary folder, a Dane data folder and a settings file pointing
// DataPath at it. cli() puts the settings and password in front of each command's arguments.
class CliGsm : public ::testing::Test {
protected:
    CliGsm() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }
    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        return runProgram(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

// Each case gives a module variant and its simulator arguments, the login arguments (empty when
// none is given), two field=value pairs to set, the panel-image offsets where changes may land,
// and the module tag that info must report.
TEST_F(CliGsm, eachVariantIsReadChangedInTwoFieldsWrittenAndReadBack) {
    struct Case {
        const char* device;
        std::vector<std::string> simArgs;  // beyond --device
        std::vector<std::string> login;    // the command line's
        std::string firstField, firstValue, secondField, secondValue;
        std::vector<std::size_t> offsets;  // where the two fields lie
        const char* tag;
    };
    const Case cases[] = {
        {"gatra",
         {"--login", "4321", "--speed", "9600"},
         {"--login", "4321"},
         "czas_dzwonienia",
         "45",
         "nr_tel2",
         "600700800",
         {858, 592, 593, 594, 595, 596, 597, 598, 599},
         "GSM4.09"},
        {"gatra-s1",
         {"--module-version", "1.08"},
         {},
         "nr_tel1",
         "123",
         "format_modemu",
         "9600 V.32",
         {40, 41, 42, 43, 44, 45, 46, 47, 36},
         "GSM1.08"},
        {"gatra-s2",
         {"--login", "246802"},
         {"--login", "246802"},
         "czas_dzwonienia",
         "20",
         "sms_zmien_okres",
         "OKRES",
         {504, 80, 81, 82, 83, 84, 85},
         "GSM2.10"},
    };
    // A fresh module is started for each case and ends with the iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        std::vector<std::string> simArgs{"--device", c.device};
        simArgs.insert(simArgs.end(), c.simArgs.begin(), c.simArgs.end());
        Module module(simArgs);
        ASSERT_FALSE(module.path().empty());
        const fs::path first = data / (std::string(c.device) + ".CF4");
        const fs::path back = data / (std::string(c.device) + "-back.CF4");

        // Index 4 of this command is the --out path. The login arguments are appended after it, so
        // the same vector is reused for the read-back.
        std::vector<std::string> read{"gsm-read", "--port", module.path(), "--out", first.string()};
        read.insert(read.end(), c.login.begin(), c.login.end());
        const Finished readFirst = cli(read);
        ASSERT_EQ(readFirst.status, 0) << readFirst.err;
        EXPECT_NE(cli({"info", first.string()}).out.find(std::string("module tag: ") + c.tag),
                  std::string::npos);
        // The copy is taken before set, so diff later compares the module as first read with the
        // module read back after the write.
        const fs::path original = dir.path() / (std::string(c.device) + "-original.CF4");
        fs::copy_file(first, original);

        const Finished set = cli(
            {"set", first.string(), c.firstField + "=" + c.firstValue, c.secondField + "=" + c.secondValue});
        ASSERT_EQ(set.status, 0) << set.err;
        const Finished dump = cli({"dump", first.string()});
        EXPECT_NE(dump.out.find(c.firstField + "\t"), std::string::npos);

        std::vector<std::string> write{"gsm-write", "--port", module.path(), first.string()};
        write.insert(write.end(), c.login.begin(), c.login.end());
        const Finished written = cli(write);
        ASSERT_EQ(written.status, 0) << written.err;

        // Only the --out path changes, so the read-back uses the same port and login.
        read[4] = back.string();
        const Finished readBack = cli(read);
        ASSERT_EQ(readBack.status, 0) << readBack.err;
        // The test requires at least one differing byte, and every differing byte must be one of
        // the case's offsets. A change anywhere else in the 1024 bytes fails with that byte's
        // index.
        const auto before = panelImageOf(first);
        const auto after = panelImageOf(back);
        std::vector<std::size_t> differing;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] != after[i])
                differing.push_back(i);
        }
        EXPECT_FALSE(differing.empty());
        for (std::size_t at : differing)
            EXPECT_NE(std::find(c.offsets.begin(), c.offsets.end(), at), c.offsets.end()) << "byte " << at;

        // The fields that differ between the module as first read and as read back are the two set.
        const Finished diff = cli({"diff", original.string(), back.string()});
        EXPECT_EQ(diff.status, 0) << diff.err;
        // Diff is expected to print one line per set field, each starting with the field name and
        // a tab. Prepending "\n" lets the first line match as well.
        EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), 2) << diff.out;
        for (const std::string& name : {c.firstField, c.secondField})
            EXPECT_NE(("\n" + diff.out).find("\n" + name + "\t"), std::string::npos) << diff.out;
    }
}

// A read with the wrong code ends with status 1 and writes no file. The same module still logs in
// with its own code afterwards, as the JSON status shows.
TEST_F(CliGsm, aWrongLoginCodeIsRefusedAndNoFileIsMade) {
    Module module({"--device", "gatra", "--login", "4321"});
    const Finished read =
        cli({"gsm-read", "--port", module.path(), "--login", "1111", "--out", (data / "obcy").string()});
    EXPECT_EQ(read.status, 1);
    EXPECT_NE(read.err.find("refused the login code"), std::string::npos) << read.err;
    EXPECT_FALSE(fs::exists(data / "obcy.CF4"));

    const Finished status =
        cli({"gsm-status", "--port", module.path(), "--login", "4321", "--seconds", "2", "--format", "json"});
    ASSERT_EQ(status.status, 0) << status.err;
    EXPECT_NE(status.out.find("\"version\":\"4.09\""), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("\"loggedIn\":true"), std::string::npos) << status.out;
}

// The line dies after the module took so many characters: in the middle of a read, then of a write.
TEST_F(CliGsm, aLineThatDiesLeavesTheFileAsItWasAndSaysSo) {
    // The first block reads a clean file, and kept snapshots it for the failed read below.
    const fs::path file = data / "dom.CF4";
    {
        Module module({"--device", "gatra"});
        ASSERT_EQ(cli({"gsm-read", "--port", module.path(), "--out", file.string()}).status, 0);
    }
    const auto kept = readFile(file);
    {
        // The module stops the line after 300 characters, so the read fails partway. The file must
        // stay byte-for-byte as kept.
        Module module({"--device", "gatra", "--unplug", "300"});
        const Finished read =
            cli({"gsm-read", "--port", module.path(), "--out", file.string(), "--timeout", "60"});
        EXPECT_EQ(read.status, 1);
        EXPECT_NE(read.err.find("niedostępny"), std::string::npos) << read.err;
        EXPECT_EQ(readFile(file), kept);
    }
    // Every block differs from the module: the write needs all 64, and the line dies after about 20.
    std::vector<uint8_t> image(1024);
    // Each byte is i * 13 + 1, which makes every block differ from the module, as the comment
    // above relies on.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 1);
    const fs::path raw = dir.path() / "image.bin";
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), 1024);
    ASSERT_EQ(cli({"load-image", file.string(), raw.string()}).status, 0);
    // The snapshot is taken after load-image, so the failed write is compared with the loaded file
    // rather than the first read.
    const auto loaded = readFile(file);
    {
        Module module({"--device", "gatra", "--unplug", "1700"});
        // The loaded image carries another DWNL password than the module, so the module's one is given.
        const Finished write =
            cli({"gsm-write", "--port", module.path(), "--login", "", file.string(), "--timeout", "60"});
        EXPECT_EQ(write.status, 1);
        EXPECT_NE(write.err.find("niedostępny"), std::string::npos) << write.err;
        // The write dies partway, and the data file must stay exactly as loaded.
        EXPECT_EQ(readFile(file), loaded);
    }
}

}  // namespace
