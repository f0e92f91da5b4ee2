// artgen: draws the game's pictures, sprite sheets, bitmap font, sounds and the stand-in's
// downloadable resources from the manifests in tools/art and the world in tools/world.
//
//   artgen [--root REPOSITORY] [--only NAME,NAME...] [--verify] [--list] [--jobs N] [--out FOLDER]
//
// --out writes under another folder instead of the repository (for trying pictures out).
// --verify makes everything asked for in memory and compares it with the files in the
// repository, byte for byte, instead of writing them; it fails when any differs.

#include "Jobs.h"
#include "Text.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace artgen {

// The order here is the order in which --list prints the jobs and the threads take them up. An
// exception from any of these calls goes through to main, which reports it and ends with 1.
std::vector<Job> allJobs(const fs::path& root) {
    std::vector<Job> jobs;
    addPictureJobs(root, jobs);
    addSheetJobs(root, jobs);
    addFontJobs(root, jobs);
    addSoundJobs(root, jobs);
    addWorldJobs(root, jobs);
    return jobs;
}

}  // namespace artgen

namespace {

// Empty parts are dropped and repeats merge, so "a,,b,a" gives a and b. Spaces are kept as part of
// a name.
std::set<std::string> splitNames(const std::string& text) {
    std::set<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ','))
        if (!name.empty()) names.insert(name);
    return names;
}

// A file that cannot be opened comes back as no bytes rather than as an error, so a caller that
// must tell the two apart has to check for the file first.
artgen::Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return artgen::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Status 2 marks a wrong command line; failed work ends with 1.
int usage() {
    std::fprintf(stderr, "usage: artgen [--root REPOSITORY] [--only NAME,NAME...] [--verify] [--list] [--jobs N] [--out FOLDER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = fs::current_path();
    fs::path out;
    std::set<std::string> only;
    bool verify = false, list = false;
    // hardware_concurrency may return 0 when the number is not known, hence the lower bound of 1.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its i + 1 < argc test and falls
        // through to the usage text.
        if (arg == "--root" && i + 1 < argc) root = argv[++i];
        else if (arg == "--only" && i + 1 < argc) only = splitNames(argv[++i]);
        else if (arg == "--verify") verify = true;
        else if (arg == "--list") list = true;
        else if (arg == "--jobs" && i + 1 < argc) workers = unsigned(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else return usage();
    }
    // Without this hint SDL may turn an interrupt into a quit event, and no event loop runs here
    // to act on it. It must be set before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    artgen::setFontFolder(root / "bundle" / "fonts");

    std::vector<artgen::Job> jobs;
    try {
        jobs = artgen::allJobs(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    if (!only.empty()) {
        // Starts as all the names asked for; each job that matches strikes its name out, so what
        // is left names no job.
        std::set<std::string> unknown = only;
        std::erase_if(jobs, [&](const artgen::Job& job) {
            if (!only.count(job.name)) return true;
            unknown.erase(job.name);
            return false;
        });
        for (const auto& name : unknown) {
            std::fprintf(stderr, "artgen: nothing is called %s\n", name.c_str());
            return 1;
        }
    }
    if (list) {
        for (const auto& job : jobs) std::printf("%s\n", job.name.c_str());
        return 0;
    }

    // Hands out the jobs: each next++ gives a different index, so no two threads make the same job
    // and the list, which no longer changes, is read without a lock.
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex report;
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            artgen::Files files;
            try {
                files = jobs[i].make();
            } catch (const std::exception& e) {
                std::lock_guard lock(report);
                std::fprintf(stderr, "artgen: %s: %s\n", jobs[i].name.c_str(), e.what());
                // A job that throws counts as one failure and the thread goes on with the next, so
                // one run reports every such job.
                ++failures;
                continue;
            }
            for (const auto& [relative, bytes] : files) {
                // --out, when given, takes the place of the root for comparing as well as for
                // writing.
                const fs::path path = (out.empty() ? root : out) / relative;
                if (verify) {
                    // Existence is tested first because readFile gives no bytes for a missing
                    // file, which would equal an output that is meant to be empty.
                    if (!fs::exists(path) || readFile(path) != bytes) {
                        std::lock_guard lock(report);
                        std::fprintf(stderr, "artgen: %s differs from what the tool makes\n", relative.c_str());
                        ++failures;
                    }
                    continue;
                }
                fs::create_directories(path.parent_path());
                std::ofstream file(path, std::ios::binary | std::ios::trunc);
                file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                if (!file) {
                    std::lock_guard lock(report);
                    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
                    ++failures;
                }
            }
        }
    };
    std::vector<std::thread> threads;
    // No more threads than jobs: 8 workers with 3 jobs start 3 threads, and an empty list starts
    // none.
    for (unsigned t = 0; t < std::min<std::size_t>(workers, jobs.size()); ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    // Read after the joins, when no thread can add to the count any more.
    if (failures > 0) return 1;
    std::printf("artgen: %zu %s\n", jobs.size(), verify ? "checked, all equal" : "made");
    return 0;
}
