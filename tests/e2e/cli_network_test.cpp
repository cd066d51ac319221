// panlink-cli against panlink-sim serving over the network (RFC 2217 on loopback): every run of the table
// goes once over a pseudo-terminal and once over rfc2217://127.0.0.1, and the two must agree byte for byte
// (exit statuses, what the program printed, the data files it wrote). A port that refuses the connection
// is named in the message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_file_open.h"
#include "core/new_device.h"
#include "core/passwords.h"
#include "core/workspace.h"
#include "sim/process/sim_process.h"
#include "tests/e2e/program_run.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_workspace.h"

namespace {

namespace fs = std::filesystem;
using panlink::e2e::Finished;
using panlink::e2e::readText;
using panlink::e2e::runProgram;

constexpr const char* kPassword = "1234";

Finished run(const std::vector<std::string>& args, const fs::path& dir) {
    return runProgram(PANLINK_CLI_PROGRAM, args, dir);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// One installation's folder: settings, data folder, the panel's memory and a data file for it.
struct Folder {
    Folder() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
        auto ws = std::make_unique<panlink::Workspace>(panlink::HostServices{&ui});
        ws->programFolder = panlink::testing::installedDataFolder();
        ws->dataFolder = data;
        ws->programPassword = kPassword;
        ws->currentUser = 1;
        ws->userRights = 0xFFFF;
        EXPECT_TRUE(panlink::selectNewDevice(*ws, 6));
        panlink::writePassword(*ws, panlink::PasswordRole::Panel, "123456");
        panlink::writePassword(*ws, panlink::PasswordRole::Computer, "654321");
        EXPECT_EQ(panlink::saveDataFileAs(*ws, data / "sklep").status, panlink::WriteStatus::Ok);
        // The panel holds settings of its own, so that a read changes the file.
        for (std::size_t offset : {300u, 301u, 500u, 700u})
            ws->workImage.at(offset) = static_cast<uint8_t>(offset * 3 + 1);
        writeImage("panel.bin", ws->workImage.span(0, 1024));
        for (std::size_t offset = 320; offset < 700; ++offset)
            ws->workImage.at(offset) ^= 0x5A;
        writeImage("changed.bin", ws->workImage.span(0, 1024));
    }
    void writeImage(const char* name, std::span<const uint8_t> bytes) {
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // "{DIR}" in an argument is this folder.
    std::vector<std::string> expand(std::vector<std::string> args, const std::string& port) const {
        for (std::string& arg : args) {
            replaceAll(arg, "{DIR}", dir.path().string());
            replaceAll(arg, "{PORT}", port);
        }
        return args;
    }

    panlink::testing::RecordingUi ui;
    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

struct Outcome {
    std::vector<Finished> commands;
    std::vector<std::string> files;
};

struct Row {
    const char* name;
    std::vector<std::string> simulator;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> files;  // under {DIR}, compared byte for byte
};

Outcome runRow(const Row& row, bool overNetwork) {
    Folder folder;
    std::vector<std::string> simArgs = folder.expand(row.simulator, "");
    if (overNetwork)
        simArgs.insert(simArgs.end(), {"--listen", "rfc2217:0"});
    panlink::sim::SimProcess sim(PANLINK_SIM_PROGRAM, simArgs);
    const std::string port = sim.waitForPty();
    Outcome result;
    if (port.empty()) {
        ADD_FAILURE() << row.name << ": panlink-sim did not start";
        return result;
    }
    EXPECT_EQ(port.rfind(overNetwork ? "rfc2217://127.0.0.1:" : "/dev/", 0), 0u) << port;
    for (const auto& command : row.commands) {
        std::vector<std::string> args = folder.expand(command, port);
        args.insert(args.begin(), {"--settings", folder.settings.string(), "--password", kPassword});
        Finished finished = run(args, folder.dir.path());
        // The two runs differ in the port and the folder only.
        for (std::string* text : {&finished.out, &finished.err}) {
            replaceAll(*text, port, "{PORT}");
            replaceAll(*text, folder.dir.path().string(), "{DIR}");
        }
        EXPECT_EQ(finished.status, 0)
            << row.name << (overNetwork ? " (network): " : " (pty): ") << finished.out << finished.err;
        result.commands.push_back(std::move(finished));
    }
    for (const std::string& file : row.files)
        result.files.push_back(readText(folder.dir.path() / file));
    return result;
}

TEST(CliNetwork, runsOverRfc2217ByteIdenticalToThePseudoTerminal) {
    const Row rows[] = {
        {"direct Tarn read and write",
         {"--device", "tarn6", "--image", "{DIR}/panel.bin", "--pace"},
         {{"read", "--port", "{PORT}", "--out", "{DIR}/Dane/sklep"},
          {"load-image", "{DIR}/Dane/sklep.CT6", "{DIR}/changed.bin"},
          {"write", "--port", "{PORT}", "{DIR}/Dane/sklep.CT6"},
          {"read", "--port", "{PORT}", "--out", "{DIR}/Dane/back"}},
         {"Dane/sklep.CT6", "Dane/back.CT6"}},
        {"modem session read",
         {"--modem", "--panel", "tarn6@5551234:{DIR}/panel.bin", "--pace"},
         {{"read", "--modem", "{PORT}", "--dial", "5551234", "--out", "{DIR}/Dane/sklep.CT6"}},
         {"Dane/sklep.CT6"}},
    };
    for (const Row& row : rows) {
        const Outcome pty = runRow(row, false);
        const Outcome network = runRow(row, true);
        ASSERT_EQ(pty.commands.size(), network.commands.size()) << row.name;
        for (std::size_t i = 0; i < pty.commands.size(); ++i) {
            EXPECT_EQ(network.commands[i].status, pty.commands[i].status) << row.name << " #" << i;
            EXPECT_EQ(network.commands[i].out, pty.commands[i].out) << row.name << " #" << i;
        }
        for (std::size_t i = 0; i < row.files.size(); ++i) {
            EXPECT_FALSE(pty.files[i].empty()) << row.name << ": " << row.files[i];
            EXPECT_TRUE(network.files[i] == pty.files[i]) << row.name << ": " << row.files[i] << " differs";
        }
    }
}

TEST(CliNetwork, aRefusedConnectionNamesTheAddress) {
    Folder folder;
    // A port nobody listens on: the simulator's, after it ended.
    std::string port;
    {
        panlink::sim::SimProcess sim(PANLINK_SIM_PROGRAM, {"--device", "tarn6", "--listen", "rfc2217:0"});
        port = sim.waitForPty();
    }
    ASSERT_FALSE(port.empty());
    const Finished read = run({"--settings", folder.settings.string(), "--password", kPassword, "read",
                               "--port", port, "--out", (folder.data / "x").string()},
                              folder.dir.path());
    EXPECT_EQ(read.status, 1);
    EXPECT_NE(
        read.err.find("Port:" + port + " niedostępny lub już w użyciu!\n" + port + ": połączenie odrzucone"),
        std::string::npos)
        << read.err;
}

// A few seconds of the on-line keypad over RFC 2217 and over the pseudo-terminal: both end well, and the user
// code typed arms the same partitions. The status lines carry the panel's running clock, so the two runs are
// compared by what the keypad showed last, not byte for byte.
TEST(CliNetwork, anOnLineRunOverRfc2217ArmsAsOverThePseudoTerminal) {
    std::string lastPartitions[2];
    for (const bool overNetwork : {false, true}) {
        Folder folder;
        std::vector<std::string> simArgs =
            folder.expand({"--device", "tarn6", "--image", "{DIR}/panel.bin", "--pace"}, "");
        if (overNetwork)
            simArgs.insert(simArgs.end(), {"--listen", "rfc2217:0"});
        panlink::sim::SimProcess sim(PANLINK_SIM_PROGRAM, simArgs);
        const std::string port = sim.waitForPty();
        ASSERT_FALSE(port.empty());
        const Finished online = run(
            {"--settings", folder.settings.string(), "--password", kPassword, "online", "--port", port,
             (folder.data / "sklep.CT6").string(), "--keys", "1234#", "--seconds", "6", "--format", "json"},
            folder.dir.path());
        ASSERT_EQ(online.status, 0) << (overNetwork ? "network: " : "pty: ") << online.out << online.err;
        const std::size_t at = online.out.rfind("\"partitions\":[");
        ASSERT_NE(at, std::string::npos) << online.out;
        lastPartitions[overNetwork ? 1 : 0] = online.out.substr(at, online.out.find(']', at) - at);
    }
    EXPECT_EQ(lastPartitions[1], lastPartitions[0]);
    // The code armed a partition: the first one's state is not zero.
    EXPECT_EQ(lastPartitions[0].rfind("\"partitions\":[0,", 0), std::string::npos) << lastPartitions[0];
}

}  // namespace
