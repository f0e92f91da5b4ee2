#pragma once
// The two text tables a player can choose, by the names the settings keep.

namespace tavix::entry {

inline constexpr const char* kVietnamese = "VNTexts.plist";
inline constexpr const char* kEnglish = "EnglistTexts.plist";

}  // namespace tavix::entry
