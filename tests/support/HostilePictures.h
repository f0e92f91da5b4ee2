#pragma once
// The pictures a resource host may serve that cost far more than their files, or lie about
// themselves, for a place of a given size, each with what reading it for that place must give:
// refused at its header, or decoded off the main thread and no larger than the place. Every
// place that shows a downloaded picture is tried with the whole table.

#include "platform/engine/Geometry.h"

#include <gtest/gtest.h>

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

// Once the pictures asked for have been shown: the picture of `name` (as the game's image lookup
// finds it) read for the place is what the case says (none when refused, with the refusal in
// `said`, the console's output meanwhile; else at most the place, fitted to it), and the file was
// never read whole nor decoded on the main thread (platform::TextureCache::noteMainThreadDecodes,
// which the test turns on).
::testing::AssertionResult readAsTheCaseSays(const HostilePicture& hostile, const std::string& name,
                                             platform::Size place, const std::string& said);

}  // namespace tavix::testing
