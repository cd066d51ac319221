// panlink-cli's modem commands against panlink-sim --modem over a real pseudo-terminal: the modem test, and
// sessions with a Tarn, a Mira and a Vela by dialling, by answering their call, and by a double call.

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

class CliModem : public ::testing::Test {
protected:
    CliModem() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }

    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        return runProgram(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    // A data file of the kind with the simulated panels' passwords (and, when asked, the double call set).
    fs::path dataFile(int tag, const std::string& name, bool doubleCall = false) {
        panlink::testing::RecordingUi ui;
        panlink::Workspace ws(panlink::HostServices{&ui});
        ws.programFolder = panlink::testing::installedDataFolder();
        ws.dataFolder = data;
        ws.programPassword = kPassword;
        ws.currentUser = 1;
        ws.userRights = 0xFFFF;
        EXPECT_TRUE(panlink::selectNewDevice(ws, tag));
        const bool vela = panlink::isVela(ws.deviceKind);
        panlink::writePassword(ws, panlink::PasswordRole::Panel, vela ? "123456789ABCDEF0" : "123456");
        panlink::writePassword(ws, panlink::PasswordRole::Computer, vela ? "6543210FEDCBA987" : "654321");
        if (doubleCall) {
            ws.workImage.at(ws.definitions.offset("ee_swtch2")) |= 0x01;
            // No rings to wait for before the first call is ended.
            ws.workImage.at(ws.definitions.offset("ee_ilrng")) = 0;
        }
        const auto saved = panlink::saveDataFileAs(ws, data / name);
        EXPECT_EQ(saved.status, panlink::WriteStatus::Ok);
        return saved.written;
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliModem, theModemTestInitialisesTheModem) {
    Modem modem({"--panel", "tarn6@1"});
    const Finished test = cli({"modem-test", "--modem", modem.path(), "--modem-type", "Orvex V56"});
    EXPECT_EQ(test.status, 0) << test.err;
    EXPECT_NE(test.out.find("ATE0V1Q0&D2\\N0\\V2"), std::string::npos) << test.out;
    EXPECT_NE(test.out.find("*** MODEM ZAINICJOWANY ***"), std::string::npos) << test.out;
}

TEST_F(CliModem, dialledSessionsWithEachFamily) {
    struct Case {
        const char* panel;
        int tag;
        const char* file;
    };
    for (const Case c : {Case{"tarn6", 6, "sklep"}, Case{"mira6", 102, "biuro"}, Case{"vela", 88, "dom"}}) {
        SCOPED_TRACE(c.panel);
        const fs::path file = dataFile(c.tag, c.file);
        Modem modem({"--panel", std::string(c.panel) + "@5551234", "--pace"});
        const Finished call =
            cli({"--modem", modem.path(), "call", "--dial", "5551234", "--hold", "1", file.string()});
        EXPECT_EQ(call.status, 0) << call.out << call.err;
        EXPECT_NE(call.out.find("ŁĄCZENIE Z NUMEREM: 5551234"), std::string::npos) << call.out;
        EXPECT_NE(call.out.find("Jest połączenie."), std::string::npos) << call.out;
        EXPECT_NE(call.out.find("Zakończono połączenie."), std::string::npos) << call.out;
    }
}

// A panel that answers the computer's call by announcing a call-back is answered when it calls, whatever the
// saved profile says about answering.
TEST_F(CliModem, aDialledPanelThatCallsBackIsAnswered) {
    const fs::path file = dataFile(6, "oddzwania");
    Modem modem({"--panel", "tarn6@5551234", "--callback", "5551234"});
    const Finished call = cli({"--modem", modem.path(), "call", "--dial", "5551234", "--hold", "1",
                               "--timeout", "90", file.string()});
    EXPECT_EQ(call.status, 0) << call.out << call.err;
    EXPECT_NE(call.out.find("Centrala będzie oddzwaniać."), std::string::npos) << call.out;
    EXPECT_NE(call.out.find("Jest połączenie."), std::string::npos) << call.out;
}

TEST_F(CliModem, answeringAPanelThatCallsAndFindingItsFile) {
    // No file named: the panel's file is found in the data folder by its password.
    dataFile(4, "magazyn");
    Modem modem({"--panel", "tarn4@777", "--call-in", "777", "--after", "1"});
    const Finished call = cli({"call", "--modem", modem.path(), "--answer", "--timeout", "60"});
    EXPECT_EQ(call.status, 0) << call.out << call.err;
    EXPECT_NE(call.out.find("Odebrano sygnał dzwonka..."), std::string::npos) << call.out;
    EXPECT_NE(call.out.find("Jest połączenie."), std::string::npos) << call.out;
}

TEST_F(CliModem, aDoubleCallAndARefusal) {
    const fs::path file = dataFile(6, "podwojne", true);
    {
        Modem modem({"--panel", "tarn6@42", "--double-call", "42"});
        const Finished call = cli({"call", "--modem", modem.path(), "--dial", "42", file.string()});
        EXPECT_EQ(call.status, 0) << call.out << call.err;
        EXPECT_NE(call.out.find("TELEFONUJE DO: 42"), std::string::npos) << call.out;
        EXPECT_NE(call.out.find("Pauza: 8 sek."), std::string::npos) << call.out;
        EXPECT_NE(call.out.find("Jest połączenie."), std::string::npos) << call.out;
    }
    {
        // A Mira on the line while the open file is a Tarn's, and no Mira file in the folder.
        Modem modem({"--panel", "mira4@43"});
        const Finished call = cli({"call", "--modem", modem.path(), "--dial", "43", file.string()});
        EXPECT_EQ(call.status, 1);
        EXPECT_NE(call.err.find("W KATALOGU DANYCH NIE MA CENTRALI W TEJ WERSJI"), std::string::npos)
            << call.err;
    }
}

}  // namespace
