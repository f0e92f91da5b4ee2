// The login form drawn through the real renderer, headless, on each of its tabs, and the
// screenshots probed for where the tab captions are drawn: in the middle of their tabs while
// signing in, both 40 points to the right while signing up. The screenshots are kept as
// artefacts and pass the layout check in either language.

#include "ViewsFixture.h"

#include "entry/LoginPaperView.h"
#include "platform/engine/Director.h"
#include "platform/engine/MutableTexture.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <filesystem>
#include <optional>

namespace tavix::entry::test {
namespace {

using platform::Color4B;
using platform::MutableTexture;

class LoginGalleryTest : public views::test::ViewsTest {
protected:
    void TearDown() override {
        if (form_) form_->removeFromSuperview();
        form_.reset();
        ViewsTest::TearDown();
    }
    // The frame as drawn now, kept among the artefacts (in the folder of the test's language) with
    // its layout checked.
    static MutableTexture::Ptr shot(const std::string& name) { return capture(name); }
    // The same without keeping or checking it: a probe with a caption hidden.
    static MutableTexture::Ptr probe(const std::string& name) {
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        platform::Director::instance().drawFrame();
        if (!platform::Director::instance().saveScreenshot(path.string())) return nullptr;
        return MutableTexture::createFromImage(path.string());
    }
    // The middle, across, of where a caption is drawn: of the pixels that change when it is
    // hidden; none when nothing changes.
    static std::optional<float> drawnMiddle(const MutableTexture& withIt, platform::ui::Label& caption,
                                            const std::string& name) {
        caption.setHidden(true);
        auto without = probe(name);
        caption.setHidden(false);
        if (!without) return std::nullopt;
        double sum = 0;
        int count = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x) {
                const Color4B a = withIt.pixelAt(x, y), b = without->pixelAt(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) {
                    sum += x;
                    ++count;
                }
            }
        if (count < 8) return std::nullopt;
        return float(sum / count);
    }
    // The middle, across, of a label's place on the screen.
    static float middleOf(const platform::ui::Label& label) {
        return label.convertToWindow({0, 0}).x + label.bounds().size.width / 2;
    }

    std::shared_ptr<LoginPaperView> form_;
};

TEST_F(LoginGalleryTest, TheTabCaptionsSitInTheirTabsWhileSigningInAndFortyPointsRightWhileSigningUp) {
    form_ = std::make_shared<LoginPaperView>();
    gl().addSubview(form_);
    form_->showInput();
    settle();
    // The tabs' own middles: sign-up at x 128, sign-in at x 200, each as wide as its picture.
    const auto middleOfTab = [](const platform::ui::Label& caption) {
        const auto frame = caption.superview()->frame();
        return frame.minX() + frame.size.width / 2;
    };
    const float kSignUpTab = middleOfTab(*form_->signUpLabel()), kSignInTab = middleOfTab(*form_->signInLabel());
    EXPECT_FLOAT_EQ(form_->signUpLabel()->superview()->frame().minX(), 128);
    EXPECT_FLOAT_EQ(form_->signInLabel()->superview()->frame().minX(), 200);

    auto signingIn = shot("login-sign-in.png");
    ASSERT_TRUE(signingIn);
    const auto signIn = drawnMiddle(*signingIn, *form_->signInLabel(), "login-sign-in-without-caption.png");
    ASSERT_TRUE(signIn) << "the sign-in caption is drawn";
    EXPECT_NEAR(*signIn, kSignInTab, 6);
    const auto signUp = drawnMiddle(*signingIn, *form_->signUpLabel(), "login-sign-in-without-caption.png");
    ASSERT_TRUE(signUp) << "the sign-up caption is drawn";
    EXPECT_NEAR(*signUp, kSignUpTab, 6);

    form_->signUpTouched();
    settle();
    auto signingUp = shot("login-sign-up.png");
    ASSERT_TRUE(signingUp);
    EXPECT_FLOAT_EQ(middleOf(*form_->signUpLabel()), kSignUpTab + LoginPaperView::kSignUpCaptionShift);
    EXPECT_FLOAT_EQ(middleOf(*form_->signInLabel()), kSignInTab + LoginPaperView::kSignUpCaptionShift);
    const auto signUpShifted = drawnMiddle(*signingUp, *form_->signUpLabel(), "login-sign-up-without-caption.png");
    ASSERT_TRUE(signUpShifted) << "the sign-up caption is drawn";
    EXPECT_NEAR(*signUpShifted, kSignUpTab + 40, 6);
    const auto signInShifted = drawnMiddle(*signingUp, *form_->signInLabel(), "login-sign-up-without-caption.png");
    ASSERT_TRUE(signInShifted) << "the sign-in caption is drawn";
    EXPECT_NEAR(*signInShifted, kSignInTab + 40, 6);

    // Back on the sign-in tab, both captions are in their places again.
    form_->signInTouched();
    settle();
    EXPECT_FLOAT_EQ(middleOf(*form_->signInLabel()), kSignInTab);
    EXPECT_FLOAT_EQ(middleOf(*form_->signUpLabel()), kSignUpTab);
}

// The tabs overlap; the front one's picture leaves its first points clear, where the other tab
// and its caption show: a touch there reaches the tab that shows.
TEST_F(LoginGalleryTest, ATouchWhereTheFrontTabsPictureIsClearReachesTheTabThatShowsThere) {
    form_ = std::make_shared<LoginPaperView>();
    gl().addSubview(form_);
    form_->showInput();
    settle();
    ASSERT_TRUE(form_->isSignInActive());
    const auto signIn = form_->signInLabel()->superview()->frame();
    ASSERT_LT(form_->signUpLabel()->superview()->frame().maxX(), signIn.maxX());
    tap({signIn.minX() + 8, signIn.midY()});  // the sign-up tab, seen through the sign-in tab's clear start
    EXPECT_FALSE(form_->isSignInActive());
    settle();
    tap({signIn.maxX() - 8, signIn.midY()});  // the sign-in tab, beside the sign-up tab in front
    EXPECT_TRUE(form_->isSignInActive());
}

}  // namespace
}  // namespace tavix::entry::test
