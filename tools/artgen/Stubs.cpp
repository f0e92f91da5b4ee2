#include "Jobs.h"
namespace artgen {
void addSheetJobs(const std::filesystem::path&, std::vector<Job>&) {}
void addFontJobs(const std::filesystem::path&, std::vector<Job>&) {}
void addSoundJobs(const std::filesystem::path&, std::vector<Job>&) {}
void addWorldJobs(const std::filesystem::path&, std::vector<Job>&) {}
}  // namespace artgen
