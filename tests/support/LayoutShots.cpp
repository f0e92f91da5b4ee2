/*
 * Picks the text a screen test shows by one environment variable and puts its screenshots in a
 * folder for that language. The variable is read again at each call, so the table name, the
 * language code, the chosen texts and the folder agree as long as it stays the same during a run.
 * A test that needs files of its own calls runFolder first, writes there, and ends with handOver.
 * saveCheckedScreenshot joins the director's picture and record to the layout check.
 */
#include "support/LayoutShots.h"

#include "platform/engine/Director.h"
#include "support/LayoutCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>

namespace tavix::testing {

// Only the exact value "VNTexts.plist" counts as Vietnamese; unset or anything else means English.
bool testsInVietnamese() {
    const char* language = std::getenv("TAVIX_TEST_LANGUAGE");
    return language && std::strcmp(language, "VNTexts.plist") == 0;
}

std::string testLanguage() { return testsInVietnamese() ? "VNTexts.plist" : "EnglistTexts.plist"; }

std::string languageSetting() { return "\"LANGUAGE\": \"" + testLanguage() + "\""; }

std::string languageCode() { return testsInVietnamese() ? "vie" : "eng"; }

std::string inTestLanguage(const std::string& english, const std::string& vietnamese) {
    return testsInVietnamese() ? vietnamese : english;
}

std::string worldText(const std::string& english) {
    // Built once, at the first call, and kept for the process. The English text itself is the key,
    // and emplace keeps the first translation when two entries share a name.
    static const std::map<std::string, std::string> vietnamese = [] {
        std::map<std::string, std::string> out;
        std::ifstream file(TAVIX_WORLD_FILE);
        // With exceptions off, a missing or malformed file gives a discarded value, which is no
        // object, so the map stays empty and texts come back unchanged.
        const auto world = nlohmann::json::parse(file, nullptr, false);
        if (!world.is_object()) return out;
        for (const char* kind : {"maps", "items", "spells"}) {
            if (!world.contains(kind)) continue;
            for (const auto& entry : world[kind]) {
                if (!entry.is_object() || !entry.contains("vi")) continue;
                for (const char* field : {"name", "description"})
                    if (entry.contains(field) && entry["vi"].contains(field))
                        out.emplace(entry[field].get<std::string>(), entry["vi"][field].get<std::string>());
            }
        }
        return out;
    }();
    const auto found = vietnamese.find(english);
    return testsInVietnamese() && found != vietnamese.end() ? found->second : english;
}

std::filesystem::path shotFolder(const std::filesystem::path& artefacts) {
    auto folder = artefacts / (testsInVietnamese() ? "vi" : "en");
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path runFolder(const std::filesystem::path& artefacts) {
    static std::atomic<int> runs{0};
    const auto folder =
        shotFolder(artefacts) / ("run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::remove_all(folder);  // a run of a process that had this number before
    std::filesystem::create_directories(folder);
    return folder;
}

// `run` must lie directly inside the screenshot folder, since its parent is where the files go.
// Only regular files move; a subfolder is deleted with the run.
void handOver(const std::filesystem::path& run) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(run, ignored))
        if (entry.is_regular_file(ignored)) std::filesystem::rename(entry.path(), run.parent_path() / entry.path().filename(), ignored);
    std::filesystem::remove_all(run, ignored);
}

namespace {

// Whether a gtest filter of ':'-separated patterns ('*' any run, '?' one character) names the test.
bool filterNames(std::string_view filter, std::string_view test) {
    // The lambda receives itself as `self` to recurse. A '*' either matches nothing or takes one
    // character and stays in place.
    const auto matches = [](std::string_view pattern, std::string_view name, const auto& self) -> bool {
        if (pattern.empty()) return name.empty();
        if (pattern.front() == '*')
            return self(pattern.substr(1), name, self) || (!name.empty() && self(pattern, name.substr(1), self));
        return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
               self(pattern.substr(1), name.substr(1), self);
    };
    // For "A.*:B.c" (7 characters) the patterns are 0 to 3 and 4 to 7; then start becomes 8 and
    // the loop ends.
    for (std::size_t start = 0; start <= filter.size();) {
        const auto end = std::min(filter.find(':', start), filter.size());
        if (matches(filter.substr(start, end - start), test, matches)) return true;
        start = end + 1;
    }
    return false;
}

// Under ctest, the English run of a program names its Vietnamese run's filter
// (TAVIX_VIETNAMESE_FILTER, tests/CMakeLists.txt): a gallery the filter leaves out would be
// checked in English only.
void expectVietnameseRun() {
    const char* filter = std::getenv("TAVIX_VIETNAMESE_FILTER");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, so nothing is judged.
    if (testsInVietnamese() || !filter || !test) return;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    EXPECT_TRUE(filterNames(filter, name)) << name << " keeps a checked screenshot, but the program's Vietnamese run "
                                           << "(tavix_add_vietnamese_run, filter \"" << filter << "\") leaves it out";
}

}  // namespace

bool saveCheckedScreenshot(const std::filesystem::path& path) {
    expectVietnameseRun();
    auto& director = platform::Director::instance();
    const bool was = director.layoutRecords();
    // The check reads the record written with the picture, so recording must be on before the
    // save; the earlier setting is then put back.
    director.setLayoutRecords(true);
    const bool saved = director.saveScreenshot(path.string());
    director.setLayoutRecords(was);
    if (saved) expectReadableLayout(path);
    // Reports the writing alone: layout faults fail the test but still return true.
    return saved;
}

}  // namespace tavix::testing
