/*
 * Checks where the program's folders lie: under a root set by the test, named by the environment,
 * or derived from XDG_DATA_HOME. Each change of the environment is followed by Paths::reset, so
 * that the next question sees it.
 */
#include "platform/foundation/Paths.h"

#include "TemporaryRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

using tavix::platform::Paths;
namespace fs = std::filesystem;

TEST(Paths, WritableFoldersLieUnderTheRootAndAreMadeOnFirstUse) {
    tavix::platform::testing::TemporaryRoot root;
    const fs::path data = root.path() / "data";
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(Paths::documents(), data / "Documents");
    EXPECT_EQ(Paths::caches(), data / "Caches");
    EXPECT_EQ(Paths::settings(), data / "Settings");
    // Only the three calls above can have made these folders; `data` itself was absent before
    // them.
    for (const char* folder : {"Documents", "Caches", "Settings"}) EXPECT_TRUE(fs::is_directory(data / folder)) << folder;
    EXPECT_EQ(Paths::bundle(), root.path() / "bundle");
}

TEST(Paths, EnvironmentMovesTheRootAndTheBundle) {
    const char* oldRoot = std::getenv("TAVIX_ROOT");
    const char* oldBundle = std::getenv("TAVIX_BUNDLE");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate what getenv returned. The old pointers serve afterwards
    // only to tell whether a variable was set.
    const std::string savedRoot = oldRoot ? oldRoot : "", savedBundle = oldBundle ? oldBundle : "",
                      savedData = oldData ? oldData : "";
    ::setenv("TAVIX_ROOT", "/tmp/tavix-env-root", 1);
    ::setenv("TAVIX_BUNDLE", "/tmp/tavix-env-bundle", 1);
    Paths::reset();
    EXPECT_EQ(Paths::root(), fs::path("/tmp/tavix-env-root"));
    EXPECT_EQ(Paths::bundle(), fs::path("/tmp/tavix-env-bundle"));

    ::unsetenv("TAVIX_ROOT");
    ::unsetenv("TAVIX_BUNDLE");
    ::setenv("XDG_DATA_HOME", "/tmp/tavix-xdg", 1);
    Paths::reset();
    EXPECT_EQ(Paths::root(), fs::path("/tmp/tavix-xdg/tavix"));
    EXPECT_EQ(Paths::bundle(), fs::path(TAVIX_BUNDLE_DIR));

    // The first two are unset by now and need no else branch; XDG_DATA_HOME still holds the test's
    // value.
    if (oldRoot) ::setenv("TAVIX_ROOT", savedRoot.c_str(), 1);
    if (oldBundle) ::setenv("TAVIX_BUNDLE", savedBundle.c_str(), 1);
    if (oldData) ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    Paths::reset();
}
