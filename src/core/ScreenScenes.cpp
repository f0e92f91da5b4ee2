/*
 * Maps a screen kind to the function that builds its scene, in a static map made at first use.
 * Lookups use find(), so asking for a kind adds no entry.
 */
#include "core/ScreenScenes.h"

#include <map>

namespace tavix {
namespace {

std::map<ScreenScenes::Kind, ScreenScenes::Maker>& makers() {
    static std::map<ScreenScenes::Kind, ScreenScenes::Maker> instance;
    return instance;
}

}  // namespace

void ScreenScenes::install(Kind kind, Maker maker) { makers()[kind] = std::move(maker); }

std::shared_ptr<platform::Scene> ScreenScenes::make(Kind kind) {
    auto found = makers().find(kind);
    // An installed but empty maker counts as none; calling it would throw std::bad_function_call.
    if (found == makers().end() || !found->second) return nullptr;
    return found->second();
}

bool ScreenScenes::has(Kind kind) {
    auto found = makers().find(kind);
    return found != makers().end() && found->second;
}

// The part of this class's interface that only the tests use.

void ScreenScenes::reset() { makers().clear(); }

}  // namespace tavix
