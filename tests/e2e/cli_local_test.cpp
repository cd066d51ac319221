// panlink-cli's device commands with --local against panlink-sim --service-function over a real
// pseudo-terminal: a Vela started on the cable, found at its speed, read, changed, written and read again.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_file_open.h"
#include "core/new_device.h"
#include "core/passwords.h"
#include "core/workspace.h"
#include "sim/process/sim_process.h"
#include "tests/e2e/program_run.h"
#include "tests/support/test_workspace.h"

namespace {

namespace fs = std::filesystem;
using panlink::e2e::Finished;
using panlink::e2e::readText;
using panlink::e2e::runProgram;

// The program password: every command line here passes it, and every workspace opened here sets
// it, so the files written by the helpers and the files written by the program open on either
// side.
constexpr const char* kPassword = "1234";

// A simulator process on a pseudo-terminal. The constructor blocks in waitForPty, so path() names
// a terminal that exists as soon as the object is built.
class LocalPanel : public panlink::sim::SimProcess {
public:
    explicit LocalPanel(std::vector<std::string> args) : SimProcess(PANLINK_SIM_PROGRAM, std::move(args)) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }
};

class CliLocal : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, with a Dane data folder and a settings file whose
    // DataPath points at it. Every command passes this settings file, so the program and the
    // helpers below read and write the same data folder.
    CliLocal() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // settings file is therefore complete before any command runs.
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }

    // The global options go in front of the caller's arguments, and the time limit goes after
    // them. A caller's vector therefore starts with the command word, which the tests' `with`
    // lambdas rely on.
    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        // A panel that does not answer fails the command well within the test's time.
        args.insert(args.end(), {"--timeout", "60"});
        // The program runs with the test folder as its working directory. The result carries its
        // exit status and what it printed to standard output and standard error.
        return runProgram(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    // Opens a data file on a workspace of its own, as the program would.
    struct Opened {
        // The ui is declared before ws because ws is built holding a pointer to it, and members
        // are initialised in declaration order. Opened is heap-allocated so that this address does
        // not move when open() returns it.
        panlink::testing::RecordingUi ui;
        panlink::Workspace ws{panlink::HostServices{&ui}};
    };
    // A failed open marks the test failed with the file's path, but the workspace is still
    // returned. The caller's at() calls on its images can then throw.
    std::unique_ptr<Opened> open(const fs::path& file) {
        auto opened = std::make_unique<Opened>();
        opened->ws.programFolder = panlink::testing::installedDataFolder();
        opened->ws.dataFolder = data;
        opened->ws.programPassword = kPassword;
        opened->ws.currentUser = 1;
        opened->ws.userRights = 0xFFFF;
        // The workspace gets the same folders, program password and user as the program would use.
        EXPECT_TRUE(panlink::openDataFile(opened->ws, file)) << file;
        return opened;
    }

    // A data file of the "Nowy" item with the simulated panel's passwords.
    fs::path dataFile(int tag, const std::string& panelPassword, const std::string& computerPassword,
                      const std::string& name) {
        // The workspace here lives only for this call. It is used just to make the file, so
        // nothing of it is kept.
        auto opened = std::make_unique<Opened>();
        panlink::Workspace& ws = opened->ws;
        ws.programFolder = panlink::testing::installedDataFolder();
        ws.dataFolder = data;
        ws.programPassword = kPassword;
        ws.currentUser = 1;
        ws.userRights = 0xFFFF;
        // The tag picks the kind of panel for the new device: 88 gives the Vela and 102 gives the
        // Mira 6 in the cases below.
        EXPECT_TRUE(panlink::selectNewDevice(ws, tag));
        panlink::writePassword(ws, panlink::PasswordRole::Panel, panelPassword);
        panlink::writePassword(ws, panlink::PasswordRole::Computer, computerPassword);
        // The name is given without an extension. The returned `written` path is the one later
        // lines use, and they take the file's extension from it.
        const auto saved = panlink::saveDataFileAs(ws, data / name);
        EXPECT_EQ(saved.status, panlink::WriteStatus::Ok);
        return saved.written;
    }
    // The tag and passwords are those of the vela100 case in the first test, so this file fits the
    // simulated Vela.
    fs::path velaFile(const std::string& name) {
        return dataFile(88, "123456789ABCDEF0", "6543210FEDCBA987", name);
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliLocal, aPanelOnTheCableIsReadChangedWrittenAndReadBack) {
    struct Case {
        const char* device;
        const char* speed;
        const char* family;
        const char* serviceFunction;
        int tag;
        const char* panelPassword;
        const char* computerPassword;
        // A byte of the configuration an editor would change, and how much of the image the panel holds.
        std::size_t changedAt;
        std::size_t configuration;
    };
    // The Vela speaks 4800 baud, so the program finds it from 2400; its firmware uses the first key row, so
    // the row search cannot stop early at a row whose one-byte check fits by chance. The Mira 6 stays at
    // 2400.
    for (const Case& c : {Case{"vela100", "4800", "vela", "FS78", 88, "123456789ABCDEF0", "6543210FEDCBA987",
                               5 * 32 + 7, 512},
                          Case{"mira6", "2400", "mira", "FS112", 102, "123456", "654321", 410, 1024}}) {
        // Each failure below is labelled with the case's device, since the two cases run through
        // the same assertions.
        SCOPED_TRACE(c.device);
        // The file is named dom_vela or dom_mira, so the two cases never share a file in the one
        // data folder.
        const fs::path file =
            dataFile(c.tag, c.panelPassword, c.computerPassword, std::string("dom_") + c.family);
        // The panel lives until the end of this loop pass. The read, the write, the second read
        // and the events all reach the same simulated memory, which is why the changed byte can
        // come back.
        LocalPanel panel({"--device", c.device, "--service-function", "--speed", c.speed, "--pace"});
        const std::vector<std::string> line{"--port", panel.path(), "--local", c.family};
        auto with = [&](std::vector<std::string> args) {
            // The port options go right after the command word. For example, {"read","--out",f}
            // becomes {"read","--port",pty,"--local",family,"--out",f}, and cli() then adds the
            // settings and password in front and the time limit at the end.
            args.insert(args.begin() + 1, line.begin(), line.end());
            return cli(args);
        };

        const Finished read = with({"read", "--out", file.string()});
        ASSERT_EQ(read.status, 0) << read.out << read.err;
        // The prompt on standard error must name the service function of the kind: FS78 for the
        // Vela and FS112 for the Mira.
        EXPECT_NE(read.err.find(std::string("Uruchom funkcję serwisową ") + c.serviceFunction),
                  std::string::npos)
            << read.err;
        EXPECT_NE(read.out.find("Odczytano dane centrali."), std::string::npos) << read.out;

        // One byte changed as an editor would, and saved.
        uint8_t changedTo = 0;
        {
            // The opened workspace is destroyed at the end of this block, after the save, so the
            // file is saved and released before the write command reads it.
            auto opened = open(file);
            // XOR with a non-zero mask always gives a different byte, so the write has something
            // to carry. For the Vela, changedAt is 5*32+7 = 167, inside its 512 configuration
            // bytes; for the Mira it is 410, inside 1024.
            changedTo = static_cast<uint8_t>(opened->ws.workImage.at(c.changedAt) ^ 0x3C);
            opened->ws.workImage.at(c.changedAt) = changedTo;
            ASSERT_EQ(panlink::saveDataFile(opened->ws), panlink::WriteStatus::Ok);
        }
        const Finished write = with({"write", file.string(), "--yes"});
        ASSERT_EQ(write.status, 0) << write.out << write.err;
        EXPECT_NE(write.out.find("Zapisano dane do centrali."), std::string::npos) << write.out;

        // The reread goes into a copy, so the original stays as the reference of what was written.
        // The copy is named, for example, ponownie_vela plus the original's extension, so it is a
        // file of the same kind. copy_file fails if the target already exists, and the family in
        // the name keeps the two cases apart.
        const fs::path again = data / (std::string("ponownie_") + c.family + file.extension().string());
        fs::copy_file(file, again);
        const Finished reread = with({"read", "--out", again.string()});
        ASSERT_EQ(reread.status, 0) << reread.out << reread.err;

        // `before` is what was written to the panel, and `after` is what the panel gave back.
        auto before = open(file);
        auto after = open(again);
        EXPECT_EQ(after->ws.workImage.at(c.changedAt), changedTo);
        // All configuration bytes must match, 512 for the Vela and 1024 for the Mira. A fatal
        // assertion stops at the first differing index and prints it.
        for (std::size_t i = 0; i < c.configuration; ++i)
            ASSERT_EQ(after->ws.workImage.at(i), before->ws.workImage.at(i)) << i;
        // The reread file's copy of the panel's memory holds the change as well, not just its
        // working image.
        EXPECT_EQ(after->ws.panelImage.at(c.changedAt), changedTo);

        const Finished events = with({"read-events", file.string()});
        ASSERT_EQ(events.status, 0) << events.out << events.err;
        // Only the "(+" that the events summary prints beside its count is checked here. The modem
        // test below checks an exact count.
        EXPECT_NE(events.out.find("(+"), std::string::npos) << events.out;
    }
}

TEST_F(CliLocal, twoFieldsSetByNameAreTheOnlyBytesThatChangeInThePanel) {
    // A field is set by a name=value assignment and may change `width` bytes from `offset`.
    struct Field {
        const char* assignment;
        std::size_t offset;
        std::size_t width;
    };
    struct Case {
        const char* device;
        const char* speed;
        const char* family;
        int tag;
        const char* panelPassword;
        const char* computerPassword;
        std::size_t configuration;
        Field first;
        Field second;
    };
    for (const Case& c : {Case{"mira6",
                               "2400",
                               "mira",
                               102,
                               "123456",
                               "654321",
                               512,
                               {"ee_gt_we=45", 29, 1},
                               {"nr_tel0=0*12", 376, 8}},
                          Case{"vela100",
                               "4800",
                               "vela",
                               88,
                               "123456789ABCDEF0",
                               "6543210FEDCBA987",
                               512,
                               {"iCzasNaWy=45", 16, 1},
                               {"KodyAlWe[3]=1A", 66, 1}}}) {
        SCOPED_TRACE(c.device);
        const fs::path file =
            dataFile(c.tag, c.panelPassword, c.computerPassword, std::string("pola_") + c.family);
        LocalPanel panel({"--device", c.device, "--service-function", "--speed", c.speed, "--pace"});
        const std::vector<std::string> line{"--port", panel.path(), "--local", c.family};
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.begin() + 1, line.begin(), line.end());
            return cli(args);
        };
        // The file commands take no time limit.
        auto onFile = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
            return runProgram(PANLINK_CLI_PROGRAM, args, dir.path());
        };
        const Finished read = with({"read", "--out", file.string()});
        ASSERT_EQ(read.status, 0) << read.out << read.err;
        // The panel's memory as first read is the baseline every later byte is compared with.
        auto asRead = open(file);

        const Finished set = onFile({"set", file.string(), c.first.assignment, c.second.assignment});
        ASSERT_EQ(set.status, 0) << set.out << set.err;
        const Finished dump = onFile({"dump", file.string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        // The name is the assignment's text before '=', for example ee_gt_we. The dump must then
        // hold a line starting "ee_gt_we\t29\t", the name followed by its offset.
        const std::string firstName =
            std::string(c.first.assignment).substr(0, std::string(c.first.assignment).find('='));
        EXPECT_NE(dump.out.find(firstName + "\t" + std::to_string(c.first.offset) + "\t"), std::string::npos)
            << dump.out;

        // The file was changed since the read, so the write asks whether to write everything: yes.
        const Finished write = with({"write", file.string(), "--yes"});
        ASSERT_EQ(write.status, 0) << write.out << write.err;
        const fs::path again = data / (std::string("znowu_") + c.family + file.extension().string());
        fs::copy_file(file, again);
        const Finished reread = with({"read", "--out", again.string()});
        ASSERT_EQ(reread.status, 0) << reread.out << reread.err;

        auto after = open(again);
        // The range is half-open: nr_tel0 at 376 with width 8 covers bytes 376 to 383.
        auto inside = [](const Field& f, std::size_t i) { return i >= f.offset && i < f.offset + f.width; };
        std::size_t changed = 0;
        // Bytes outside both fields must come back unchanged, checked fatally with the index.
        // Bytes inside the fields are only counted when they differ.
        for (std::size_t i = 0; i < c.configuration; ++i) {
            if (inside(c.first, i) || inside(c.second, i)) {
                // The comparison's bool adds 0 or 1 to the count.
                changed += after->ws.panelImage.at(i) != asRead->ws.panelImage.at(i);
                continue;
            }
            ASSERT_EQ(after->ws.panelImage.at(i), asRead->ws.panelImage.at(i)) << i;
        }
        // At least two field bytes must differ in total. This does not require each field to
        // change a byte of its own.
        EXPECT_GE(changed, 2u);
        const Finished shown = onFile({"dump", again.string()});
        // The second assignment's value must appear quoted in the dump of the reread file: "0*12"
        // for the Mira (tag 102), "1A" for the Vela.
        EXPECT_NE(shown.out.find(std::string("\"") + (c.tag == 102 ? "0*12" : "1A") + "\""),
                  std::string::npos)
            << shown.out;
    }
}

