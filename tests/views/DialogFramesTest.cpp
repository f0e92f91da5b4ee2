// The dialog frames: the title made once, showing and closing in place, the outside-touch rule,
// the lift above the keyboard; the NPC portrait and the notice's OK button; the title-less frames;
// Escape on the front dialog.

#include "ViewsFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/engine/Overlay.h"
#include "views/AlertDialog.h"
#include "views/ConfirmDialog.h"
#include "views/DialogView.h"
#include "views/NPCDialogView.h"
#include "views/TitleDialogView.h"

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Checks how the dialog frames take and leave their place in the game view, by taps and key
// presses as well as by direct calls. Most tests follow one path: build a dialog, call
// addToOpenGLView, let settle() finish the pop-in, then act and look at the view tree. Two ways of
// closing are told apart: a DialogView stays in the game view but hidden, while the title-less
// frames lose their superview. The lift tests set a keyboard height on Window before they move a
// dialog up, because without a keyboard the dialog stays where it is.
class DialogFramesTest : public ViewsTest {};

// Compares addresses among the direct children, and the comparison adds 0 or 1 to the count. A
// dialog that was added twice would give 2, which a simple "is it there" check would miss.
std::size_t timesIn(const View& parent, const View* child) {
    std::size_t n = 0;
    for (const auto& view : parent.subviews()) n += view.get() == child;
    return n;
}

TEST_F(DialogFramesTest, TheTitleIsMadeOnceAndTheEmptyTextHidesIt) {
    auto dialog = std::make_shared<DialogView>();
    EXPECT_EQ(dialog->frame(), DialogView::kFrame);
    EXPECT_EQ(dialog->bgImage()->frame(), DialogView::kBackground);
    // An empty text before any title must not build the plate and label, so titleView() stays null
    // and the child count stays at 2.
    dialog->setTitle("");
    EXPECT_EQ(dialog->titleView(), nullptr) << "no title yet: nothing is made";
    EXPECT_EQ(dialog->subviews().size(), 2u) << "the backdrop and the paper";

    dialog->setTitle("Shop");
    ASSERT_NE(dialog->titleView(), nullptr);
    // Kept to compare identity further down. The pointer stays good because an empty title hides
    // the plate and leaves it among the dialog's subviews.
    ImageView* plate = dialog->titleView();
    // "popup_title.png" is 480 x 80 pixels: half of it, centred on x 240, 27 under the paper's top.
    EXPECT_EQ(plate->frame(), (Rect{120, 37, 240, 40}));
    EXPECT_EQ(dialog->lblTitle()->text(), "Shop");
    EXPECT_EQ(dialog->lblTitle()->frame(), (Rect{120, 37, 240, 40})) << "from the layout entry";
    EXPECT_EQ(dialog->lblTitle()->textColor(), kTitleGold);

    dialog->setTitle("");
    EXPECT_TRUE(plate->isHidden());
    EXPECT_TRUE(dialog->lblTitle()->isHidden());
    dialog->setTitle("Bag");
    EXPECT_EQ(dialog->titleView(), plate) << "shown again, not made twice";
    EXPECT_FALSE(plate->isHidden());
    EXPECT_EQ(dialog->lblTitle()->text(), "Bag");
    // Backdrop, paper, plate and label make 4. Had "Bag" built a second plate and label, the count
    // would be 6.
    EXPECT_EQ(dialog->subviews().size(), 4u);
}

