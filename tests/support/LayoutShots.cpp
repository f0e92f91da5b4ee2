#include "support/LayoutShots.h"

#include "platform/engine/Director.h"
#include "support/LayoutCheck.h"

#include <cstdlib>
#include <cstring>

namespace tavix::testing {

bool testsInVietnamese() {
    const char* language = std::getenv("TAVIX_TEST_LANGUAGE");
    return language && std::strcmp(language, "VNTexts.plist") == 0;
}

std::string testLanguage() { return testsInVietnamese() ? "VNTexts.plist" : "EnglistTexts.plist"; }

std::string languageSetting() { return "\"LANGUAGE\": \"" + testLanguage() + "\""; }

std::string languageCode() { return testsInVietnamese() ? "vie" : "eng"; }

std::filesystem::path shotFolder(const std::filesystem::path& artefacts) {
    auto folder = testsInVietnamese() ? artefacts / "vi" : artefacts;
    std::filesystem::create_directories(folder);
    return folder;
}

bool saveCheckedScreenshot(const std::filesystem::path& path) {
    auto& director = platform::Director::instance();
    const bool was = director.layoutRecords();
    director.setLayoutRecords(true);
    const bool saved = director.saveScreenshot(path.string());
    director.setLayoutRecords(was);
    if (saved) expectReadableLayout(path);
    return saved;
}

}  // namespace tavix::testing
