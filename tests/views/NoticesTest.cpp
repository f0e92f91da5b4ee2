// Toasts and the world-chat banner, the busy overlay, and the seams through which the handlers
// reach them. Text metrics are fixed (7 points a character, 17 a line) where positions are
// checked.

#include "ViewsFixture.h"

#include "core/Screen.h"
#include "core/model/Player.h"
#include "core/social/SocialRecords.h"
#include "handlers/HandlerFrame.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/AlertDialog.h"
#include "views/CharacterInfo.h"
#include "views/CommonViews.h"
#include "views/DialogView.h"
#include "views/Toast.h"

#include <algorithm>
#include <filesystem>

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// A chat window that only counts its showings on the world tab.
class WorldTabWindow final : public ChatWindowView {
public:
    explicit WorldTabWindow(int& opened) : opened_(opened) {}
    bool isShown() const override { return shown_; }
    void addToGLView() override { shown_ = true; }
    void closeDialog() override { shown_ = false; }
    void bringToFront() override {}
    void showGlobalChat() override { ++opened_; }
    void showNowChat() override {}
    void hideNowChat() override {}
    void showWithFriendId(std::int32_t, const std::string&) override {}
    void onGlobalChat() override {}
    void onReceiveMessage(const std::shared_ptr<const ChatMessage>&) override {}
    void onGetMsgHistoryOfFriendId(std::int32_t) override {}
    void resetChat() override {}
    void onDeleteChat() override {}
    void drawNowChat(const ChatLog&) override {}
    void addNowChat(const std::shared_ptr<ChatMessage>&, bool) override {}
    void clearNowChat() override {}
    void setTarget(LifeGuard, std::function<void()>) override {}
    std::string mChatFull() const override { return {}; }
    std::string mText() const override { return {}; }

private:
    int& opened_;
    bool shown_ = false;
};

class NoticesTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        fixedMetrics();
    }
    // The toast labels on the game view, oldest first.
    static std::vector<Label*> toasts() {
        std::vector<Label*> found;
        for (const auto& view : gl().subviews())
            if (auto* label = dynamic_cast<Label*>(view.get()); label != nullptr && view->tag() == Toast::kTag)
                found.push_back(label);
        return found;
    }
    // The frame as drawn now (a probe, not a kept screenshot).
    static platform::MutableTexture::Ptr frameNow(const std::string& name) {
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        platform::Director::instance().drawFrame();
        if (!platform::Director::instance().saveScreenshot(path.string())) return nullptr;
        return platform::MutableTexture::createFromImage(path.string());
    }
    static std::vector<float> tops() {
        std::vector<float> y;
        for (auto* toast : toasts()) y.push_back(toast->frame().minY());
        return y;
    }
};

TEST_F(NoticesTest, NewMessagesPushTheOlderOnesUpAndTheUpperHalfClearsAtOnce) {
    // A one-line message is 17 high; each new one pushes every message up by 17 + 3.
    const std::vector<std::vector<float>> expected = {
        {243},
        {223, 243},
        {203, 223, 243},
        {183, 203, 223, 243},
        {163, 183, 203, 223, 243},
        {143, 163, 183, 203, 223, 243},
        {143, 163, 183, 203, 223, 243},  // the seventh: the oldest, at y 143, went without fading
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Toast::makeText("message " + std::to_string(i + 1), 4);
        EXPECT_EQ(tops(), expected[i]) << "after message " << i + 1;
    }
    EXPECT_EQ(toasts().front()->text(), "message 2");
    for (auto* toast : toasts()) {
        EXPECT_EQ(toast->frame().size.height, 17);
        EXPECT_EQ(toast->textColor(), kTitleGold);
        EXPECT_EQ(toast->cornerRadius(), 4);
        EXPECT_EQ(toast->borderWidth(), 2);
    }
}

