// panlink-cli's device commands over a modem session against panlink-sim --modem over a real pseudo-terminal:
// a panel read, changed, written and read again comes back with the change and nothing else; `change` does
// the same in one connection; the events come over the session into the data file's history.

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
#include "core/definitions.h"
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

constexpr const char* kPassword = "1234";
constexpr const char* kNumber = "5551234";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class Modem : public panlink::sim::SimProcess {
public:
    explicit Modem(std::vector<std::string> args)
        : SimProcess(PANLINK_SIM_PROGRAM, withModem(std::move(args))) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }

private:
    static std::vector<std::string> withModem(std::vector<std::string> args) {
        args.insert(args.begin(), "--modem");
        return args;
    }
};

class CliSession : public ::testing::Test {
protected:
    CliSession() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }

    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        return runProgram(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    // A workspace on the test's folders, as the program has it after "Nowy" with the kind's template and the
    // simulated panels' passwords.
    std::unique_ptr<panlink::Workspace> fresh(int tag) {
        auto ws = std::make_unique<panlink::Workspace>(panlink::HostServices{&ui});
        ws->programFolder = panlink::testing::installedDataFolder();
        ws->dataFolder = data;
        ws->programPassword = kPassword;
        ws->currentUser = 1;
        ws->userRights = 0xFFFF;
        EXPECT_TRUE(panlink::selectNewDevice(*ws, tag));
        panlink::writePassword(*ws, panlink::PasswordRole::Panel, "123456");
        panlink::writePassword(*ws, panlink::PasswordRole::Computer, "654321");
        return ws;
    }

    // The panel's memory: the template with the panel's passwords and some settings of its own, so that the
    // file and the panel differ before the first read.
    fs::path panelImage(int tag) {
        auto ws = fresh(tag);
        for (std::size_t offset : {300u, 301u, 500u, 700u})
            ws->workImage.at(offset) = static_cast<uint8_t>(offset * 3 + 1);
        const fs::path path = dir.path() / "panel.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(ws->workImage.span(0, 1024).data()), 1024);
        return path;
    }

    fs::path dataFile(int tag, const std::string& name) {
        auto ws = fresh(tag);
        const auto saved = panlink::saveDataFileAs(*ws, data / name);
        EXPECT_EQ(saved.status, panlink::WriteStatus::Ok);
        return saved.written;
    }

    // The working image of a data file.
    panlink::Image imageOf(const fs::path& file) {
        auto ws = fresh(4);
        EXPECT_TRUE(panlink::openDataFile(*ws, file)) << file;
        return ws->workImage;
    }

    std::vector<std::string> over(const Modem& modem, std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--modem", modem.path(), "--dial", kNumber});
        return args;
    }

    panlink::testing::RecordingUi ui;
    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliSession, aTarn6ReadChangedWrittenAndReadAgainComesBackWithTheChangeOnly) {
    const fs::path file = dataFile(6, "sklep");
    Modem modem({"--panel", "tarn6@" + std::string(kNumber) + ":" + panelImage(6).string()});

    const Finished read = cli(over(modem, {"read", "--out", file.string()}));
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    EXPECT_NE(read.out.find("Odczytano dane centrali."), std::string::npos) << read.out;
    EXPECT_EQ(imageOf(file).at(700), static_cast<uint8_t>(700 * 3 + 1));
    const fs::path before = dir.path() / "before.CT6";
    fs::copy_file(file, before);

    ASSERT_EQ(cli({"set", file.string(), "ee_gt_we=45"}).status, 0);
    // The file was opened, not read just now: the write asks whether to write everything.
    const Finished write = cli(over(modem, {"write", file.string(), "--yes"}));
    ASSERT_EQ(write.status, 0) << write.out << write.err;
    EXPECT_NE(write.out.find("Zapisano dane do centrali."), std::string::npos) << write.out;

    const fs::path again = data / "again.CT6";
    const Finished reread = cli(over(modem, {"read", "--out", again.string()}));
    ASSERT_EQ(reread.status, 0) << reread.out << reread.err;
    EXPECT_EQ(cli({"diff", file.string(), again.string()}).out, "");
    const Finished diff = cli({"diff", before.string(), again.string()});
    EXPECT_EQ(diff.out.rfind("ee_gt_we\t", 0), 0u) << diff.out;
    EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), 1) << diff.out;
}

