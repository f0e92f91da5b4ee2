/*
 * Appends one message to the running test's seed file, as a length followed by the bytes.
 */
#include "support/SeedRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace tavix::testing {

void recordSeed(std::span<const std::uint8_t> plaintext) {
    // Read once, on the first call; a later change to the environment has no effect.
    static const char* folder = std::getenv("TAVIX_SEED_FOLDER");
    if (folder == nullptr || *folder == '\0' || plaintext.empty()) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-tests";
    static std::mutex mutex;
    // Keeps a length and its bytes together when several threads record at once.
    std::lock_guard guard(mutex);
    std::filesystem::create_directories(folder);
    std::ofstream out(std::filesystem::path(folder) / (name + ".msgs"), std::ios::binary | std::ios::app);
    const auto size = static_cast<std::uint32_t>(plaintext.size());
    // Highest byte first: a size of 258 gives 0, 0, 1, 2.
    const char length[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    out.write(length, 4);
    out.write(reinterpret_cast<const char*>(plaintext.data()), static_cast<std::streamsize>(plaintext.size()));
}

}  // namespace tavix::testing
