/*
 * Checks the settings that outlast a run and what changing them sets off: sound calls, server
 * requests and stored credentials. The shared fixture supplies empty settings, a credential store
 * in memory, and fakes that record calls in order, so the tests compare those records. restart()
 * drops the loaded settings and the controller's state but leaves the files, so a value that is
 * still there afterwards was really saved.
 */
#include "CoreTestSupport.h"

#include "core/SettingsKeys.h"
#include "core/UIDeviceHardware.h"
#include "core/ObjectRegistry.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "platform/foundation/Settings.h"

namespace tavix {
namespace {

using platform::Settings;
using Strings = std::vector<std::string>;

// Adds nothing to the shared fixture but a suite name of its own, which also becomes part of the
// data root's folder name.
class GameSettingsTest : public testing::CoreFixture {};

TEST_F(GameSettingsTest, FreshInstallationSwitchesSoundOnAndStartsTheTheme) {
    // Reading comes before the has() check on purpose: the getter itself writes the default, and
    // without it the key would be absent.
    EXPECT_TRUE(GameController::getVibrate());
    EXPECT_TRUE(Settings::has("VIBRATE"));
    EXPECT_TRUE(GameController::getAcceptInvitation());
    EXPECT_TRUE(Settings::has("ACCEPT_INVITATION"));

    GameController::playSound("sound_fire.mp3");  // the first sound operation switches sound on
    EXPECT_TRUE(Settings::getBool("SOUND"));
    // The missing SOUND setting is settled before the effect plays: switching on stops the music
    // and starts the looping theme, and only then comes the requested sound.
    EXPECT_EQ(sound_->calls, (Strings{"stop", "music nhacnen.mp3 loop", "effect sound_fire.mp3"}));

    restart();
    EXPECT_TRUE(GameController::getSound()) << "the default was written at its first read";
}

TEST_F(GameSettingsTest, SoundOffSilencesEverySoundOperation) {
    // The value must be stored before the first sound operation, which would otherwise find no
    // setting and switch sound on.
    Settings::setBool("SOUND", false);
    GameController::playSound("sound_fire.mp3");
    GameController::playMusic("ingame1.mp3");
    GameController::stopBackgroundMusic();
    GameController::resumeBackgroundMusic();
    EXPECT_TRUE(sound_->calls.empty());

    GameController::setSound(true);
    EXPECT_EQ(sound_->calls, (Strings{"stop", "music nhacnen.mp3 loop"}));
    GameController::setSound(false);
    EXPECT_EQ(sound_->calls.back(), "stop") << "switching off stops the music";
}

TEST_F(GameSettingsTest, LanguageChoiceTellsTheServerAndAsksForTheOwnCharacterOnlyWhenSignedIn) {
    EXPECT_FALSE(GameController::getLanguage().has_value()) << "no language until one is chosen";
    auto& registry = ObjectRegistry::getInstance();
    // One entry per list is enough, even a null one, for the emptiness checks below to prove that
    // the lists were cleared.
    registry.setShopItemList({std::make_shared<ItemInfo>()});
    registry.setNormalMapList({nullptr});
    registry.setBossMapList({nullptr});

    GameController::setLanguage("EnglistTexts.plist");
    EXPECT_TRUE(registry.shopItemList().empty()) << "the shop and maps are asked for again in the new language";
    EXPECT_TRUE(registry.normalMapList().empty());
    EXPECT_TRUE(registry.bossMapList().empty());
    EXPECT_EQ(requests_->sent, (Strings{"language eng"}));
    EXPECT_EQ(Settings::getString("LANGUAGE"), "EnglistTexts.plist");
    EXPECT_FALSE(GameController::isServerVietNam());

    // Passing null creates an empty record, and the id set on it makes the player count as signed
    // in.
    GameController::setMyInfo(nullptr);  // the login answer makes the record
    GameController::myInfo()->setIDDB(77);
    GameController::setLanguage("VNTexts.plist");
    // The language code goes out before the character request, which carries the own id 77. The
    // first choice sent no such request because there was no record yet.
    EXPECT_EQ(requests_->sent, (Strings{"language eng", "language vie", "character 77"}));
    EXPECT_TRUE(GameController::isServerVietNam());

    GameController::setLanguage("Other.plist");
    EXPECT_EQ(requests_->sent.back(), "character 77") << "an unknown table sends no language code";
}

TEST_F(GameSettingsTest, SavedLanguageIsReadAfterARestart) {
    GameController::setLanguage("VNTexts.plist");
    // Forgets the value in memory, so the language has to come back from the settings file.
    restart();
    EXPECT_EQ(GameController::getLanguage(), "VNTexts.plist");
}

TEST_F(GameSettingsTest, PasswordsLiveOnlyInTheCredentialStore) {
    // One call splits the login: the name goes to the settings and the password to the credential
    // store.
    GameController::saveLogin("mage01", "s3cret-pass", true);
    GameController::saveCredential(settings_keys::TAVIX_LOGIN_OLDPASS, "old-s3cret");
    EXPECT_EQ(GameController::savedUserName(), "mage01");
    EXPECT_EQ(GameController::savedPassword(), "s3cret-pass");
    EXPECT_EQ(credentials_->get("PASSWORD"), "s3cret-pass");
    // "s3cret" is part of both passwords, so one search covers them. Finding the user name
    // afterwards proves that the searched text was not simply empty.
    EXPECT_EQ(settingsFileText().find("s3cret"), std::string::npos) << "never in the settings file";
    EXPECT_NE(settingsFileText().find("mage01"), std::string::npos);

    GameController::saveCredential(settings_keys::PASSWORD, "");  // signing out
    EXPECT_EQ(GameController::savedPassword(), "");
    EXPECT_EQ(GameController::savedUserName(), "mage01") << "signing out keeps the user name";
}

TEST_F(GameSettingsTest, WithoutASecretStoreTheUserNameIsRememberedButNotThePassword) {
    // Takes away the store the fixture installed, so there is no place left for the password.
    platform::CredentialStore::install(nullptr);
    GameController::saveLogin("mage01", "s3cret-pass", true);
    // After this only saved values can answer, so an empty password means that it was not written
    // anywhere the game reads it from.
    restart();
    EXPECT_EQ(GameController::savedUserName(), "mage01");
    EXPECT_EQ(GameController::savedPassword(), "");
    EXPECT_EQ(settingsFileText().find("s3cret"), std::string::npos);
}

TEST_F(GameSettingsTest, VibrationOnlyOnPhonesAndWhenAllowed) {
    struct Case {
        const char* model;
        bool allowed;
        bool vibrates;
    };
    const Case cases[] = {
        {"iPhone3,1", true, true},
        {"iPad1,1", true, false},  // "iPad": a tablet never vibrates, and nothing fails
        {"Linux x86_64", true, true},  // a desktop counts as a phone
        {"iPhone3,1", false, false},
    };
    for (const auto& c : cases) {
        UIDeviceHardware::setPlatformOverride(c.model);
        GameController::setVibrate(c.allowed);
        // Cleared after the setting has changed, so that only calls caused by device_rung are
        // counted.
        sound_->calls.clear();
        GameController::device_rung();
        EXPECT_EQ(!sound_->calls.empty(), c.vibrates) << c.model << " allowed " << c.allowed;
    }
    // The fixture does not reset the override, so it has to be undone here or later tests would
    // see the last model.
    UIDeviceHardware::setPlatformOverride(std::nullopt);
}

TEST_F(GameSettingsTest, FirstRunFlagReadsNoUntilSavedYes) {
    EXPECT_FALSE(GameController::isNotFirstTime());
    // A saved no reads the same as a value that was never saved.
    GameController::setNotFirstTime(false, false);
    EXPECT_FALSE(GameController::isNotFirstTime());
    GameController::setNotFirstTime(true, true);
    // The yes must survive the loss of the loaded settings, as it would at the next start of the
    // game.
    restart();
    EXPECT_TRUE(GameController::isNotFirstTime());
}

}  // namespace
}  // namespace tavix