TEST_F(CliLocal, aVelaOverTheModemIsReadWrittenAndItsEventsRead) {
    const fs::path file = velaFile("telefon");
    // The simulated modem has a Vela behind number 600700. This run does not pass --pace.
    panlink::sim::SimProcess modem(PANLINK_SIM_PROGRAM,
                                   {"--modem", "--panel", "vela@600700", "--vela-version", "0"});
    modem.waitForPty();
    const std::vector<std::string> line{"--modem", modem.ptyPath(), "--dial", "600700"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, line.begin(), line.end());
        return cli(args);
    };

    const Finished read = with({"read", "--out", file.string()});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    // The changed byte is 9*32+3 = 291, inside the 512 bytes compared below.
    std::size_t changedAt = 9 * 32 + 3;
    uint8_t changedTo = 0;
    {
        auto opened = open(file);
        // XOR with a non-zero mask always changes the byte.
        changedTo = static_cast<uint8_t>(opened->ws.workImage.at(changedAt) ^ 0x11);
        opened->ws.workImage.at(changedAt) = changedTo;
        ASSERT_EQ(panlink::saveDataFile(opened->ws), panlink::WriteStatus::Ok);
    }
    const Finished write = with({"write", file.string(), "--yes"});
    ASSERT_EQ(write.status, 0) << write.out << write.err;
    EXPECT_NE(write.out.find("Zapisano dane do centrali."), std::string::npos) << write.out;

    const fs::path again = data / ("ponownie" + file.extension().string());
    fs::copy_file(file, again);
    const Finished reread = with({"read", "--out", again.string()});
    ASSERT_EQ(reread.status, 0) << reread.out << reread.err;
    auto before = open(file);
    auto after = open(again);
    for (std::size_t i = 0; i < 512; ++i)
        ASSERT_EQ(after->ws.workImage.at(i), before->ws.workImage.at(i)) << i;
    EXPECT_EQ(after->ws.workImage.at(changedAt), changedTo);

    const Finished events = with({"read-events", file.string()});
    ASSERT_EQ(events.status, 0) << events.out << events.err;
    // The events read must report exactly 41, all of them new, from this simulated Vela.
    EXPECT_NE(events.out.find(": 41 (+41)"), std::string::npos) << events.out;
}

