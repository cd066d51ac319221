// panlink-cli online against panlink-sim over real pseudo-terminals: a Tarn on the direct cable, a Tarn and a
// Mira in a modem session and a Vela in a modem session. The keys reach the panel in order (the user code
// arms a partition, which the next status shows), and the clock set is read back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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

constexpr const char* kPassword = "1234";

// The lines of the output from the first one that contains `from` on.
std::string after(const std::string& text, const std::string& from) {
    // The result starts at the match itself, not at the start of its line. It is empty when `from`
    // is absent, so any find on it then fails the check.
    const std::size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at);
}

class CliOnline : public ::testing::Test {
protected:
    // Each test gets its own folder, data folder and settings file, as in the other fixtures.
    CliOnline() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }

    // `during` receives the pid of the program's process. The tests use it to end the simulator or
    // to interrupt the program while the command runs. Leaving it empty passes no callback.
    Finished cli(std::vector<std::string> args, const std::function<void(pid_t)>& during = {}) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        return runProgram(PANLINK_CLI_PROGRAM, args, dir.path(), during);
    }

    // A data file of the "Nowy" item with the simulated panel's passwords.
    fs::path dataFile(int tag, const std::string& panelPassword, const std::string& computerPassword,
                      const std::string& name) {
        // ws is built holding a pointer to ui and is destroyed first, since locals end in reverse
        // order, so the pointer stays valid for ws's whole life.
        panlink::testing::RecordingUi ui;
        panlink::Workspace ws{panlink::HostServices{&ui}};
        ws.programFolder = panlink::testing::installedDataFolder();
        ws.dataFolder = data;
        ws.programPassword = kPassword;
        ws.currentUser = 1;
        ws.userRights = 0xFFFF;
        EXPECT_TRUE(panlink::selectNewDevice(ws, tag));
        panlink::writePassword(ws, panlink::PasswordRole::Panel, panelPassword);
        panlink::writePassword(ws, panlink::PasswordRole::Computer, computerPassword);
        const auto saved = panlink::saveDataFileAs(ws, data / name);
        EXPECT_EQ(saved.status, panlink::WriteStatus::Ok);
        return saved.written;
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliOnline, aTarnOnTheCableIsArmedByItsCodeAndItsClockSet) {
    // Tag 4 gives a Tarn 4 data file with this panel's passwords, matching the tarn4 simulator
    // below.
    const fs::path file = dataFile(4, "4E2D19", "B3E96D", "sklep");
    panlink::sim::SimProcess panel(PANLINK_SIM_PROGRAM,
                                   {"--device", "tarn4", "--pace", "--violate", "9@0", "--trouble", "7"});
    panel.waitForPty();
    const Finished online =
        cli({"online", "--port", panel.ptyPath(), file.string(), "--keys", "1234#", "--seconds", "6",
             "--set-clock", "2027-05-06 13:45", "--troubles", "--format", "json"});
    ASSERT_EQ(online.status, 0) << online.out << online.err;
    // One object a line: the clock, the inputs, outputs, partitions and LEDs.
    EXPECT_NE(online.out.find("{\"clock\":"), std::string::npos) << online.out;
    // Input 9 violated from the start; input 2 is the simulator's walk-test detector.
    EXPECT_NE(online.out.find(",0,0,0,0,0,128,0,0,0,0,0,0,0],\"outputs\""), std::string::npos) << online.out;
    // After the code, the first entry of the partitions array must be 64.
    EXPECT_NE(online.out.find("\"partitions\":[64,"), std::string::npos) << online.out;
    EXPECT_NE(online.out.find("\"texts\":[\"Awaria zasilania AC\"]"), std::string::npos) << online.out;
    // The slice starts at the clockSet marker, so the 13:45 clock must come from a status line
    // printed after the set, not before it.
    EXPECT_NE(after(online.out, "{\"clockSet\":true}").find("{\"clock\":\"13:45\""), std::string::npos)
        << online.out;
}

