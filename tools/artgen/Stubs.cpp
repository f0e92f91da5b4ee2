/*
 * Font, sound and map job builders that append nothing and leave the list unchanged.
 */
#include "Jobs.h"
#include "World.h"
namespace artgen {
void addFontJobs(const std::filesystem::path&, std::vector<Job>&) {}
void addSoundJobs(const std::filesystem::path&, std::vector<Job>&) {}
void addMapJobs(const nlohmann::json&, std::vector<Job>&) {}
}  // namespace artgen
