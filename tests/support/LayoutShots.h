#pragma once
// Screen tests in either language, their screenshots checked for layout: the text table a test
// draws with (TAVIX_TEST_LANGUAGE, which ctest sets to "VNTexts.plist" for the Vietnamese run of
// the galleries and of the end-to-end tests; English otherwise), the folder its screenshots go to
// (an "en" and a "vi" folder of the artefacts, so the two runs never share a file; an end-to-end
// test writes into a folder of its own run inside it and hands its files over when it ends, so
// that runs at the same time never remove or overwrite each other's files while they work), and
// the screenshot taken with its layout record and checked (support/LayoutCheck.h).

#include <filesystem>
#include <string>

namespace tavix::testing {

std::string testLanguage();                // "EnglistTexts.plist" or "VNTexts.plist"
bool testsInVietnamese();
// An end-to-end client in the test's language: the settings member that chooses its text table,
// and the code it tells the server.
std::string languageSetting();             // "\"LANGUAGE\": \"EnglistTexts.plist\"" or the Vietnamese table
std::string languageCode();                // "eng" or "vie"
// A text a test lays on its screen for a server or a player (an item's, a map's or a table's
// name, a chat line, a notice) in the test's language, as a server would send it to that client.
std::string inTestLanguage(const std::string& english, const std::string& vietnamese);
// A name or description of the stand-in world (tools/world/world.json: an item's, a map's or a
// spell's) in the test's language; any other text as it is.
std::string worldText(const std::string& english);
// The folder of the test's screenshots within its artefacts folder: "en" or "vi".
std::filesystem::path shotFolder(const std::filesystem::path& artefacts);
// A new empty folder of this run's own inside the test's screenshot folder (named by the process
// and a count), and its hand-over: its files moved into the screenshot folder over older copies,
// then the run's folder removed.
std::filesystem::path runFolder(const std::filesystem::path& artefacts);
void handOver(const std::filesystem::path& run);
// Draws nothing new: writes the frame as the director draws it now to `path`, with its layout
// record beside it, and adds a test failure for each layout fault. False when it cannot write.
// Under ctest, an English gallery whose program's Vietnamese run leaves its test out fails too.
bool saveCheckedScreenshot(const std::filesystem::path& path);

}  // namespace tavix::testing