TEST_F(CliOnline, aLostCableEndsTheCommandWithThePortsMessage) {
    const fs::path file = dataFile(4, "4E2D19", "B3E96D", "sklep");
    // The simulator is held on the heap so the callback can end it in the middle of the command.
    auto panel = std::make_unique<panlink::sim::SimProcess>(
        PANLINK_SIM_PROGRAM, std::vector<std::string>{"--device", "tarn4", "--pace"});
    panel->waitForPty();
    const Finished online =
        cli({"online", "--port", panel->ptyPath(), file.string(), "--seconds", "30"}, [&](pid_t) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            panel.reset();
        });
    // Losing the port gives status 1 and a message naming the port. The keypad line printed before
    // the loss is still on standard output.
    EXPECT_EQ(online.status, 1) << online.out << online.err;
    EXPECT_NE(online.err.find("Port:"), std::string::npos) << online.err;
    EXPECT_NE(online.out.find("keypad=A"), std::string::npos) << online.out;
}

TEST_F(CliOnline, anInterruptEndsTheOnlineModeAsTheWindowsCloseDoes) {
    const fs::path file = dataFile(4, "4E2D19", "B3E96D", "sklep");
    panlink::sim::SimProcess panel(PANLINK_SIM_PROGRAM, {"--device", "tarn4", "--pace"});
    panel.waitForPty();
    // No --seconds is given, so only the interrupt sent after 2 seconds ends the command.
    const Finished online = cli({"online", "--port", panel.ptyPath(), file.string()}, [](pid_t pid) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(pid, SIGINT);
    });
    // An interrupt is a normal end, with status 0.
    EXPECT_EQ(online.status, 0) << online.out << online.err;
    EXPECT_NE(online.out.find("keypad=A"), std::string::npos) << online.out;
}

TEST_F(CliOnline, aTarnAndAMiraInASessionAreArmedByTheirCodeAndTheirClockSet) {
    struct Case {
        const char* kind;
        int tag;
        const char* number;
    };
    // The Tarn and the Mira sit behind different numbers, and each pass starts its own modem
    // simulator.
    for (const Case c : {Case{"tarn6", 6, "5551234"}, Case{"mira6", 102, "777"}}) {
        SCOPED_TRACE(c.kind);
        const fs::path file = dataFile(c.tag, "123456", "654321", c.kind);
        panlink::sim::SimProcess modem(
            PANLINK_SIM_PROGRAM, {"--modem", "--panel", std::string(c.kind) + "@" + c.number, "--pace"});
        modem.waitForPty();
        const Finished online =
            cli({"online", "--modem", modem.ptyPath(), "--dial", c.number, file.string(), "--keys", "1234#",
                 "--seconds", "12", "--set-clock", "2027-05-06 13:45"});
        ASSERT_EQ(online.status, 0) << online.out << online.err;
        EXPECT_NE(online.out.find("partitions=A:armed,"), std::string::npos) << online.out;
        // After the "clock set" text, a line must start with 13:45 followed by a space.
        EXPECT_NE(after(online.out, "clock set").find("\n13:45 "), std::string::npos) << online.out;
    }
}

TEST_F(CliOnline, aVelaInASessionIsArmedByItsCodeAndItsClockSet) {
    const fs::path file = dataFile(88, "123456789ABCDEF0", "6543210FEDCBA987", "dom");
    // A Vela behind number 600700, paced.
    panlink::sim::SimProcess modem(PANLINK_SIM_PROGRAM, {"--modem", "--panel", "vela@600700", "--pace"});
    modem.waitForPty();
    const Finished online =
        cli({"online", "--modem", modem.ptyPath(), "--dial", "600700", file.string(), "--keys", "1234#",
             "--seconds", "12", "--set-clock", "2027-05-06 13:45", "--format", "json"});
    ASSERT_EQ(online.status, 0) << online.out << online.err;
    // Standard output is the keypad's alone, one object a line; the modem's lines go to standard error.
    std::istringstream lines(online.out);
    // Every line of standard output must be a single JSON object, so no modem line is mixed into
    // it.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("{") && line.ends_with("}")) << line;
    EXPECT_NE(online.err.find("Jest połączenie."), std::string::npos) << online.err;
    EXPECT_NE(online.out.find("\"partitions\":[8]"), std::string::npos) << online.out;
    const std::string set = after(online.out, "{\"clockSet\":true}");
    // The Vela's clock after the set carries seconds, hence "13:45:", and its date is printed as
    // 05/06.
    EXPECT_NE(set.find("\"clock\":\"13:45:"), std::string::npos) << online.out;
    EXPECT_NE(set.find("\"date\":\"05/06\""), std::string::npos) << online.out;
}

}  // namespace
