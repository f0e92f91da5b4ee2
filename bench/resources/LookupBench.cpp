// Downloaded-file lookups over a caches folder of 5,000 files: the resource link table of an
// update naming 1,250 items (four folders each), with every file cached and listed.
#include "core/resources/ResourceCache.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using tavix::ResourceCache;

constexpr int kItems = 1250;
const std::string kBase = "http://res.bench/r/";

// Builds the folder and link table once and removes the folder again when the program ends.
// ResourceCache's state is static, so the benchmarks share whatever this sets up.
class CacheOf5000 {
public:
    CacheOf5000() : root_(std::filesystem::temp_directory_path() / ("tavix-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        tavix::platform::Paths::setRoot(root_);
        ResourceCache::reset();
        for (const char* folder : {"shop", "character1", "demo", "text1"}) {
            std::vector<std::string> links;
            for (int id = 1; id <= kItems; ++id) {
                links.push_back(kBase + folder + "/" + std::to_string(id) + (std::string(folder) == "text1" ? ".txt" : ".png"));
                // The files are empty, as the lookups are timed by name; 4 folders x 1250 ids make
                // the 5,000.
                tavix::platform::Files::writeAtomically(ResourceCache::getResourceFolder() / ResourceCache::cacheName(links.back()), "");
            }
            ResourceCache::appendResourceLink("ITEM", kBase, links);
        }
        // Only the link is added, no file is written for it.
        ResourceCache::appendResourceLink("MAGIC", kBase, {kBase + "demo/99999.png"});
        // Comes after the last write, so that the listing takes in all 5,000 files.
        ResourceCache::setResourceFolderContents();
    }
    ~CacheOf5000() {
        ResourceCache::reset();
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
};

CacheOf5000& cache() {
    static CacheOf5000 instance;
    return instance;
}

void BM_GetItemObjectFound(benchmark::State& state) {
    // Outside the loop, so the first call's file writing is not timed.
    cache();
    int id = 0;
    for (auto _ : state) {
        // Ids run 1 to 1250, then wrap to 1.
        benchmark::DoNotOptimize(ResourceCache::getItemObject(id % kItems + 1));
        ++id;
    }
}
BENCHMARK(BM_GetItemObjectFound);

void BM_GetItemObjectMissingFallsBackToMagic(benchmark::State& state) {
    cache();
    int id = 0;
    for (auto _ : state) {
        // Ids run 1251 to 2250, all past the last ITEM link.
        benchmark::DoNotOptimize(ResourceCache::getItemObject(kItems + 1 + id % 1000));
        ++id;
    }
}
BENCHMARK(BM_GetItemObjectMissingFallsBackToMagic);

void BM_GetCachedResourceCharacterPart(benchmark::State& state) {
    cache();
    int id = 0;
    for (auto _ : state) {
        // Building the id's string is part of the measured time.
        benchmark::DoNotOptimize(
            ResourceCache::getCachedResource(std::to_string(id % kItems + 1), "ITEM", "png", tavix::kResourceCharacter));
        ++id;
    }
}
BENCHMARK(BM_GetCachedResourceCharacterPart);

}  // namespace
