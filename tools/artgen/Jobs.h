#pragma once
// What one run makes: jobs, each writing one or more files under the repository root.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

using Bytes = std::vector<std::uint8_t>;
using Files = std::vector<std::pair<std::string, Bytes>>;  // path under the repository root, contents

struct Job {
    std::string name;                // what --only matches (also every file's base name)
    std::function<Files()> make;
};

// Everything the tool makes, from the manifests in `root`/tools/art and the stand-in world in
// `root`/tools/world/world.json.
std::vector<Job> allJobs(const std::filesystem::path& root);

// Jobs of the other producers, each in its own file.
void addPictureJobs(const std::filesystem::path& root, std::vector<Job>& jobs);
void addSheetJobs(const std::filesystem::path& root, std::vector<Job>& jobs);
void addFontJobs(const std::filesystem::path& root, std::vector<Job>& jobs);
void addSoundJobs(const std::filesystem::path& root, std::vector<Job>& jobs);
void addWorldJobs(const std::filesystem::path& root, std::vector<Job>& jobs);

}  // namespace artgen
