/*
 * Drives the client log through its public calls and compares the bytes of the file it leaves
 * behind. The folder the log writes to is static state shared by the whole process, so the fixture
 * points it at an empty folder before each case and takes the setting back afterwards. The cases
 * cover the layout of entries, writes from several threads, something other than a regular file in
 * the log's place, and outside text that tries to pass for further lines.
 */
#include "core/ClientLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tavix {
namespace {

class ClientLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs going on at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavix-clog-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files here, and the tests compare the
        // whole file, so leftovers would fail them.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ClientLog::setFolder(folder_);
    }
    void TearDown() override {
        // The log lets go of the folder before it is deleted.
        ClientLog::setFolder({});
        std::filesystem::remove_all(folder_);
    }
    std::string contents() const {
        // Binary mode keeps line breaks byte for byte. A file that cannot be opened reads as empty
        // text.
        std::ifstream file(folder_ / ClientLog::fileName, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::filesystem::path folder_;
};

TEST_F(ClientLogTest, TwoWritesOnANewFileLeaveAnEmptyLineThenBothInOrder) {
    ClientLog::write("A");
    ClientLog::write("B");
    // The line break goes before an entry, not after it: a new file therefore begins with an empty
    // line and its last entry has no break behind it.
    EXPECT_EQ(contents(), "\nA\nB");
    EXPECT_EQ(ClientLog::path(), folder_ / "CLog.txt");
}

TEST_F(ClientLogTest, ConcurrentWritersNeverLoseOrInterleaveLines) {
    constexpr int threads = 8;
    constexpr int perThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            // Letter and length differ by thread, from 40 times 'a' for thread 0 to 89 times 'h'
            // for thread 7, so a piece of another thread's line shows up in the comparison below.
            const std::string body(40 + t * 7, static_cast<char>('a' + t));
            for (int i = 0; i < perThread; ++i) ClientLog::write("T" + std::to_string(t) + ":" + std::to_string(i) + ":" + body);
        });
    }
    for (auto& writer : writers) writer.join();

    std::istringstream lines(contents());
    std::string line;
    // The break before the very first entry gives one empty line, taken off here so that it is not
    // counted.
    std::getline(lines, line);
    EXPECT_EQ(line, "");
    std::vector<int> nextIndex(threads, 0);
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // ASSERT ends the test at a broken line, because the number parsing below would throw on
        // it.
        ASSERT_EQ(line[0], 'T') << line;
        // In "T3:17:ddd..." the colons are at 2 and 5, which gives thread 3, index 17 and the body
        // from position 6.
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        const int t = std::stoi(line.substr(1, first - 1));
        const int i = std::stoi(line.substr(first + 1, second - first - 1));
        EXPECT_EQ(line.substr(second + 1), std::string(40 + t * 7, static_cast<char>('a' + t)));
        // Threads may alternate in any way, but each one's indexes must run 0, 1, 2 and so on, so
        // a lost or doubled line fails here too.
        EXPECT_EQ(i, nextIndex[t]) << "lines of one writer stay in order";
        nextIndex[t] = i + 1;
    }
    EXPECT_EQ(count, threads * perThread);
}

TEST_F(ClientLogTest, SomethingElseInTheFilesPlaceIsNeitherWaitedOnNorWrittenTo) {
    // A pipe with no reader (which a plain open waits on for ever), a link to a device, a folder:
    // the lines are lost, said once, and the thing stays as it was; once the place holds the log
    // again, lines go through, and a later fault is said again.
    const auto file = folder_ / ClientLog::fileName;
    // The makers run inside the loop, not here, as each needs the place to be free when its turn
    // comes.
    const struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a folder", [&] { std::filesystem::create_directories(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // symlink_status looks at the link itself, so a link replaced by a plain file would be
        // noticed.
        const auto kind = std::filesystem::symlink_status(file).type();
        ::testing::internal::CaptureStderr();
        ClientLog::write("CS_LOGIN");
        ClientLog::write("SC_LOGIN");
        std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find(file.string() + " cannot be written: not a regular file"), std::string::npos) << console;
        // First and last occurrence are at the same position only when the text appears once,
        // though two lines were written.
        EXPECT_EQ(console.find("cannot be written"), console.rfind("cannot be written")) << "said once: " << console;
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind) << "left as it was";

        // Removes the link and not the device behind it. The successful write that follows also
        // makes the next case's fault be reported anew.
        std::filesystem::remove(file);
        ::testing::internal::CaptureStderr();
        ClientLog::write("CS_LOGOUT");
        console = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(console, "");
        // The two lines written while the place was taken are not made up for later.
        EXPECT_EQ(contents(), "\nCS_LOGOUT");
        std::filesystem::remove(file);
    }
}

TEST_F(ClientLogTest, OutsideTextCannotForgeALine) {
    struct Case {
        std::string outside;
        std::string escaped;
    };
    // Accented letters pass unchanged, while control characters, Unicode line breaks and direction
    // marks become visible byte escapes. The NUL case gives its length, 5, because a plain literal
    // would end at the NUL.
    const std::vector<Case> cases = {
        {"Sai mật khẩu", "Sai mật khẩu"},
        {"bad\nCS_LOGIN", "bad\\nCS_LOGIN"},
        {"a\r\tb", "a\\r\\tb"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"bell\x07\x7f", "bell\\x07\\x7F"},
        {"next\xC2\x85line", "next\\xC2\\x85line"},
        {"sep\xE2\x80\xA8x", "sep\\xE2\\x80\\xA8x"},
        // A right-to-left override from a server's text or a chat line reads as its bytes.
        {"name\xE2\x80\xAEtxt.exe", "name\\xE2\\x80\\xAEtxt.exe"},
        {"\xE2\x81\xA7x\xE2\x81\xA9\xEF\xBB\xBF", "\\xE2\\x81\\xA7x\\xE2\\x81\\xA9\\xEF\\xBB\\xBF"},
        // A backslash and an "n" sent as text must not read like an escaped line break.
        {"A\\nB", "A\\\\nB"},
        {"C:\\", "C:\\\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClientLog::escape(c.outside), c.escaped) << c.escaped;

    // write() keeps one entry on one line even when a caller forgot to escape.
    ClientLog::write("server says\nFAKE_LINE");
    // This text holds a real backslash and an "n". Its backslash is doubled in the file, which
    // keeps it apart from the line break escaped just before.
    ClientLog::write("server says\\nFAKE_LINE");
    // The literal is split because the "e" of "enil" would otherwise be read as another hex digit
    // of \xAE.
    ClientLog::write("chat \xE2\x80\xAE" "enil");
    EXPECT_EQ(contents(), "\nserver says\\nFAKE_LINE\nserver says\\\\nFAKE_LINE\nchat \\xE2\\x80\\xAEenil");
}

}  // namespace
}  // namespace tavix
