/*
 * Tests commitPasswordChange and resumeInterruptedRecode, which recode every data file when user
 * 1's password changes. The old table goes into the store as a pending record, and that record
 * stays until the rewrite finishes. FileUserStore keeps each setting in its own file, so a forked
 * child that dies leaves its state for the parent to inspect. RecodeFixture writes six data files
 * under the old password. opening counts how many of them open with a given password and still
 * hold their own marker byte.
 */
#include "users/password_change.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/data_file.h"
#include "core/data_file_record.h"
#include "core/path_text.h"
#include "tests/support/test_workspace.h"

namespace panlink::users {
namespace {

namespace fs = std::filesystem;

// The settings as a map of values, written to a file so that a killed child leaves them behind.
class FileUserStore : public UserStore {
public:
    // Each setting is one file in folder_. A missing file reads as nullopt, which is how "no
    // pending recode" is seen.
    explicit FileUserStore(fs::path folder) : folder_(std::move(folder)) {}
    void saveTable(std::span<const uint8_t> stored) override { write("Data", stored); }
    std::optional<std::vector<uint8_t>> pendingRecode() override { return read("DataBeforeChange"); }
    void setPendingRecode(std::span<const uint8_t> previous) override { write("DataBeforeChange", previous); }
    void clearPendingRecode() override { fs::remove(valuePath("DataBeforeChange")); }
    std::optional<std::vector<uint8_t>> table() { return read("Data"); }

private:
    // The file is truncated, so a value is replaced whole. A failed open ends this function and
    // records a test failure.
    void write(const char* name, std::span<const uint8_t> bytes) {
        std::ofstream file(valuePath(name), std::ios::binary | std::ios::trunc);
        ASSERT_TRUE(file) << pathText(valuePath(name));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Reads the whole file as bytes; a file that cannot be opened gives nullopt.
    std::optional<std::vector<uint8_t>> read(const char* name) {
        std::ifstream file(valuePath(name), std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Named apart from the data folder "data": Windows file names ignore case.
    fs::path valuePath(const char* name) const { return folder_ / (std::string("setting-") + name); }
    fs::path folder_;
};

constexpr int kFiles = 6;

struct RecodeFixture : ::testing::Test {
    // The files are encrypted with the program password derived from before, that is "stare1".
    // Byte 200 of file i holds i+1, so a read that succeeds but yields another file's content or
    // garbage is not counted.
    RecodeFixture() {
        t.ws.secrets.defaultFilePasswords = {"7260"};
        t.ws.userRights = right::kAll;
        before.users[0].password = "stare1";
        after = before;
        after.users[0].password = "nowe22";
        t.ws.programPassword = programPasswordBytes(before);
        for (int i = 0; i < kFiles; ++i) {
            DataFileRecord record;
            record.all()[200] = static_cast<uint8_t>(i + 1);
            writeDataFile(t.ws, t.ws.dataFolder / ("plik" + std::to_string(i) + ".CT4"), record,
                          t.ws.programPassword);
        }
    }
    // How many files open with exactly this password; every file must open with one of the two.
    int opening(const std::string& password) {
        // The default file passwords are cleared around each read, so a file counts only when this
        // exact password opens it. They are restored afterwards for the code under test.
        int count = 0;
        for (int i = 0; i < kFiles; ++i) {
            DataFileRecord record;
            const auto path = t.ws.dataFolder / ("plik" + std::to_string(i) + ".CT4");
            const auto saved = t.ws.secrets.defaultFilePasswords;
            t.ws.secrets.defaultFilePasswords.clear();
            if (readDataFile(t.ws, path, password, ReadMode::Quiet, record) && record.all()[200] == i + 1)
                ++count;
            t.ws.secrets.defaultFilePasswords = saved;
        }
        return count;
    }
    testing::TestWorkspace t;
    UserTable before;
    UserTable after;
};

TEST_F(RecodeFixture, aChangeOfUserOneRecodesEveryFileAndLeavesNoJournal) {
    FileUserStore store(t.root);
    // User number 1 is the program password's owner, so all kFiles files are rewritten.
    const RecodeResult result = commitPasswordChange(t.ws, before, after, 1, store);
    EXPECT_EQ(result.rewritten, static_cast<std::size_t>(kFiles));
    EXPECT_EQ(opening("nowe22"), kFiles);
    EXPECT_EQ(t.ws.programPassword, "nowe22");
    // A finished recode removes its pending record.
    EXPECT_FALSE(store.pendingRecode());
    const auto saved = store.table();
    ASSERT_TRUE(saved);
    EXPECT_EQ(decodeUserTable(std::span<const uint8_t>(*saved), t.ws.secrets.usersRecordKey, "7260")
                  .programPassword(),
              "nowe22");
}

TEST_F(RecodeFixture, anotherUsersChangeTouchesNoFile) {
    FileUserStore store(t.root);
    after = before;
    after.users[3].password = "inne33";
    // User 4 is users[3]; a change there rewrites nothing, and the files still open with the old
    // password.
    EXPECT_EQ(commitPasswordChange(t.ws, before, after, 4, store).rewritten, 0u);
    EXPECT_EQ(opening("stare1"), kFiles);
}

TEST_F(RecodeFixture, aRecodeKilledHalfWayLeavesEveryFileOpenableAndIsFinishedAtTheNextStart) {
#ifdef _WIN32
    // fork() is not available on Windows, so the test cannot share the folder there.
    GTEST_SKIP() << "the child must share the fixture's folder, which needs fork()";
#endif
    // The child is forked, so it works on this fixture's data folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The process dies in the middle of writing the fourth file, as a power cut would end it.
    EXPECT_EXIT(
        {
            FileUserStore store(t.root);
            int written = 0;
            t.ws.fileWriteGate = [&written](std::size_t already, std::size_t) {
                // The gate sees 0 already written at the start of each file; the fourth such start
                // sets written to 4. The next call with bytes already written for that file ends
                // the process with code 9. Three files are then fully rewritten and the fourth is
                // cut part-way.
                if (already == 0 && ++written == 4)
                    return true;
                // _Exit skips destructors and flushing, so nothing tidies up after the cut, as
                // with a power cut.
                if (already > 0 && written == 4)
                    std::_Exit(9);
                return true;
            };
            commitPasswordChange(t.ws, before, after, 1, store);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(9), "");

    // The files rewritten before the cut open only with the new password and the rest only with
    // the old. Neither count is zero.
    const int withNew = opening("nowe22");
    const int withOld = opening("stare1");
    EXPECT_EQ(withNew + withOld, kFiles) << "every file opens with one password or the other";
    EXPECT_GT(withNew, 0);
    EXPECT_GT(withOld, 0);

    // The next start: the table already holds the new password, the journal the old one.
    FileUserStore store(t.root);
    // The child died before clearing the pending record, so the record is still there.
    ASSERT_TRUE(store.pendingRecode());
    const auto saved = store.table();
    ASSERT_TRUE(saved);
    // The parent's workspace still holds the old program password. Deriving it from the saved
    // table copies what a new start does.
    t.ws.programPassword = programPasswordBytes(
        decodeUserTable(std::span<const uint8_t>(*saved), t.ws.secrets.usersRecordKey, "7260"));
    EXPECT_EQ(t.ws.programPassword, "nowe22");
    // The first call finds the record, finishes the rewrite and returns true. Once the record is
    // cleared, a second call returns false.
    ASSERT_TRUE(resumeInterruptedRecode(t.ws, store));
    EXPECT_EQ(opening("nowe22"), kFiles);
    EXPECT_FALSE(store.pendingRecode());
    EXPECT_FALSE(resumeInterruptedRecode(t.ws, store));
}

}  // namespace
}  // namespace panlink::users