TEST_F(DialogFramesTest, ShowingJoinsTheGameViewOnceAndClosingHidesInPlace) {
    auto dialog = std::make_shared<DialogView>();
    EXPECT_FALSE(dialog->isShow());
    dialog->addToOpenGLView();
    // The second call comes while the dialog is already showing. It must not add a second entry to
    // the game view, and the pop-in must still be running after it.
    dialog->addToOpenGLView();
    EXPECT_EQ(timesIn(gl(), dialog.get()), 1u);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_TRUE(dialog->mAddedGLView());
    EXPECT_TRUE(dialog->isAnimating()) << "the pop-in plays on every showing";
    settle();
    // The pop-in works through the transform, so it is compared with identity only after settle();
    // right after showing it may still be scaled.
    EXPECT_TRUE(dialog->presentedTransform().isIdentity());

    // This view joins after the dialog and therefore lies in front of it. Without it the dialog
    // would be the last subview anyway, and the check that showing brings it forward would prove
    // nothing.
    auto later = make<View>(Rect{0, 0, 10, 10});
    gl().addSubview(later);
    dialog->closeDialog();
    EXPECT_FALSE(dialog->isShow());
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(dialog->superview(), &gl()) << "closed, it stays for the next showing";
    dialog->addToOpenGLView();
    EXPECT_FALSE(dialog->isHidden());
    EXPECT_EQ(gl().subviews().back().get(), dialog.get()) << "shown again in front of what came since";
    EXPECT_EQ(timesIn(gl(), dialog.get()), 1u);
}

TEST_F(DialogFramesTest, ATouchOutsideTheTouchAreaCloses) {
    struct Case {
        const char* where;
        Point point;
        bool closes;
        bool pressesTheButton;
    };
    // The points are picked around the edges. The button covers x 440 to 452 and y 20 to 32, so
    // (445, 25) hits it although it lies outside the touch area, and the dialog must then stay
    // open. (61, 51) lies just within the area's top left corner.
    const Case cases[] = {
        {"the backdrop", {10, 10}, true, false},
        {"the paper outside the touch area", {440, 280}, true, false},
        {"just inside the touch area", {61, 51}, false, false},
        {"the middle", {240, 160}, false, false},
        {"a button of the dialog outside the area", {445, 25}, false, true},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, since a closing tap leaves the previous one hidden and its
        // state would carry over.
        auto dialog = std::make_shared<DialogView>();
        auto button = make<Button>(Rect{440, 20, 12, 12});
        int pressed = 0;
        dialog->setButtonPropertiesWithText("Go", Rect{440, 20, 12, 12}, [&] { ++pressed; }, *button);
        dialog->addSubview(button);
        dialog->addToOpenGLView();
        settle();
        tap(c.point);
        frames(1);
        EXPECT_EQ(dialog->isShow(), !c.closes) << c.where;
        EXPECT_EQ(pressed, c.pressesTheButton ? 1 : 0) << c.where;
        // The button's action refers to this round's local counter, and a dialog left showing
        // would also stand in the way of the next case's tap. It therefore leaves the game view
        // before the round ends.
        dialog->removeFromSuperview();
    }
    // The touch area is a view of its own, never shown: another one's frame counts from then on.
    auto dialog = std::make_shared<DialogView>();
    // The replacement covers the whole 480 x 320 screen, so the tap at (10, 10), which closed the
    // dialog as the first case above, now counts as inside.
    dialog->setTouchView(make<View>(Rect{0, 0, 480, 320}));
    dialog->addToOpenGLView();
    settle();
    tap({10, 10});
    frames(1);
    EXPECT_TRUE(dialog->isShow()) << "the whole screen is its touch area now";
    EXPECT_EQ(dialog->touchView()->superview(), nullptr);
}

TEST_F(DialogFramesTest, OnADesktopNoDialogLiftsAndItsButtonsTakeTapsAtOnce) {
    auto dialog = std::make_shared<DialogView>();
    int pressed = 0;
    auto button = make<Button>();
    // The button is made without a frame and gets its place from this Rect: x 180 to 295, y 235 to
    // 265. The tap at (237, 250) below falls in its middle.
    dialog->setButtonPropertiesWithText("OK", Rect{180, 235, 115, 30}, [&] { ++pressed; }, *button);
    dialog->addSubview(button);
    dialog->addToOpenGLView();
    settle();
    dialog->moveUpAnimation(100);  // no keyboard on the screen to lift the dialog above
    EXPECT_EQ(dialog->frame().minY(), 0);
    tap({237, 250});
    EXPECT_EQ(pressed, 1) << "no lift under way keeps the tap off";
    // The first subview is the rearmost one, the backdrop. With no lift to cover for, it stays
    // exactly as high as the screen.
    const View& backdrop = *dialog->subviews().front();
    EXPECT_EQ(backdrop.frame().size.height, 320) << "nothing below the screen to dim";
}

