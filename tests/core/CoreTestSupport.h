#pragma once
// Shared fixtures of the core tests: a temporary data root with fresh settings and client log,
// an in-memory credential store, and fakes for the sound output and the server requests.

#include "core/ClientLog.h"
#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/resources/ResourceCache.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavix::testing {

struct FakeSound : SoundOutput {
    std::vector<std::string> calls;  // "effect x", "music x loop", "stop", ...
    void playEffect(std::string_view file) override { calls.push_back("effect " + std::string(file)); }
    void playMusic(std::string_view file, bool loop) override {
        calls.push_back("music " + std::string(file) + (loop ? " loop" : ""));
    }
    void stopMusic() override { calls.push_back("stop"); }
    void pauseMusic() override { calls.push_back("pause"); }
    void resumeMusic() override { calls.push_back("resume"); }
    void vibrate() override { calls.push_back("vibrate"); }
};

struct FakeRequests : ServerRequests {
    std::vector<std::string> sent;
    void setLanguageForApp(std::string_view code) override { sent.push_back("language " + std::string(code)); }
    void getCharacter(int playerId) override { sent.push_back("character " + std::to_string(playerId)); }
    std::string version() const override { return "1.2.3"; }
};

// A fresh data root per test: settings, documents (client log) and caches start empty, and the
// resource links listed in an earlier test's caches are forgotten.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("tavix-core-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        platform::Paths::setRoot(root_);
        platform::Settings::reset();
        ClientLog::setFolder({});
        ResourceCache::reset();
        credentials_ = std::make_shared<platform::MemoryCredentialStore>();
        platform::CredentialStore::install(credentials_);
        sound_ = std::make_shared<FakeSound>();
        requests_ = std::make_shared<FakeRequests>();
        CoreServices::setSoundOutput(sound_);
        CoreServices::setServerRequests(requests_);
        GameController::reset();
        ObjectRegistry::reset();
    }
    void TearDown() override {
        ObjectRegistry::reset();
        GameController::reset();
        CoreServices::reset();
        platform::CredentialStore::install(nullptr);
        platform::Settings::reset();
        ResourceCache::reset();
        platform::Paths::reset();
        std::filesystem::remove_all(root_);
    }
    // Forgets the loaded settings, as a new run of the game would.
    static void restart() {
        platform::Settings::reset();
        GameController::reset();
    }
    std::string settingsFileText() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ / "Settings")) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            all += text.str();
        }
        return all;
    }
    std::string clientLogText() const {
        std::ifstream file(ClientLog::path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path root_;
    std::shared_ptr<platform::MemoryCredentialStore> credentials_;
    std::shared_ptr<FakeSound> sound_;
    std::shared_ptr<FakeRequests> requests_;
};

}  // namespace tavix::testing