TEST_F(NoticesTest, AMessageIsAsWideAsItsTextAndWrapsPast450Points) {
    struct Case {
        std::size_t characters;
        Size size;
    };
    const Case cases[] = {{10, {120, 17}}, {57, {449, 17}}, {58, {450, 34}}, {64, {450, 34}}};
    for (const auto& c : cases) {
        Toast::makeText(std::string(c.characters, 'x'), 4);
        const Rect frame = toasts().back()->frame();
        EXPECT_EQ(frame.size, c.size) << c.characters;
        EXPECT_EQ(frame.midX(), 240) << c.characters;
        EXPECT_EQ(frame.maxY(), 280 - c.size.height - 3) << "its bottom moved up by its own height and 3";
        for (auto* toast : toasts()) toast->removeFromSuperview();
    }
}

TEST_F(NoticesTest, ATextShowsOnceWhileItLivesAndFadesOutAfterItsSeconds) {
    Toast::makeText("Saved", 2);
    Toast::makeText("Saved", 2);
    EXPECT_EQ(toasts().size(), 1u);
    Animator::update(2.0);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->presentedAlpha(), 1) << "full for its seconds";
    Animator::update(0.125);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_GT(toasts()[0]->presentedAlpha(), 0);
    EXPECT_LT(toasts()[0]->presentedAlpha(), 1);
    Animator::update(0.2);
    EXPECT_TRUE(toasts().empty()) << "gone at the end of its fade";
    Toast::makeText("Saved", 2);
    EXPECT_EQ(toasts().size(), 1u) << "shown again once the first has gone";

    // Said again as it fades: whole again, and its seconds from then on.
    Animator::update(2.1);
    ASSERT_LT(toasts()[0]->presentedAlpha(), 1);
    Toast::makeText("Saved", 2);
    ASSERT_EQ(toasts().size(), 1u) << "no second copy";
    Animator::update(0);
    EXPECT_EQ(toasts()[0]->presentedAlpha(), 1);
    Animator::update(1.99);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->presentedAlpha(), 1);
    Animator::update(0.3);
    EXPECT_TRUE(toasts().empty());
}

// A message stays at least as long as it takes to read (a second, and one for every 15
// characters): a handler's 2 s are too short for a sentence of the server's.
TEST_F(NoticesTest, AMessageStaysLongEnoughToRead) {
    struct Case {
        std::string text;
        int seconds;    // asked for
        double stays;   // full, before its fade
    };
    const Case cases[] = {
        {"Collect more of this gift in the arena first.", 2, 4},  // 45 characters
        {"Hãy thu thập thêm món quà này ở đấu trường trước.", 2, 5},  // 49, however many bytes
        {"Collect more of this gift in the arena first.", 6, 6},  // longer when asked
        {"Saved", 2, 2},
        {"fifteen letter!", 2, 2},
        {"sixteen letters!", 2, 3},
    };
    for (const auto& c : cases) {
        for (auto* toast : toasts()) toast->removeFromSuperview();
        Toast::makeText(c.text, c.seconds);
        Animator::update(c.stays - 0.01);
        ASSERT_EQ(toasts().size(), 1u) << c.text;
        EXPECT_EQ(toasts()[0]->presentedAlpha(), 1) << c.text;
        Animator::update(0.02);
        EXPECT_LT(toasts()[0]->presentedAlpha(), 1) << c.text << ": its fade begins";
        Animator::update(Toast::kFadeSeconds);
        EXPECT_TRUE(toasts().empty()) << c.text;
    }
}