TEST_F(DialogFramesTest, AClosedDialogComesBackDownForItsNextShowing) {
    Window::setKeyboardHeight(162);  // a phone's keyboard: the dialog lifts above it
    auto dialog = std::make_shared<DialogView>();
    dialog->addToOpenGLView();
    dialog->moveUpAnimation(100);
    settle();
    // A lift moves the whole frame up by the distance asked for, so 100 gives a top edge of -100.
    EXPECT_EQ(dialog->frame().minY(), -100);
    dialog->closeDialog();
    EXPECT_TRUE(dialog->isHidden()) << "hidden at once";
    // Closing hides the dialog at once, but the way back down takes time. The frame is therefore
    // checked after settling; a dialog left at -100 would appear there at its next showing.
    settle();
    EXPECT_EQ(dialog->frame().minY(), 0);

    dialog->addToOpenGLView();
    // A second lift of another height, this time undone by the keyboard's notification and not by
    // closing. The dialog stays open while it goes back to 0.
    dialog->moveUpAnimation(60);
    settle();
    NotificationCenter::post(kKeyboardWillHideNotification);
    settle();
    EXPECT_EQ(dialog->frame().minY(), 0) << "the keyboard went: back down";
}

TEST_F(DialogFramesTest, ALiftedDialogStillDimsTheWholeScreen) {
    // The on-screen keyboard does not hide the strip the lift uncovers: the backdrop reaches down
    // over it.
    Window::setKeyboardHeight(162);
    auto dialog = std::make_shared<DialogView>();
    dialog->addToOpenGLView();
    dialog->moveUpAnimation(140);  // the longest lift, the room pop-up's password field
    settle();
    // The corners are converted to window coordinates because the backdrop's own frame is relative
    // to the lifted dialog. With the dialog 140 points up, a backdrop of 320 points from its top
    // would end at 180 and leave the lower strip bright; reaching 320 takes a height of at least
    // 460.
    const View& backdrop = *dialog->subviews().front();
    const Point top = backdrop.convertToWindow(Point(0, 0));
    const Point bottom = backdrop.convertToWindow(Point(backdrop.frame().size.width, backdrop.frame().size.height));
    // At most 0 and not exactly 0: the backdrop goes up with the dialog, so its top may lie above
    // the screen.
    EXPECT_LE(top.y, 0);
    EXPECT_EQ(top.x, 0);
    EXPECT_GE(bottom.y, 320) << "down to the screen's bottom edge";
    EXPECT_EQ(bottom.x, 480);
    dialog->removeFromSuperview();
}

TEST_F(DialogFramesTest, TheNoticeBodyStandsBesideThePortrait) {
    struct Case {
        int portraitPixelsWide;
        Rect body;
    };
    // Portraits are shown at half their pixel size. Widths of 200 and 380 pixels give 100 and 190
    // points, and the body starts at 190; 500 pixels give 250 points and push its left edge to
    // 250. The right edge stays at 435 in all three: 190 + 245 and 250 + 185.
    const Case cases[] = {{200, {190, 60, 245, 210}}, {380, {190, 60, 245, 210}}, {500, {250, 60, 185, 210}}};
    for (const auto& c : cases) {
        auto dialog = std::make_shared<NPCWithTextDialog>();
        dialog->setNPCWithImg(solidPicture(c.portraitPixelsWide, 300, {200, 150, 90, 255}));
        // 300 pixels make 150 points of height, and 170 + 150 is 320, the bottom of the screen.
        EXPECT_EQ(dialog->npcView()->frame(), (Rect{0, 170, c.portraitPixelsWide / 2.0f, 150})) << "bottom on the screen's";
        dialog->setContent("Hello");
        EXPECT_EQ(dialog->mText()->frame(), c.body) << c.portraitPixelsWide;
        // The title is set after the portrait on purpose. Newly made title views would otherwise
        // end up in front, so the dialog has to keep the portrait last.
        dialog->setTitle("Title");
        EXPECT_EQ(dialog->subviews().back().get(), dialog->npcView()) << "the portrait covers the title plate";
    }
    auto bare = std::make_shared<NPCWithTextDialog>();
    // Changing the picture must not create a portrait that setNPCWithImg never made.
    bare->reset_npc_withImage(solidPicture(10, 10, {0, 0, 0, 255}), Rect{0, 0, 5, 5});
    EXPECT_EQ(bare->npcView(), nullptr) << "no portrait to change";
}

