#pragma once
// A data root of the test's own (settings, documents, caches and the client log) in a fresh
// temporary folder, removed again at the end.

#include <filesystem>
#include <string>

namespace tavix::testing {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string clientLog() const;  // the client log's contents so far

private:
    std::filesystem::path path_;
};

}  // namespace tavix::testing