TEST_F(NoticesTest, TheBannerStandsAloneOpensTheChatAndTouchesPassThroughMessages) {
    int opened = 0;
    ChatController::setWindowMaker([&] { return std::make_unique<WorldTabWindow>(opened); });
    // A view that takes touches under the messages (a control there would send them elsewhere).
    struct Ground : View {
        using View::View;
        void touchesEnded(const ViewTouch&) override { ++touched; }
        int touched = 0;
    };
    auto under = make<Ground>(Rect{0, 200, 480, 80});
    gl().addSubview(under);

    Toast::makeGlobalMessText("bob: hi");
    Toast::makeGlobalMessText("bob: hi");  // no duplicate test for banners
    std::vector<ToastGlobal*> banners;
    for (const auto& view : gl().subviews())
        if (auto* banner = dynamic_cast<ToastGlobal*>(view.get())) banners.push_back(banner);
    ASSERT_EQ(banners.size(), 2u);
    // 7 characters of 7 points, and 50: 99 wide, its bottom on y 300.
    EXPECT_EQ(banners[0]->frame(), (Rect{240 - 49.5f, 283, 99, 17}));
    EXPECT_EQ(banners[0]->tag(), Toast::kTag);
    EXPECT_EQ(banners[0]->mText()->frame(), (Rect{0, 0, 99, 17}));
    auto other = make<Label>();
    other->setText("bob: hi");
    banners[1]->setMText(other);
    EXPECT_EQ(banners[1]->mText(), other.get());
    EXPECT_EQ(other->superview(), banners[1]);
    EXPECT_EQ(other->frame(), (Rect{0, 0, 99, 17})) << "the banner's whole box";
    Toast::makeText("A message", 2);
    EXPECT_EQ(banners[0]->frame().minY(), 283) << "messages never push the banner";

    tap(toasts().front()->frame().origin + Point{5, 5});
    EXPECT_EQ(under->touched, 1) << "a touch on a message reaches the view below it";
    tap({240, 290});
    EXPECT_EQ(opened, 1) << "a touch on the banner opens the chat window";

    auto later = make<View>(Rect{0, 0, 5, 5});
    gl().addSubview(later);
    Toast::bringAllToastToFront();
    EXPECT_EQ(gl().subviews()[gl().subviews().size() - 4].get(), later.get()) << "both banners and the message above";
    Toast::removeAllToast();
    EXPECT_TRUE(banners[0]->isHidden());
    EXPECT_TRUE(toasts().front()->isHidden());

    Animator::update(2.1);
    EXPECT_LT(banners[0]->mText()->presentedAlpha(), 1) << "the text fades";
    EXPECT_EQ(banners[0]->presentedAlpha(), 1) << "its box stays";
    Animator::update(0.3);
    EXPECT_EQ(gl().subviews().back().get(), later.get()) << "everything tagged has gone";
}

TEST_F(NoticesTest, AMessageStandsClearOfTheControlsAPlayerCouldTapAndAboveLaterDialogs) {
    // "Saved": 5 characters of 7 points and 50, 17 high; its place in the stack is y 243 to 260.
    auto start = make<Button>(Rect{150, 230, 180, 40});  // y 230 to 270 under its middle
    gl().addSubview(start);
    Toast::makeText("Saved", 4);
    ASSERT_EQ(toasts().size(), 1u);
    Label* saved = toasts()[0];
    EXPECT_EQ(saved->frame(), (Rect{197.5f, 270, 85, 17})) << "the nearest clear place: just below the button";
    // A second message stands clear of the button and of the first.
    Toast::makeText("Bought it", 4);
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(saved->frame().minY(), 213) << "its place pushed up to 223: just above the button";
    EXPECT_EQ(toasts()[1]->frame().minY(), 270) << "just below the button";

    // Switched off, the button no longer holds them off: each goes back to its place in the stack.
    start->setEnabled(false);
    frames(1);
    EXPECT_EQ(saved->frame().minY(), 223);
    EXPECT_EQ(toasts()[1]->frame().minY(), 243);

    // A dialog opened later: the messages stay over its dim, and clear of its buttons.
    auto dialog = make<View>(Rect{0, 0, 480, 320});
    dialog->setBackgroundColor(Color4B{0, 0, 0, 128});
    auto ok = make<Button>(Rect{100, 236, 280, 30});
    dialog->addSubview(ok);
    gl().addSubview(dialog);
    frames(1);
    EXPECT_EQ(gl().subviews().back().get(), toasts().back());
    EXPECT_LT(std::find_if(gl().subviews().begin(), gl().subviews().end(), [&](const auto& v) { return v == dialog; }) -
                  gl().subviews().begin(),
              std::find_if(gl().subviews().begin(), gl().subviews().end(), [&](const auto& v) { return v.get() == saved; }) -
                  gl().subviews().begin());
    for (auto* toast : toasts()) EXPECT_FALSE(toast->frame().intersects(ok->frame())) << toast->text();

    // Where the only room is beside its column, it stands there; where a narrow room is left, it
    // narrows; where none is, it stays where the stack puts it.
    dialog->removeFromSuperview();
    auto left = make<Button>(Rect{0, 0, 180, 320});
    auto middle = make<Button>(Rect{180, 0, 140, 320});
    for (const auto& wall : {left, middle}) {
        gl().addSubview(wall);
        gl().sendSubviewToBack(wall.get());
    }
    frames(1);
    EXPECT_EQ(saved->frame(), (Rect{320, 223, 85, 17})) << "beside the walls, at its height";
    middle->setFrame({180, 0, 300, 320});
    frames(1);
    EXPECT_EQ(saved->frame(), (Rect{197.5f, 223, 85, 17})) << "no room at all";
    // A long message with only 180 points left at the right: narrower, on more lines.
    middle->setFrame({180, 0, 120, 320});
    Toast::makeText("the item you listed has been bought by another player", 4);
    frames(1);
    const Rect narrow = toasts().back()->frame();
    EXPECT_GE(narrow.minX(), 300);
    EXPECT_LE(narrow.maxX(), 480);
    EXPECT_GT(narrow.size.height, 17) << "on more lines";
}

