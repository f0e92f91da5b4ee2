#pragma once
// In-process screen tests in either language, their screenshots checked for layout: the text
// table a test draws with (TAVIX_TEST_LANGUAGE, which ctest sets to "VNTexts.plist" for the
// Vietnamese run of the galleries; English otherwise), the folder its screenshots go to (a
// "vi" folder of its own for Vietnamese, so the two runs never share a file), and the
// screenshot taken with its layout record and checked (support/LayoutCheck.h).

#include <filesystem>
#include <string>

namespace tavix::testing {

std::string testLanguage();                // "EnglistTexts.plist" or "VNTexts.plist"
bool testsInVietnamese();
// The folder of the test's screenshots within its artefacts folder.
std::filesystem::path shotFolder(const std::filesystem::path& artefacts);
// Draws nothing new: writes the frame as the director draws it now to `path`, with its layout
// record beside it, and adds a test failure for each layout fault. False when it cannot write.
bool saveCheckedScreenshot(const std::filesystem::path& path);

}  // namespace tavix::testing
