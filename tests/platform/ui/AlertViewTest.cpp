/*
 * Shows alerts in the fixture's window and taps them as a user would, then checks what the
 * delegate hears and what the views beneath are spared. A tap on a button reports the click first
 * and the dismissal second, and takes the alert off the window's list; closing it from code
 * reports the dismissal alone. Handler writes both callbacks into one log, so a single comparison
 * checks their order, tag and index.
 */
#include "UiFixture.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <string>
#include <vector>

namespace tavix::platform::ui::test {

namespace {

// Several alerts may share one handler, so every entry starts with the tag of the alert that
// called, as in "tag 10 clicked 1".
struct Handler : AlertViewDelegate {
    std::vector<std::string> log;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        log.push_back("tag " + std::to_string(alert.tag()) + " clicked " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override {
        log.push_back("tag " + std::to_string(alert.tag()) + " dismissed " + std::to_string(index));
    }
};

// bounds() is in the button's own coordinates, while taps are given in the window's, hence the
// conversion.
Point centreOf(Button& b) { return b.convertToWindow({b.bounds().midX(), b.bounds().midY()}); }

}  // namespace

using AlertViewTest = UiTest;

TEST_F(AlertViewTest, PressedButtonReachesTheDelegateByIndex) {
    struct Case {
        std::string cancel;
        std::vector<std::string> others;
        int press;
        const char* title;
    };
    // A cancel button takes index 0 and the others follow in order: with Close, One and Two, index
    // 2 is Two.
    const Case cases[] = {
        {"CANCEL", {"OK"}, 1, "OK"},
        {"CANCEL", {"OK"}, 0, "CANCEL"},
        {"", {"OK"}, 0, "OK"},
        {"Close", {"One", "Two"}, 2, "Two"},
        {"Close", {"One", "Two"}, 0, "Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Handler handler;
        auto alert = make<AlertView>("Title", "A message that says something.", &handler, c.cancel, c.others);
        alert->setTag(10);
        alert->show();
        ASSERT_EQ(alert->buttonTitleAtIndex(c.press), c.title);
        tap(centreOf(*alert->buttonAtIndex(c.press)));
        EXPECT_EQ(handler.log, (std::vector<std::string>{"tag 10 clicked " + std::to_string(c.press),
                                                         "tag 10 dismissed " + std::to_string(c.press)}));
        EXPECT_TRUE(window().alerts().empty());
        EXPECT_FALSE(alert->isVisible());
    }
}

TEST_F(AlertViewTest, AlertIsModalOverViewsAndTheEngine) {
    // The button covers 480 by 320, so both taps below would press it if the alert let them
    // through. layer->began would count them if they reached the engine.
    auto button = make<Button>(Rect{0, 0, 480, 320});
    int presses = 0;
    button->addAction(TouchUpInside, [&](Control&) { ++presses; });
    gl().addSubview(button);
    auto alert = make<AlertView>("", "Lost connection", nullptr, "", std::vector<std::string>{"OK"});
    alert->show();
    tap({5, 5});
    tap({240, 5});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(layer->began, 0);
    EXPECT_EQ(window().alerts().size(), 1u) << "a touch beside the alert does not close it";
    tap(centreOf(*alert->buttonAtIndex(0)));
    // The same point as before, now with the alert closed: this tap is the one press counted.
    tap({5, 5});
    EXPECT_EQ(presses, 1);
}

TEST_F(AlertViewTest, NewestAlertAnswersFirst) {
    Handler handler;
    auto first = make<AlertView>("", "first", &handler, "", std::vector<std::string>{"OK"});
    first->setTag(1);
    auto second = make<AlertView>("", "second", &handler, "", std::vector<std::string>{"OK"});
    second->setTag(2);
    first->show();
    second->show();
    // The older alert is hidden, not dismissed. It logs nothing until it comes back and is tapped
    // itself.
    EXPECT_TRUE(first->isHidden());
    tap(centreOf(*second->buttonAtIndex(0)));
    EXPECT_FALSE(first->isHidden());
    tap(centreOf(*first->buttonAtIndex(0)));
    EXPECT_EQ(handler.log, (std::vector<std::string>{"tag 2 clicked 0", "tag 2 dismissed 0", "tag 1 clicked 0",
                                                     "tag 1 dismissed 0"}));
}

TEST_F(AlertViewTest, DismissedFromCodeTellsOnlyTheDismissal) {
    Handler handler;
    auto alert = make<AlertView>("", "text", &handler, "Cancel", std::vector<std::string>{"OK"});
    alert->show();
    alert->dismissWithClickedButtonIndex(0, true);
    // No tag was set, so the log shows 0. No click is logged, although the call names a button's
    // index.
    EXPECT_EQ(handler.log, (std::vector<std::string>{"tag 0 dismissed 0"}));
    EXPECT_TRUE(window().alerts().empty());
}

TEST_F(AlertViewTest, TextInputAlertTakesTheKeyboardAndSurvivesItsDelegate) {
    auto handler = std::make_unique<Handler>();
    auto alert = make<AlertView>("Password", "", handler.get(), "Cancel", std::vector<std::string>{"OK"});
    alert->setAlertViewStyle(AlertStyle::SecureTextInput);
    alert->show();
    ASSERT_NE(alert->textFieldAtIndex(0), nullptr);
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
    // Text sent to the Director ends up in the field that is first responder, which showing the
    // alert has made this one.
    Director::instance().textInput("1234");
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "1234");
    // The alert was given a bare pointer to this object. The tap that follows must still close the
    // alert and hide the keyboard with the delegate gone.
    handler.reset();
    tap(centreOf(*alert->buttonAtIndex(1)));
    EXPECT_TRUE(window().alerts().empty());
    EXPECT_FALSE(window().isKeyboardShown());
}

}  // namespace tavix::platform::ui::test
