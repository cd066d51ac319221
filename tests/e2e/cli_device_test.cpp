// panlink-cli against panlink-sim over a real pseudo-terminal: a Tarn read into a data file, the file
// written back after a change, a version that refuses the write, and an LCD keypad read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
const auto readFile = panlink::e2e::readBytes;
using Clock = std::chrono::steady_clock;

constexpr const char* kPassword = "1234";

// panlink-sim serving one device until the test ends.
class Simulator : public panlink::sim::SimProcess {
public:
    explicit Simulator(std::vector<std::string> args)
        : panlink::sim::SimProcess(PANLINK_SIM_PROGRAM, std::move(args)) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }
};

// A data file unpacked with the test's password.
std::vector<uint8_t> unpacked(const fs::path& path) {
    auto bytes = readFile(path);
    EXPECT_EQ(bytes.size(), panlink::record_layout::kSize);
    EXPECT_TRUE(panlink::UnpackRecord(bytes, kPassword));
    return bytes;
}

std::vector<uint8_t> imageOf(const std::vector<uint8_t>& record, std::size_t offset, std::size_t length) {
    return {record.begin() + static_cast<std::ptrdiff_t>(offset),
            record.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

class CliDevice : public ::testing::Test {
protected:
    CliDevice() {
        data = dir.path() / "Dane";
        fs::create_directories(data);
        settings = dir.path() / "panlink.ini";
        std::ofstream(settings) << "[General]\nDataPath=" << data.string() << "\n";
    }

    Finished cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", settings.string(), "--password", kPassword});
        return runProgram(PANLINK_CLI_PROGRAM, args, dir.path());
    }

    // A Tarn image of the version with bytes that depend on their offset, and the passwords of no factory.
    fs::path panelImage(int version, uint8_t seed) {
        std::vector<uint8_t> image(1024);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i * 11 + seed);
        const std::string tag = "VER.0" + std::to_string(version);
        std::copy(tag.begin(), tag.end(), image.begin());
        const fs::path path = dir.path() / ("panel" + std::to_string(seed) + ".bin");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), 1024);
        return path;
    }

    panlink::testing::TempDir dir;
    fs::path data;
    fs::path settings;
};

TEST_F(CliDevice, readsATarnIntoADataFileAndWritesItBack) {
    const fs::path imageFile = panelImage(4, 3);
    const auto image = readFile(imageFile);
    Simulator sim({"--device", "tarn4", "--image", imageFile.string(), "--pace"});
    ASSERT_FALSE(sim.path().empty());

    Finished read = cli({"read", "--port", sim.path(), "--out", (data / "sklep").string()});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("Odczytano dane centrali."), std::string::npos);
    EXPECT_NE(read.out.find("sklep.CT4"), std::string::npos);
    const auto record = unpacked(data / "sklep.CT4");
    EXPECT_EQ(imageOf(record, panlink::record_layout::kPanelImage, 768), imageOf(image, 0, 768));
    EXPECT_EQ(imageOf(record, panlink::record_layout::kWorkImage, 768), imageOf(image, 0, 768));

    const Finished info = cli({"info", (data / "sklep.CT4").string()});
    EXPECT_NE(info.out.find("TarnV4"), std::string::npos);

    // A changed working image goes into the panel; reading it again, into a second file, brings the change
    // back and names the first file as the panel's.
    auto changed = imageOf(image, 0, 1024);
    for (std::size_t i = 300; i < 700; ++i)
        changed[i] ^= 0x5A;
    const fs::path changedFile = dir.path() / "changed.bin";
    std::ofstream(changedFile, std::ios::binary).write(reinterpret_cast<const char*>(changed.data()), 1024);
    ASSERT_EQ(cli({"load-image", (data / "sklep.CT4").string(), changedFile.string()}).status, 0);

    const Finished write = cli({"write", "--port", sim.path(), (data / "sklep.CT4").string()});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_NE(write.out.find("Zapisano dane."), std::string::npos);

    const Finished back = cli({"read", "--port", sim.path(), "--out", (dir.path() / "back").string()});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.err.find("Odebrano zgłoszenie centrali:"), std::string::npos);
    EXPECT_NE(back.err.find("1. sklep"), std::string::npos);
    const auto again = unpacked(dir.path() / "back.CT4");
    EXPECT_EQ(imageOf(again, panlink::record_layout::kPanelImage, 768), imageOf(changed, 0, 768));
}

TEST_F(CliDevice, panelOfAnotherVersionRefusesTheWrite) {
    Simulator sim({"--device", "tarn5"});
    ASSERT_FALSE(sim.path().empty());
    ASSERT_EQ(cli({"new", "tarn4", (data / "stary").string()}).status, 0);
    const Finished write = cli({"write", "--port", sim.path(), (data / "stary.CT4").string()});
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(
        write.out.find("Wersja danych różni się od aktualnej wersji centrali.\n(TarnV4 - TarnV5)\nZapis"),
        std::string::npos)
        << write.out;
}

TEST_F(CliDevice, readsAnLcdKeypadIntoTheFile) {
    Simulator sim({"--device", "tarn4"});
    ASSERT_FALSE(sim.path().empty());
    ASSERT_EQ(cli({"new", "tarn4", (data / "lcd").string()}).status, 0);
    const Finished read =
        cli({"lcd-read", "--port", sim.path(), "--keypad", "2", (data / "lcd.CT4").string()});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("Odczytano dane manipulatora LCD strefy 2.\nLCD v.1.05"), std::string::npos);
    const auto record = unpacked(data / "lcd.CT4");
    const std::size_t keypad2 = panlink::record_layout::kKeypadMemories + 2048;
    // The frames do not name a keypad: the one on the line answers, the simulator's first, which holds
    // (i * 13) from offset 4. It lands in the file's second keypad memory.
    EXPECT_EQ(record[keypad2 + 1000], static_cast<uint8_t>(1000 * 13));
    EXPECT_EQ(record[keypad2 + 1551], static_cast<uint8_t>(1551 * 13));
    EXPECT_EQ(record[keypad2 + 1552], 0);
}

TEST_F(CliDevice, unusablePortFailsAndUsageIsChecked) {
    const Finished closed = cli({"read", "--port", (dir.path() / "no-such-tty").string(), "--out", "x"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("niedostępny lub już w użyciu!"), std::string::npos);
    EXPECT_EQ(cli({"read", "--out", "x"}).status, 2);
    EXPECT_EQ(cli({"lcd-read", "--port", "Com2", "--keypad", "5", "x"}).status, 2);
}

}  // namespace
