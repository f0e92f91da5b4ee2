#pragma once
// The bundle's tables held from the first use on: the layout table "ResourceLocation.plist"
// (vkResourcePosition), through which GameController's lookups by key go, "emotions.plist"
// and "VelkorConfig.plist" (held, never read), a language table loaded only when asked
// (TavixLanguage, empty until then) and the device's language: the setting "language", else
// the desktop's first language; anything but "en" and "vi" is "en". A table file that does not
// exist is empty. Safe from any thread.

#include "platform/foundation/PlistValue.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class Resources {
public:
    static Resources& getInstance();  // made on first use (console line)

    const platform::PlistValue& vkResourcePosition() const { return vkResourcePosition_; }

    Resources();

private:
    std::filesystem::path path_;
    platform::PlistValue xDictEmotion_;
    platform::PlistValue TavixConfig_;
    platform::PlistValue vkResourcePosition_;
    platform::PlistValue vkResourceRect_;
    mutable std::mutex mutex_;  // guards the two below
    platform::PlistValue TavixLanguage_;
    std::string currentLanguage_;

public:
    // The part of this class's interface that only the tests use.
    static void reset();              // tests: made again at the next use

    // The rest of this class's interface, which the game does not use.
    const std::filesystem::path& path() const { return path_; }  // the bundle
    const platform::PlistValue& xDictEmotion() const { return xDictEmotion_; }
    const platform::PlistValue& TavixConfig() const { return TavixConfig_; }
    const platform::PlistValue& vkResourceRect() const { return vkResourceRect_; }  // never loaded: empty

    std::string currentLanguage() const;
    void setCurrentLanguage(std::string language);
    void loadLanguage();                                  // the bundle's "<currentLanguage>.plist"
    void loadLanguageWithPath(std::string_view name);    // the bundle's "<name>.plist"
    std::optional<std::string> getNameWithKey(std::string_view key) const;  // from TavixLanguage
};

}  // namespace tavix
