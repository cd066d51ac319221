// panlink-cli read-events against panlink-sim over a real pseudo-terminal: the panel's events land in the
// data file's event file, and a second read of the unchanged panel adds nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/process/sim_process.h"
#include "tests/e2e/program_run.h"
#include "tests/support/test_workspace.h"

namespace {

namespace fs = std::filesystem;
using panlink::e2e::Finished;
using panlink::e2e::readText;
using panlink::e2e::runProgram;

Finished runCli(const std::vector<std::string>& args, const fs::path& dir) {
    return runProgram(PANLINK_CLI_PROGRAM, args, dir, {}, "events_");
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

// The service window's file tools on the command line: each writes what it names and says so, and input it
// cannot use ends the command with a message and no file.
TEST(CliServiceTools, theFileToolsWriteTheirFilesAndRefuseWhatTheyCannotUse) {
    panlink::testing::TempDir dir;
    const fs::path data = dir.path() / "Dane";
    fs::create_directories(data);
    const fs::path settings = dir.path() / "panlink.ini";
    std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", "1234"});
        return runCli(args, dir.path());
    };
    ASSERT_EQ(cli({"new", "tarn4", (data / "sklep").string()}).status, 0);
    const std::string file = (data / "sklep.CT4").string();

    // save-bin: the raw image and its "$hh," text, sixteen bytes a line.
    const fs::path out = dir.path() / "obraz";
    const Finished missing = cli({"save-bin", file, out.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot create a file in the folder"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(out / "Data.BIN"));
    fs::create_directories(out);
    const Finished saved = cli({"save-bin", file, out.string()});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string raw = readText(out / "Data.BIN");
    ASSERT_EQ(raw.size(), 1024u);
    const std::string text = readText(out / "BinData.BIN");
    EXPECT_EQ(text.size(), 64u * (16u * 4u + 2u));
    char first[8];
    std::snprintf(first, sizeof first, "$%02X,", static_cast<unsigned char>(raw[0]));
    EXPECT_EQ(text.substr(0, 4), first);

    // key-table: any binary as "$hh," text beside it.
    const fs::path keys = dir.path() / "klucze.bin";
    std::ofstream(keys, std::ios::binary).write("\x00\xab\xff", 3);
    const Finished table = cli({"key-table", keys.string()});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(readText(dir.path() / "klucze.txt"), "$00,$AB,$FF,\r\n");

    // listing-source: a listing's declarations as a built-in set, written to the listing's name with "#".
    const fs::path listing = dir.path() / "vela0.lst";
    std::ofstream(listing) << "; Vela\n    1  $0000  WersjaROM:       ds   6\n    2  $0006  Rok_RTC:         ds   1\n";
    const Finished source = cli({"listing-source", listing.string(), "--set", "kVela"});
    ASSERT_EQ(source.status, 0) << source.err;
    const std::string registered = readText(dir.path() / "vela0.lst#");
    EXPECT_NE(registered.find("constexpr BuiltInDefinition kVela[] = {"), std::string::npos) << registered;
    EXPECT_NE(registered.find("{\"Rok_RTC\", 6, 1},"), std::string::npos) << registered;

    for (const std::vector<std::string>& unreadable :
         {std::vector<std::string>{"key-table", (dir.path() / "brak.bin").string()},
          std::vector<std::string>{"listing-source", (dir.path() / "brak.lst").string()}}) {
        const Finished refused = cli(unreadable);
        EXPECT_EQ(refused.status, 1) << unreadable[0];
        EXPECT_NE(refused.err.find("cannot be read"), std::string::npos) << refused.err;
    }

    // event-dump: the second half of a 2048-byte memory dump merged into the data file's history; a dump of
    // another size changes nothing.
    std::string dump(2048, '\x77');
    std::fill(dump.begin() + 1024, dump.end(), '\0');
    const std::string events = "\x0a\x00\x10\x20" "\x0b\x04\x10\x20" "\x0c\x08\x10\x20";
    std::copy(events.begin(), events.end(), dump.begin() + 1024);
    const fs::path dumpFile = dir.path() / "pamiec.bin";
    std::ofstream(dumpFile, std::ios::binary).write(dump.data(), static_cast<std::streamsize>(dump.size()));
    const Finished merged = cli({"event-dump", file, dumpFile.string()});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // (Which records a dump holds is the event store's own test; here: they land in the data file's history.)
    EXPECT_NE(merged.out.find("sklep.ET4: 2 (+2)"), std::string::npos) << merged.out;
    const auto history = fs::file_size(data / "sklep.ET4");
    EXPECT_EQ(history, 2u * 6u);
    std::ofstream(dumpFile, std::ios::binary).write(dump.data(), 2000);
    const Finished cut = cli({"event-dump", file, dumpFile.string()});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("not a 2048-byte memory dump"), std::string::npos) << cut.err;
    EXPECT_EQ(fs::file_size(data / "sklep.ET4"), history);
}

}  // namespace