// A notice shown without an action must not run the previous notice's action.
TEST_F(DialogFramesTest, AnOkActionBelongsOnlyToItsOwnNotice) {
    // Only the lifetime of this object matters, its number is never read. The dialog's action is
    // tied to it and must stop running once it is gone.
    auto owner = std::make_shared<int>(0);
    auto dialog = std::make_shared<NPCWithTextDialog>();
    dialog->setContent("Your item is ready");
    int runs = 0;
    // The content comes first and the action second. setContent drops the action of the notice
    // before, so the reverse order would lose the one just set.
    dialog->setTarget(owner, [&] { runs += 1; });
    ASSERT_NE(dialog->okButton(), nullptr);
    EXPECT_EQ(dialog->mText()->frame().size.height, 180) << "the body makes room for the button";
    // "i_button_doi_ten_phong.png" is 230 x 60 pixels: centred under the body.
    EXPECT_EQ(dialog->okButton()->frame(), (Rect{190 + (245 - 115) / 2.0f, 240, 115, 30}));
    EXPECT_EQ(dialog->okButton()->currentTitle(), "OK");

    // The body gives up 30 points once, from 210 to 180. A second action must not shrink it again
    // to 150 or add another button.
    dialog->setTarget(owner, [&] { runs += 10; });  // another action: the same button, the same body
    EXPECT_EQ(dialog->mText()->frame().size.height, 180);
    std::size_t buttons = 0;
    for (const auto& view : dialog->subviews()) buttons += dynamic_cast<Button*>(view.get()) != nullptr;
    EXPECT_EQ(buttons, 1u);
    // A result of 10 shows that the new action replaced the old one; 11 would mean that both ran.
    dialog->okButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(runs, 10);
    // The dialog was never put in the game view, so isShow() is false from the start. What tells
    // here is that it is not hidden: pressing OK has not closed it.
    EXPECT_TRUE(dialog->isShow() == false && !dialog->isHidden()) << "the dialog does not close itself";

    dialog->setContent("A level gate");  // a notice without an action
    EXPECT_TRUE(dialog->okButton()->isHidden());
    EXPECT_EQ(dialog->mText()->frame().size.height, 210);
    // Called directly because the button is hidden now. Even so, no action may be left to run.
    dialog->okTouched();
    EXPECT_EQ(runs, 10) << "the earlier notice's action is gone";

    dialog->setTarget(owner, [&] { runs += 100; });
    EXPECT_FALSE(dialog->okButton()->isHidden());
    // Drops the last strong reference. The action captures the counter and not the owner, so it
    // does not keep the owner alive, and the count stays at 10 instead of reaching 110.
    owner.reset();
    dialog->okTouched();
    EXPECT_EQ(runs, 10) << "nothing runs for an owner that has gone";
}

TEST_F(DialogFramesTest, TitleLessFramesJoinAndLeaveTheGameViewOnEveryShowing) {
    auto plain = std::make_shared<NoTitleDialogView>();
    EXPECT_EQ(plain->bgImage()->frame(), NoTitleDialogView::kBackground);
    plain->setTitle("Plain");
    // The plate is 40 points high at y 20: the paper's top moves 5 points under its bottom.
    EXPECT_EQ(plain->bgImage()->frame().minY(), 55);
    EXPECT_EQ(plain->subviews().back().get(), plain->lblTitle()) << "the title in front of its plate";
    plain->setTitle("");
    EXPECT_EQ(plain->lblTitle()->text(), "") << "the empty text is set like any other";

    auto titled = std::make_shared<TitleDialogView>();
    EXPECT_EQ(titled->bgImage()->frame().minY(), 55) << "a title from its creation";
    EXPECT_EQ(titled->lblTitle()->text(), "TITLE");
    titled->setTitle("Gifts");
    EXPECT_EQ(titled->lblTitle()->text(), "Gifts");

    // Both frames are shown, then the first one again. It must move in front of the plain one
    // without being added a second time.
    titled->addToOpenGLView();
    plain->addToOpenGLView();
    titled->addToOpenGLView();
    EXPECT_EQ(timesIn(gl(), titled.get()), 1u);
    EXPECT_EQ(gl().subviews().back().get(), titled.get()) << "a second showing brings it to the front";
    settle();
    // (10, 10) lies outside both frames, but one tap takes away just the front one; the plain
    // dialog behind it stays.
    tap({10, 10});
    EXPECT_EQ(titled->superview(), nullptr) << "a touch outside takes it away";
    EXPECT_FALSE(titled->isShow());
    EXPECT_EQ(plain->superview(), &gl());
    // Escape takes the front one away as the touch outside does.
    platform::Director::instance().keyDown(KeyEscape);
    EXPECT_EQ(plain->superview(), nullptr);
}

