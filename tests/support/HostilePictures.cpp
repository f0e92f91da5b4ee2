/*
 * Builds tables of picture files for a place of a given size and checks that the texture cache and
 * the place treat each as its row says. expectShownAsRead drives a case: it builds the place,
 * pumps until the pictures are shown, then passes the captured console text to readAsTheCaseSays.
 * That check looks into the shared platform::TextureCache, so it has to come after the pump.
 */
#include "support/HostilePictures.h"

#include "core/GameController.h"
#include "platform/engine/Texture.h"
#include "support/InflatingPicture.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavix::testing {

// The refused rows must pass four times the place on a side: for a place of 100 x 50, 401 x 50 is
// too wide by one pixel while 300 x 150 is read. The rows of fixed size do so for a place under
// 1000 pixels wide; for a wider one `refused` may no longer hold.
std::vector<HostilePicture> hostilePictures(platform::Size place) {
    const int width = int(std::lround(place.width)), height = int(std::lround(place.height));
    // The headers take 138 bytes, so 176 leaves 38 bytes of scan data: 152 of the 262144 blocks,
    // at two bits each.
    const std::string jpegCutShort = inflatingJpeg(8192, 2048).substr(0, 176);
    return {
        {"a PNG of 8192 x 2048 pixels in 65 KB", inflatingPng(8192, 2048), 8192, 2048, true, false},
        {"a PNG of 4096 x 4096 pixels at 16 bits a channel", inflatingPng(4096, 4096, 0x5a28aaff, 16), 4096, 4096, true,
         false},
        {"a PNG under a hundred bytes claiming 4000 x 4000 pixels", lyingPng(4000, 4000), 4000, 4000, true, false},
        {"a JPEG of 176 bytes claiming 8192 x 2048 pixels, cut short", jpegCutShort, 8192, 2048, true, false},
        {"a PNG a pixel wider than four times the place", inflatingPng(4 * width + 1, height), 4 * width + 1, height,
         true, false},
        {"a PNG three times the place", inflatingPng(3 * width, 3 * height), 3 * width, 3 * height, false, true},
        {"a JPEG three times the place", inflatingJpeg(3 * width, 3 * height), 3 * width, 3 * height, false, true},
        {"a JPEG three times the place, cut short after its headers",
         inflatingJpeg(3 * width, 3 * height).substr(0, 160), 3 * width, 3 * height, false, true},
        {"a BMP twice the place, a byte a pixel", paletteBmp(2 * width, 2 * height), 2 * width, 2 * height, false, true},
        {"a PNG claiming twice the place whose data hold one pixel", lyingPng(2 * width, 2 * height), 2 * width,
         2 * height, false, false},
    };
}

std::vector<HostilePicture> smallerPictures(platform::Size place) {
    const int width = int(std::lround(place.width)), height = int(std::lround(place.height));
    const auto png = [](std::string what, int w, int h) { return HostilePicture{std::move(what), inflatingPng(w, h), w, h, false, true}; };
    // The divisions round down, so std::max keeps a tiny place from asking for a side of 0: a
    // height of 4 gives 4 / 5 = 0, raised to 1.
    return {
        png("a PNG of half the place's size", std::max(1, width / 2), std::max(1, height / 2)),
        png("a PNG as wide as the place and a fifth as high", width, std::max(1, height / 5)),
        png("a PNG of a single pixel", 1, 1),
    };
}

::testing::AssertionResult readAsTheCaseSays(const HostilePicture& hostile, const std::string& name,
                                             platform::Size place, const std::string& said) {
    const auto path = GameController::resourceImagePath(name);
    if (!path) return ::testing::AssertionFailure() << "no file for " << name;
    // Checked before the cases part, so a full-size read fails a refused picture too.
    if (platform::TextureCache::cachedImage(path->string(), {}))
        return ::testing::AssertionFailure() << "read whole: " << *path;
    const auto decoded = platform::TextureCache::mainThreadDecodes();
    if (std::find(decoded.begin(), decoded.end(), path->string()) != decoded.end())
        return ::testing::AssertionFailure() << "decoded on the main thread: " << *path;
    const platform::TexturePtr read = platform::TextureCache::cachedImage(path->string(), place);
    const std::string placeText = std::to_string(std::lround(place.width)) + " x " + std::to_string(std::lround(place.height));
    if (hostile.refused) {
        // Searched for word for word in the console's output, so it must change along with the
        // cache's message. A null picture alone proves no refusal, since a failed decode gives
        // that as well.
        const std::string refusal = "Picture refused, " + std::to_string(hostile.width) + " x " +
                                    std::to_string(hostile.height) + " pixels for " + placeText + ": " + path->string();
        if (read) return ::testing::AssertionFailure() << "a picture came of it";
        if (said.find(refusal) == std::string::npos)
            return ::testing::AssertionFailure() << "not refused at its header (\"" << refusal << "\"): " << said;
        return ::testing::AssertionSuccess();
    }
    if (!hostile.shows) {
        if (read) return ::testing::AssertionFailure() << "a picture came of it";
        return ::testing::AssertionSuccess();
    }
    if (!read) return ::testing::AssertionFailure() << "no picture came of it: " << said;
    // Fitted: inside the place, one side as long as the place's (proportions kept, rounded).
    const int width = read->pixelWidth(), height = read->pixelHeight();
    // The upper limit is strict, but the fit allows one pixel for rounding: for 100 x 50, a
    // picture of 99 x 49 passes, 101 x 50 is too large and 98 x 48 fits neither side.
    const bool inside = width <= std::lround(place.width) && height <= std::lround(place.height);
    const bool fitted = std::abs(width - std::lround(place.width)) <= 1 || std::abs(height - std::lround(place.height)) <= 1;
    if (!inside || !fitted)
        return ::testing::AssertionFailure() << "read at " << width << " x " << height << " for " << placeText;
    return ::testing::AssertionSuccess();
}

void expectShownAsRead(const HostilePicture& hostile, const std::function<std::string()>& name, platform::Size place,
                       const std::function<std::function<platform::TexturePtr()>()>& show,
                       const platform::TexturePtr& before) {
    ::testing::internal::CaptureStderr();
    const auto shown = show();
    // Kept for later, because an ASSERT_TRUE failing here would return with stderr still captured,
    // and the next CaptureStderr would abort.
    const bool arrived = pumpUntilPicturesShown();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(arrived) << "the pictures never arrived";
    const std::string named = name();
    EXPECT_TRUE(readAsTheCaseSays(hostile, named, place, said));
    const platform::TexturePtr picture = pictureReadFor(named, place);
    EXPECT_EQ(shown(), picture ? picture : before) << "the picture read for the place, or what it showed before";
}

}  // namespace tavix::testing
