#pragma once
// The pictures a resource host may serve that cost far more than their files, or lie about
// themselves, for a place of a given size, each with what reading it for that place must give:
// refused at its header, or decoded off the main thread and no larger than the place. Every
// place that shows a downloaded picture is tried with the whole table.

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tavix::testing {

struct HostilePicture {
    std::string what;      // for the test's trace
    std::string bytes;     // the file
    int width, height;     // the size its header claims
    bool refused;          // at its header: a side more than four times the place's
    bool shows;            // when not refused: a picture comes of it (a PNG whose data end early gives none)
};

// The table for a place of `place` pixels: PNG, JPEG and BMP, whole or cut short, inflating far
// past the place, a little past it, or claiming a size their data do not hold.
std::vector<HostilePicture> hostilePictures(platform::Size place);
// Pictures smaller than a place of `place` pixels, all read (none refused), one colour each
// (inflatingPng's): half the place's size, the place's width and a fifth of its height, and a
// single pixel. A place that fills itself with its picture (a terrain's) scales them up.
std::vector<HostilePicture> smallerPictures(platform::Size place);

// Once the pictures asked for have been shown: the picture of `name` (as the game's image lookup
// finds it) read for the place is what the case says (none when refused, with the refusal in
// `said`, the console's output meanwhile; else at most the place, fitted to it), and the file was
// never read whole nor decoded on the main thread (platform::TextureCache::noteMainThreadDecodes,
// which the test turns on).
::testing::AssertionResult readAsTheCaseSays(const HostilePicture& hostile, const std::string& name,
                                             platform::Size place, const std::string& said);

// One case tried in its place: `show` builds the place for the picture and hands back what it
// shows; once the pictures asked for are shown, the picture of `name` (asked once the place is
// built, which may list it) was read as the case says (the console caught meanwhile) and the
// place shows it, or `before` when none came of it.
void expectShownAsRead(const HostilePicture& hostile, const std::function<std::string()>& name, platform::Size place,
                       const std::function<std::function<platform::TexturePtr()>()>& show,
                       const platform::TexturePtr& before = nullptr);

// A table of places (each with `folder` among the downloads, the `place` it fills in pixels, the
// `name` the game looks the picture of an id up by and `show`, which builds the place for an id
// and hands back what it shows), tried with every hostile picture: each case's file is
// <folder>/<place's folder>/<id>.png, the ids counted from `firstId`, place after place.
template <class Places>
void writeHostilePictures(const std::filesystem::path& folder, const Places& places, int firstId) {
    for (const auto& place : places)
        for (const auto& hostile : hostilePictures(place.place)) {
            const auto file = folder / place.folder / (std::to_string(firstId++) + ".png");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << hostile.bytes;
        }
}
template <class Places>
void tryEveryPlace(const Places& places, int firstId) {
    int id = firstId;
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        for (const auto& hostile : hostilePictures(place.place)) {
            SCOPED_TRACE(hostile.what);
            expectShownAsRead(hostile, [&] { return place.name(id); }, place.place, [&] { return place.show(id); });
            ++id;
        }
    }
}

}  // namespace tavix::testing