// A player card that slides up after a message (the search's card after "Add friend") stays
// behind it, and nothing of it shows through the message's box.
TEST_F(NoticesTest, AMessageStandsInFrontOfAPlayerCardShownAfterIt) {
    Toast::makeText("Your request is on its way to dora.", 2);  // 35 characters: x 92.5 to 387.5
    ASSERT_EQ(toasts().size(), 1u);
    const Rect message = toasts()[0]->frame();
    frames(1);
    const auto bare = frameNow("message-alone.png");

    Player dora;
    dora.setUsername("dora");
    auto card = make<CharacterInfo>(Rect{300, 192, 180, 128});  // the social screen's card
    card->setPlayerData(dora);
    gl().addSubview(card);
    card->show_social();
    Animator::update(CharacterInfo::kSlideSeconds);  // up, the message still showing
    frames(1);
    EXPECT_EQ(gl().subviews().back().get(), toasts()[0]) << "the card goes under it";
    const auto withCard = frameNow("message-over-card.png");
    ASSERT_TRUE(bare && withCard);
    // Inside its cyan edge, where it lies over the card: as without it.
    const Rect over = message.intersection(card->frame());
    ASSERT_GT(over.size.width, 40) << "it lies over the card";
    EXPECT_EQ(tavix::testing::pixelsDiffering(*bare, *withCard, int(over.minX()) + 3, int(over.minY()) + 3,
                                              int(over.size.width) - 6, int(over.size.height) - 6, 20),
              0);
}

TEST_F(NoticesTest, TheBusyOverlayBlocksEveryTouchInPairsAndKeepsItsCaption) {
    int pressed = 0;
    auto button = make<Button>(Rect{0, 0, 480, 320});
    button->addAction(TouchUpInside, [&](Control&) { ++pressed; });
    gl().addSubview(button);
    Toast::makeText("Under the clock", 4);

    auto& overlay = views::LoginLoadingView::getInstance();
    EXPECT_EQ(tavix::LoginLoadingView::getInstance().get(), &overlay) << "the handlers' seam";
    EXPECT_TRUE(overlay.getIsLoading()) << "made in its shown state";
    EXPECT_EQ(gl().subviews().back().get(), static_cast<View*>(&overlay)) << "over everything, toasts included";
    auto dialog = make<View>(Rect{0, 0, 100, 100});
    gl().addSubview(dialog);
    EXPECT_EQ(gl().subviews().back().get(), static_cast<View*>(&overlay)) << "no dialog opens over the wait";
    EXPECT_TRUE(Window::isIgnoringInteractionEvents());
    ImageView* clock = overlay.clock();
    EXPECT_EQ(clock->animationImages().size(), 16u) << "1 ... 9, then 8 ... 2";
    EXPECT_EQ(clock->frame(), (Rect{210, 130, 60, 60})) << "half of a 120-pixel frame, centred";
    EXPECT_TRUE(clock->isAnimating());
    EXPECT_EQ(overlay.loadingText()->text(), "Loading");

    tap({240, 160});
    tap({10, 10});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(layer->began, 0) << "neither views nor the engine see a touch";

    overlay.showLoading();  // twice shown, once hidden
    overlay.changeText("Saving");
    overlay.hideLoading();
    EXPECT_FALSE(Window::isIgnoringInteractionEvents());
    EXPECT_EQ(overlay.superview(), nullptr);
    EXPECT_FALSE(clock->isAnimating());
    tap({240, 160});
    EXPECT_EQ(pressed, 1);

    Window::beginIgnoringInteractionEvents();  // someone else's block
    overlay.hideLoading();                     // not shown: leaves it alone
    EXPECT_TRUE(Window::isIgnoringInteractionEvents());
    Window::endIgnoringInteractionEvents();

    overlay.showLoading();
    EXPECT_EQ(overlay.loadingText()->text(), "Saving") << "the caption stays for later showings";
    overlay.hideLoading();

    overlay.showLoading();
    overlay.removeFromSuperview();  // taken off the game view without being hidden
    EXPECT_FALSE(overlay.getIsLoading());
    EXPECT_FALSE(Window::isIgnoringInteractionEvents()) << "the touch block goes with it";
    EXPECT_FALSE(clock->isAnimating());
    overlay.showLoading();
    EXPECT_EQ(gl().subviews().back().get(), static_cast<View*>(&overlay)) << "and it shows again";
    overlay.hideLoading();
}