// "Kasuj zdarzenia w Vela" on the command line: only when asked in so many words, only for a Vela, and the
// panel's events are gone afterwards.
TEST_F(CliLocal, aVelasEventMemoryIsErasedOnlyWhenAskedInSoManyWords) {
    const fs::path file = velaFile("kasuj");
    panlink::sim::SimProcess modem(PANLINK_SIM_PROGRAM,
                                   {"--modem", "--panel", "vela@600700", "--vela-version", "0"});
    modem.waitForPty();
    const std::vector<std::string> line{"--modem", modem.ptyPath(), "--dial", "600700"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, line.begin(), line.end());
        return cli(args);
    };

    // Without --yes the command refuses, and a status of 2 is expected.
    const Finished unconfirmed = with({"erase-events", file.string()});
    EXPECT_EQ(unconfirmed.status, 2) << unconfirmed.err;
    // Tag 4 gives a data file that is not a Vela. Erasing with it is refused with status 1 even
    // when confirmed.
    const fs::path tarn = dataFile(4, "123456", "654321", "tarn");
    const Finished notVela = with({"erase-events", tarn.string(), "--yes"});
    EXPECT_EQ(notVela.status, 1);
    EXPECT_NE(notVela.err.find("only a Vela"), std::string::npos) << notVela.err;

    // The events must be present before the erase, so that their absence afterwards means
    // something.
    const Finished before = with({"read-events", file.string()});
    ASSERT_EQ(before.status, 0) << before.out << before.err;
    EXPECT_NE(before.out.find(": 41 (+41)"), std::string::npos) << before.out;
    const Finished erased = with({"erase-events", file.string(), "--yes"});
    ASSERT_EQ(erased.status, 0) << erased.out << erased.err;

    // A fresh history of the same panel now finds no event at all in the panel's memory.
    const fs::path fresh = velaFile("po");
    // This must end with status 0 and report that the last event was not found, with a count of 0.
    const Finished after = with({"read-events", fresh.string()});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_NE(after.out.find("w pamięci centrali nie znaleziono ostatniego zdarzenia."), std::string::npos)
        << after.out;
    EXPECT_NE(after.out.find(": 0 (+0)"), std::string::npos) << after.out;
}

TEST_F(CliLocal, aPanelThatNeverStartsItsServiceFunctionEndsTheCommandAfterTheTimeLimit) {
    const fs::path file = velaFile("cisza");
    // The panel is started without --speed or --pace, with --silent.
    LocalPanel panel({"--device", "vela108", "--service-function", "--silent"});
    // runProgram is called directly because cli() would append a 60-second limit. A 2-second limit
    // makes the failure come quickly.
    const Finished read = runProgram(PANLINK_CLI_PROGRAM,
                              {"--settings", settings.string(), "--password", kPassword, "read", "--port",
                               panel.path(), "--local", "vela", "--out", file.string(), "--timeout", "2"},
                              dir.path());
    EXPECT_EQ(read.status, 1);
}

}  // namespace