TEST_F(CliSession, aMira6ReadChangedWrittenAndReadAgainComesBackWithTheChangeOnly) {
    const fs::path file = dataFile(102, "biuro");
    Modem modem({"--panel", "mira6@" + std::string(kNumber) + ":" + panelImage(102).string()});

    ASSERT_EQ(cli(over(modem, {"read", "--out", file.string()})).status, 0);
    // A change of one byte of the working image, as an edit in the editor would make it.
    panlink::Image changed;
    {
        auto ws = fresh(102);
        ASSERT_TRUE(panlink::openDataFile(*ws, file));
        ws->workImage.at(410) ^= 0x5A;
        changed = ws->workImage;
        ASSERT_EQ(panlink::saveDataFileAs(*ws, file).status, panlink::WriteStatus::Ok);
    }
    const Finished write = cli(over(modem, {"write", file.string(), "--yes"}));
    ASSERT_EQ(write.status, 0) << write.out << write.err;

    const fs::path again = data / "again.CM6";
    ASSERT_EQ(cli(over(modem, {"read", "--out", again.string()})).status, 0);
    const panlink::Image back = imageOf(again);
    EXPECT_EQ(back, changed);
}

TEST_F(CliSession, changeReadsSetsAndWritesOnlyTheChangedUnitsInOneCall) {
    const fs::path file = dataFile(6, "sklep");
    Modem modem({"--panel", "tarn6@" + std::string(kNumber) + ":" + panelImage(6).string()});

    const Finished change = cli(over(modem, {"change", file.string(), "ee_gt_we=50", "kor_RTC=3"}));
    ASSERT_EQ(change.status, 0) << change.out << change.err;
    EXPECT_NE(change.out.find("ee_gt_we\t"), std::string::npos) << change.out;
    EXPECT_NE(change.out.find("\t\"50\"\n"), std::string::npos) << change.out;
    EXPECT_NE(change.out.find("kor_RTC\t"), std::string::npos) << change.out;
    EXPECT_NE(change.out.find("Zapisano dane do centrali."), std::string::npos) << change.out;
    // Both fields lie in the first units: one write range, not the whole memory.
    EXPECT_EQ(occurrences(change.out, "Weryfikacja . . . . .OK."), 1u) << change.out;
    EXPECT_TRUE(fs::exists(fs::path(file.string() + ".BAK")) || fs::exists(file.parent_path() / "sklep.BAK"));

    // A refused value ends the session without writing anything.
    const Finished refused = cli(over(modem, {"change", file.string(), "ee_gt_we=51", "no_such=1"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("nothing was written"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("Start zapisu."), std::string::npos) << refused.out;

    const fs::path again = data / "again.CT6";
    ASSERT_EQ(cli(over(modem, {"read", "--out", again.string()})).status, 0);
    EXPECT_EQ(cli({"diff", file.string(), again.string()}).out, "");
}

TEST_F(CliSession, eventsComeOverTheSessionIntoTheHistory) {
    const fs::path file = dataFile(6, "sklep");
    Modem modem({"--panel", "tarn6@" + std::string(kNumber) + ":" + panelImage(6).string()});
    const Finished first = cli(over(modem, {"read-events", file.string()}));
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("Odczytano listę zdarzeń centrali."), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("(+41)"), std::string::npos) << first.out;
    // The second read starts at the newest stored event and meets the ring's end there: nothing new.
    const Finished second = cli(over(modem, {"read-events", file.string()}));
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("(+0)"), std::string::npos) << second.out;
    EXPECT_EQ(occurrences(first.out, "Odczyt zdarzeń . .       OK."), 8u) << first.out;
    EXPECT_EQ(occurrences(second.out, "Odczyt zdarzeń . .       OK."), 1u) << second.out;
}

TEST_F(CliSession, aPanelThatCallsIsAnsweredAndRead) {
    const fs::path file = dataFile(4, "magazyn");
    Modem modem({"--panel", "tarn4@777:" + panelImage(4).string(), "--call-in", "777", "--after", "1"});
    const Finished read =
        cli({"read", "--modem", modem.path(), "--answer", "--out", file.string(), "--timeout", "60"});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    EXPECT_NE(read.out.find("Odebrano sygnał dzwonka..."), std::string::npos) << read.out;
    EXPECT_EQ(imageOf(file).at(700), static_cast<uint8_t>(700 * 3 + 1));
}

// A file named on the command line is the one worked with: a panel that is not its own is refused with the
// name of the panel's file, unless --any-file says to work with that file; nothing is saved over a file that
// was not the one used. Questions are answered only by --yes and --no.
TEST_F(CliSession, aNamedFileOfAnotherPanelIsRefusedUnlessAnyFileSaysOtherwise) {
    const fs::path own = dataFile(6, "sklep");
    fs::path other;
    {
        auto ws = fresh(6);
        panlink::writePassword(*ws, panlink::PasswordRole::Panel, "111111");
        const auto saved = panlink::saveDataFileAs(*ws, data / "inny");
        ASSERT_EQ(saved.status, panlink::WriteStatus::Ok);
        other = saved.written;
    }
    const std::string otherBefore = readText(other);
    Modem modem({"--panel", "tarn6@" + std::string(kNumber) + ":" + panelImage(6).string()});

    const Finished read = cli(over(modem, {"read", "--out", other.string()}));
    EXPECT_EQ(read.status, 1) << read.out << read.err;
    EXPECT_NE(read.err.find("not the one of the named data file"), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("its data file in the folder is sklep"), std::string::npos) << read.err;
    const Finished write = cli(over(modem, {"write", other.string(), "--yes"}));
    EXPECT_EQ(write.status, 1) << write.out << write.err;
    EXPECT_EQ(readText(other), otherBefore);

    // With --any-file the panel's own file is read and saved; the named one stays as it was.
    const Finished any = cli(over(modem, {"read", "--out", other.string(), "--any-file"}));
    ASSERT_EQ(any.status, 0) << any.out << any.err;
    EXPECT_NE(any.out.find("sklep.CT6"), std::string::npos) << any.out;
    EXPECT_EQ(readText(other), otherBefore);
    EXPECT_EQ(imageOf(own).at(700), static_cast<uint8_t>(700 * 3 + 1));

    // A write of data that was not just read asks first; without --yes nothing is written.
    ASSERT_EQ(cli({"set", own.string(), "ee_gt_we=45"}).status, 0);
    const Finished unanswered = cli(over(modem, {"write", own.string()}));
    EXPECT_EQ(unanswered.status, 1) << unanswered.out << unanswered.err;
    EXPECT_NE(unanswered.err.find("Wykonać zapis wszystkich danych? -> Nie"), std::string::npos)
        << unanswered.err;
    EXPECT_EQ(unanswered.out.find("Start zapisu."), std::string::npos) << unanswered.out;
}

// Every transfer ends within its time limit on a faulty line: refusals, noise, damaged echoes in the replies
// and a carrier that drops in the middle (of a read paced at the line's speed, so that it is still running). Those the line lets through complete; a lost carrier ends the
// session with its message.
TEST_F(CliSession, everyTransferEndsOnAFaultyLine) {
    struct Case {
        std::vector<std::string> faults;
        bool completes;
    };
    const Case cases[] = {
        {{"--refuse-every", "3"}, true},
        {{"--noise", "0.002", "--seed", "5"}, true},
        {{"--corrupt-echo", "4"}, true},
        {{"--no-carrier-after", "4", "--pace"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults.front());
        std::vector<std::string> args{"--panel",
                                      "mira6@" + std::string(kNumber) + ":" + panelImage(102).string()};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        Modem modem(args);
        const fs::path file = dataFile(102, "biuro");
        const Finished read = cli(over(modem, {"read", "--out", file.string(), "--timeout", "120"}));
        EXPECT_EQ(read.status, c.completes ? 0 : 1) << read.out << read.err;
        EXPECT_EQ(read.err.find("no end of the transfer"), std::string::npos) << read.err;
        EXPECT_EQ(read.err.find("no session after"), std::string::npos) << read.err;
        if (c.completes) {
            const Finished events = cli(over(modem, {"read-events", file.string(), "--timeout", "120"}));
            EXPECT_EQ(events.status, 0) << events.out << events.err;
            EXPECT_EQ(events.err.find("no end of the transfer"), std::string::npos) << events.err;
        } else {
            EXPECT_NE(read.err.find("Utracono połączenie z centralą."), std::string::npos) << read.err;
        }
    }
}

}  // namespace