class TalkingScreen : public Screen {};

TEST_F(NoticesTest, TheHandlersReachTheToastsAlertsAndBannerThroughTheirSeams) {
    CommonViews::install();
    EXPECT_FALSE(views::LoginLoadingView::getInstance().getIsLoading()) << "nothing blocks the first screen";
    EXPECT_FALSE(Window::isIgnoringInteractionEvents());
    HandlerFrame::toast("Saved");
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->text(), "Saved");

    int answered = -1;
    auto notices = Notices::installed();
    ASSERT_NE(notices, nullptr);
    notices->showAlert({"", "Changed", {"CANCEL", "OK"}, 10, [&](int button) { answered = button; }});
    // On the game's dialog frame, not the window's plain alert box; only a button answers it.
    EXPECT_TRUE(window().alerts().empty());
    auto* alert = dynamic_cast<AlertDialog*>(gl().viewWithTag(10));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message()->text(), "Changed");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonAt(0)->currentTitle(), "CANCEL");
    alert->touchesBegan({0, {5, 5}, {5, 5}, {5, 5}});
    EXPECT_EQ(answered, -1) << "a touch outside leaves it";
    alert->buttonAt(1)->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(gl().viewWithTag(10), nullptr) << "answered, it goes";

    TalkingScreen screen;
    GameController::setScreen(&screen);
    auto line = std::make_shared<ChatMessage>();
    line->setFromName("bob");
    line->setText("hello all");
    ChatController::getInstance().addChat(line);
    ChatController::getInstance().onGlobalChat();
    const bool bannerShown = std::any_of(gl().subviews().begin(), gl().subviews().end(), [](const auto& view) {
        auto* banner = dynamic_cast<ToastGlobal*>(view.get());
        return banner != nullptr && banner->mText()->text() == "bob: hello all";
    });
    EXPECT_TRUE(bannerShown);
}

// The lost connection's notice ends the session: no message, said before it (the battle's "it
// has begun") or after it, is drawn over it.
TEST_F(NoticesTest, TheLostConnectionsNoticeStandsInFrontOfTheMessages) {
    CommonViews::install();
    HandlerFrame::toast("The battle has begun!");
    HandlerFrame::showDialog("Lost");
    View* notice = gl().viewWithTag(11);
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(gl().subviews().back().get(), notice);
    HandlerFrame::toast("Later");
    frames(1);
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_EQ(gl().subviews().back().get(), notice);
    // Another alert keeps behind the messages, as every dialog opened after them does.
    Notices::installed()->showAlert({"", "Changed", {"OK"}, 10, nullptr});
    View* other = gl().viewWithTag(10);
    ASSERT_NE(other, nullptr);
    const auto& views = gl().subviews();
    const auto at = [&](const View* view) {
        return std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == view; }) - views.begin();
    };
    EXPECT_LT(at(other), at(toasts().front()));
}

}  // namespace
}  // namespace tavix::views::test
