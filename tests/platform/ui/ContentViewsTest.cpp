/*
 * Drives picture, text and spinner views as a running screen would and checks what they show
 * afterwards. Most tests build a view, add it under gl(), then feed it input through frames, taps
 * or Director's text and key calls, and read its state back. The picture-reading test differs: its
 * view is never added to the screen, and it pumps until finished reads have been handed over.
 * Steps within a test build on each other, so an offset, a cached picture or a keyboard focus left
 * by one step is the starting point of the next.
 */
#include "UiFixture.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf8.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Texture.h"
#include "support/InflatingPicture.h"
#include "support/Pump.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavix::platform::ui::test {

using ContentViewsTest = UiTest;

TEST_F(ContentViewsTest, ImageSequenceStepsThroughItsImagesThenStops) {
    auto view = make<ImageView>(Image::named("still.png"));
    view->setAnimationImages({Image::named("a.png"), Image::named("b.png"), Image::named("c.png")});
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    gl().addSubview(view);
    EXPECT_EQ(view->shownImage().name(), "still.png");
    view->startAnimating();
    std::string seen;
    // Forty samples a twentieth of a second apart cover two seconds, far beyond the 0.6 the two
    // rounds take, so the isAnimating check falls well after the end.
    for (int i = 0; i < 40; ++i) {
        // Sampled before the frames advance, so the first letter belongs to the moment of
        // starting. Each image lasts 0.3 / 3 = 0.1 seconds and is seen twice: six letters a round,
        // twelve for both, and the thirteenth is the still's "s".
        seen += view->shownImage().name().substr(0, 1);
        frames(3);  // a twentieth of a second
    }
    EXPECT_EQ(seen.substr(0, 13), "aabbccaabbccs") << "two rounds of a tenth of a second each, then the still";
    EXPECT_FALSE(view->isAnimating());
}

// An image view asked for a picture file shows it once it has been read for the view's place off
// the main thread, or at once when the cache holds it; until then it shows what it showed, and so
// when the file cannot be read; a picture set or asked for later wins over one on its way.
TEST_F(ContentViewsTest, AnImageReadForItsPlaceShowsOnceItHasComeUnlessAnotherCameSince) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "image-view-reads";
    std::filesystem::create_directories(folder);
    const auto write = [&folder](const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before its path is handed out.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    };
    const std::string wide = write("wide.png", tavix::testing::inflatingPng(40, 20));
    const std::string other = write("other.png", tavix::testing::inflatingPng(20, 20));
    const std::string broken = write("broken.png", "not a picture");
    const Size place{20, 10};
    auto view = make<ImageView>(Rect{0, 0, 20, 10});
    const Image before = Image::named("still.png");
    view->setImage(before);

    view->readImage(wide, place);
    EXPECT_EQ(view->image(), before) << "what it showed, while the picture is read";
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    // Kept so that later steps can check for this very texture, not just one of the same size.
    const TexturePtr read = view->image().texture();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixelWidth(), 20) << "scaled down to the place";
    EXPECT_EQ(read->pixelHeight(), 10);

    view->readImage(broken, place);
    // Without waiting here, the next check would pass merely because the read had not finished
    // yet.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    EXPECT_EQ(view->image().texture(), read) << "a file that cannot be read leaves what it showed";

    view->readImage(other, place);
    // Must come before the pump: the read is still on its way when this picture is set.
    view->setImage(before);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    EXPECT_EQ(view->image(), before) << "set since: the picture read comes too late";

    // The same file and place as the first read. The view shows the still at this point and
    // nothing is pumped before the check, so the texture can only come from the call itself.
    view->readImage(wide, place);
    EXPECT_EQ(view->image().texture(), read) << "the cache's, at once";
}

TEST_F(ContentViewsTest, ReadOnlyTextViewWrapsAndScrollsItsText) {
    auto view = make<TextView>(Rect{10, 10, 160, 80});
    view->setEditable(false);
    view->setFont(gameFont(11));
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Line of chat number " + std::to_string(i) + ". ";
    view->setText(text);
    gl().addSubview(view);
    EXPECT_GT(view->contentSize().height, 80) << "taller than the view: it scrolls";
    EXPECT_FALSE(view->canBecomeFirstResponder());
    view->scrollToEnd(false);
    // The furthest offset is the content's height less the view's own 80.
    EXPECT_FLOAT_EQ(view->contentOffset().y, view->contentSize().height - 80);
    view->setText("short");
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0) << "a shorter text brings it back in range";
    tap({20, 20});
    EXPECT_FALSE(view->isFirstResponder());
}

TEST_F(ContentViewsTest, EditableTextViewTakesLinesUpToTheDelegatesCap) {
    struct Cap : TextViewDelegate {
        std::vector<std::string> log;
        bool shouldChangeTextInRange(TextView& v, TextRange range, const std::string& replacement) override {
            // The length the text would have after the edit: what is there, less the replaced
            // range, plus the new text. After "Hello" and a line break that is 6 - 0 + 7 = 13 for
            // "friend!", which is refused whole, and 6 - 0 + 3 = 9 for "you", which goes in.
            return utf8::length(v.text()) - range.length + utf8::length(replacement) <= 12;
        }
        void textViewDidBeginEditing(TextView&) override { log.push_back("began"); }
        // Logs the whole text after each change, so a refused edit shows up as a missing entry.
        void textViewDidChange(TextView& v) override { log.push_back(v.text()); }
        void textViewDidEndEditing(TextView&) override { log.push_back("ended"); }
    } cap;
    auto view = make<TextView>(Rect{10, 10, 160, 80});
    view->setTextDelegate(&cap);
    gl().addSubview(view);
    tap({50, 50});
    ASSERT_TRUE(view->isFirstResponder());
    Director::instance().textInput("Hello");
    // Return adds a line break here and editing goes on; it is Escape below that ends it.
    Director::instance().keyDown(KeyReturn);
    Director::instance().textInput("friend!");  // would make 13
    Director::instance().textInput("you");
    Director::instance().keyDown(KeyBackspace);
    Director::instance().keyDown(KeyEscape);
    EXPECT_EQ(view->text(), "Hello\nyo");
    EXPECT_EQ(cap.log, (std::vector<std::string>{"began", "Hello", "Hello\n", "Hello\nyou", "Hello\nyo", "ended"}));
    Director::instance().drawFrame();  // draws with its caret without trouble
}

TEST_F(ContentViewsTest, ActivityIndicatorTurnsWhileAnimatingAndHidesWhenStopped) {
    auto spinner = make<ActivityIndicator>(IndicatorStyle::WhiteLarge);
    gl().addSubview(spinner);
    EXPECT_TRUE(spinner->isHidden());
    // No frame was given: the size comes from the style.
    EXPECT_EQ(spinner->bounds().size, (Size{37, 37}));
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Read before any frame passes. The comparison below needs ten frames to be something other
    // than a whole number of turns.
    int first = spinner->currentSpoke();
    frames(10);
    EXPECT_NE(spinner->currentSpoke(), first);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    tap({10, 10});
    EXPECT_EQ(layer->began, 1) << "a spinner takes no touches";
}

}  // namespace tavix::platform::ui::test