TEST_F(DialogFramesTest, EscapeAnswersTheFrontDialogAsItsCancelButtonOrATouchOutsideWould) {
    const std::string cancelText = GameResources::textOf("CANCEL");
    const auto escape = [] { platform::Director::instance().keyDown(KeyEscape); };

    // The alerts: the negative answer (Cancel, NO) as if tapped, never the positive one; a notice's
    // one button.
    std::vector<int> answers;
    // Every alert from here on adds its own offset to the button index, so one list tells both who
    // answered and with which button. 10 is button 0 of the second alert, and its YES would have
    // given 11.
    auto question = AlertDialog::show("", "Open the page?", {cancelText, "OK"}, [&](int b) { answers.push_back(b); });
    settle();
    escape();
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(question->superview(), nullptr);
    auto girl = AlertDialog::show("", "Play as a girl?", {"NO", "YES"}, [&](int b) { answers.push_back(b + 10); });
    escape();
    EXPECT_EQ(answers, (std::vector<int>{0, 10}));
    EXPECT_EQ(girl->superview(), nullptr);
    auto notice = AlertDialog::show("", "Saved.", {"OK"}, [&](int b) { answers.push_back(b + 20); });
    escape();
    EXPECT_EQ(answers, (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(notice->superview(), nullptr);
    // Return: a notice's one button as Escape; a question's answers never.
    const auto enter = [] { platform::Director::instance().keyDown(KeyReturn); };
    auto again = AlertDialog::show("", "Saved again.", {"OK"}, [&](int b) { answers.push_back(b + 30); });
    enter();
    EXPECT_EQ(answers, (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(again->superview(), nullptr);
    auto asked = AlertDialog::show("", "Play as a girl?", {"NO", "YES"}, [&](int b) { answers.push_back(b + 40); });
    enter();
    // Still four answers: Return left the question open, and Escape on the next lines then gives
    // its NO, recorded as 40.
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_NE(asked->superview(), nullptr);
    escape();
    EXPECT_EQ(answers.back(), 40);

    // A list with no close button below a question: the question's Cancel first (its OK not
    // run), then the list goes as a touch outside would take it, its own button untouched.
    bool listPressed = false, confirmed = false;
    auto list = std::make_shared<DialogView>();
    auto refresh = make<Button>();
    list->setButtonPropertiesWithText("Refresh", Rect{280, 235, 115, 30}, [&] { listPressed = true; }, *refresh);
    list->addSubview(refresh);
    list->addToOpenGLView();
    auto confirm = std::make_shared<ConfirmDialog>(LifeGuard{}, [&] { confirmed = true; });
    // Shown after the list, so it is the front dialog. The first Escape must end here and leave
    // the list showing.
    confirm->showWithText("Kick Bruno?");
    ASSERT_TRUE(confirm->cancelButton()->isCancelControl());
    EXPECT_FALSE(confirm->okButton()->isCancelControl());
    settle();
    escape();
    EXPECT_FALSE(confirm->isShow());
    EXPECT_TRUE(list->isShow());
    escape();
    EXPECT_FALSE(list->isShow());
    escape();  // nothing left to answer
    EXPECT_FALSE(confirmed || listPressed);
    EXPECT_EQ(layer->began, 0);
}

}  // namespace
}  // namespace tavix::views::test
