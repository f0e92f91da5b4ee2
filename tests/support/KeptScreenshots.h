#pragma once
// The screenshots an end-to-end test keeps as artefacts (in TAVIX_ARTEFACT_DIR, which each test
// target names: its "en" or "vi" folder, support/LayoutShots.h). The test works in a folder of
// its own run (`artefacts_`), so that another run of the same test at the same time (the other
// language, another ctest) never removes or overwrites its files: `shot` gives the file a
// script's `screenshot` writes, and removes an older copy (and its layout record) the first time
// the test names it, so that a run which never writes it cannot be probed on a stale picture;
// `load` reads it back for probing. When the test ends, every kept screenshot the client wrote
// has its layout checked (support/LayoutCheck.h), and the run's files go to the language's
// folder, over those of an earlier run.
#include "platform/engine/MutableTexture.h"
#include "support/LayoutCheck.h"
#include "support/LayoutShots.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace tavix::testing {

class KeptScreenshots {
protected:
    KeptScreenshots() { std::filesystem::create_directories(artefacts_); }
    ~KeptScreenshots() {
        const ShotLanguage own = testsInVietnamese() ? ShotLanguage::Vietnamese : ShotLanguage::English;
        const ShotLanguage other = own == ShotLanguage::Vietnamese ? ShotLanguage::English : ShotLanguage::Vietnamese;
        for (const auto& name : named_) {
            const auto path = artefacts_ / name;
            if (std::filesystem::exists(path)) expectReadableLayout(path, switched_.count(name) ? other : own);
        }
        handOver(artefacts_);
    }

    std::string shot(const std::string& name) const {
        const auto path = artefacts_ / name;
        if (named_.insert(name).second) {
            std::filesystem::remove(path);
            std::filesystem::remove(path.string() + ".layout.json");
        }
        return path.string();
    }
    // The same for a screenshot taken after the player switched the game's language: it is
    // checked in the other language.
    std::string shotAfterLanguageSwitch(const std::string& name) const {
        switched_.insert(name);
        return shot(name);
    }
    std::shared_ptr<platform::MutableTexture> load(const std::string& name) const {
        return platform::MutableTexture::createFromImage(shot(name));
    }

    std::filesystem::path artefacts_ = runFolder(TAVIX_ARTEFACT_DIR);

private:
    mutable std::set<std::string> named_;
    mutable std::set<std::string> switched_;  // taken in the other language
};

}  // namespace tavix::testing
