// The desktop's keys and wheel on the overlay: Tab and Shift+Tab between the front view's text
// fields in reading order, only those a tap would reach; Escape on alerts and dialogs by their
// cancel control or their outside tap, at once from a dialog's only field; Return in a form's last field as its default button, and
// in a chat line that keeps the keyboard for the next line; and the mouse wheel on scroll views
// within their bounce limits.

#include "UiFixture.h"

#include "platform/engine/Overlay.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavix::platform::ui::test {

namespace {

// Names the fields it watches and records their editing, as a screen's delegate would see it.
struct Editing : TextFieldDelegate {
    std::map<const TextField*, std::string> names;
    std::vector<std::string> log;
    std::string refuse;  // a field that may not begin editing
    bool textFieldShouldBeginEditing(TextField& field) override {
        log.push_back("should " + names[&field]);
        return names[&field] != refuse;
    }
    void textFieldDidBeginEditing(TextField& field) override { log.push_back("began " + names[&field]); }
    void textFieldDidEndEditing(TextField& field) override { log.push_back("ended " + names[&field]); }
};

std::vector<std::string> namesOf(const std::vector<View*>& views, const Editing& editing) {
    std::vector<std::string> out;
    for (View* v : views) {
        const auto it = editing.names.find(static_cast<const TextField*>(v));
        out.push_back(it == editing.names.end() ? "?" : it->second);
    }
    return out;
}

class DesktopKeysTest : public UiTest {
protected:
    std::shared_ptr<TextField> field(View& parent, const std::string& name, Rect frame) {
        auto f = make<TextField>(frame);
        f->setDelegate(&editing);
        editing.names[f.get()] = name;
        parent.addSubview(f);
        return f;
    }
    static void key(int k) { Director::instance().keyDown(k); }
    static void type(std::string_view text) { Director::instance().textInput(text); }
    static void wheel(Point p, Point notches, bool ctrl = false) { Director::instance().wheel(p, notches, ctrl); }
    Editing editing;
};

TEST_F(DesktopKeysTest, FieldsFollowInReadingOrderAndOnlyThoseAFingerCouldTap) {
    // Added out of order; "name" sits two points lower than "nick" on the same row.
    field(gl(), "password", {20, 150, 200, 26});
    field(gl(), "name", {250, 102, 200, 26});
    field(gl(), "nick", {20, 100, 200, 26});
    field(gl(), "note", {20, 240, 440, 26});
    field(gl(), "hidden", {20, 60, 100, 26})->setHidden(true);
    field(gl(), "disabled", {140, 60, 100, 26})->setEnabled(false);
    field(gl(), "off screen", {20, 330, 100, 26});
    auto still = make<View>(Rect{0, 0, 480, 40});
    still->setUserInteractionEnabled(false);
    gl().addSubview(still);
    field(*still, "untouchable", {20, 5, 100, 26});
    // Inside a list: one field in sight, one scrolled below the list's edge.
    auto list = make<ScrollView>(Rect{20, 190, 300, 40});
    list->setContentSize({300, 200});
    gl().addSubview(list);
    field(*list, "in the list", {0, 5, 100, 26});
    field(*list, "below the list", {0, 100, 100, 26});
    // Turned half round, the form keeps its order on the screen: the boxes around the fields count.
    // Turned half round, a field counts where it shows: at 390..450, 149..175 on the screen, in
    // the password's row.
    auto turned = make<View>(Rect{300, 140, 160, 40});
    turned->setTransform(ViewTransform::rotate(3.14159265f));
    gl().addSubview(turned);
    field(*turned, "turned", {10, 5, 60, 26});

    EXPECT_EQ(namesOf(focusOrder(window().frontView()), editing),
              (std::vector<std::string>{"nick", "name", "password", "turned", "in the list", "note"}));
}

TEST_F(DesktopKeysTest, TabReachesAFieldOnlyWhereATapAtItsCentreWould) {
    struct Case {
        const char* name;
        std::function<void(View& field)> around;  // what else the screen shows; the field lies at 100..300, 100..126
        bool reached;
    };
    const auto over = [this](Rect frame, bool touches) {
        auto v = make<View>(frame);
        v->setUserInteractionEnabled(touches);
        gl().addSubview(v);
        return v;
    };
    const Case cases[] = {
        {"alone", [](View&) {}, true},
        {"under a panel over the whole screen", [&](View&) { over({0, 0, 480, 320}, true); }, false},
        {"under a strip that leaves its centre free", [&](View&) { over({0, 0, 480, 105}, true); }, true},
        {"under a strip over its centre", [&](View&) { over({0, 110, 480, 10}, true); }, false},
        {"under a picture that lets touches through", [&](View&) { over({0, 0, 480, 320}, false); }, true},
        {"under an alert", [](View&) { make<AlertView>("", "Saved.", nullptr, "OK")->show(); }, false},
        {"while the busy overlay keeps every touch off", [](View&) { Window::beginIgnoringInteractionEvents(); },
         false},
        {"while an animation keeps touches off it", [](View& field) { animate(1.0, [&field] { field.setAlpha(0.5f); }); },
         false},
        {"while an animation lets touches through",
         [](View& field) {
             AnimationOptions options;
             options.duration = 1.0;
             options.allowUserInteraction = true;
             animate(options, [&field] { field.setAlpha(0.5f); });
         },
         true},
        {"outside the bounds of the view that holds it",
         [&](View& field) {
             auto holder = over({0, 0, 480, 90}, true);
             holder->addSubview(field.shared_from_this());  // still at 100..126: below the holder's edge
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = field(gl(), "other", {100, 40, 200, 26});
        auto target = field(gl(), "target", {100, 100, 200, 26});
        c.around(*target);
        EXPECT_EQ(couldTap(*target), c.reached);
        // Tab from the other field goes to it, or nowhere else; what is typed goes where the keyboard is.
        other->becomeFirstResponder();
        key(KeyTab);
        type("x");
        EXPECT_EQ(target->isFirstResponder(), c.reached);
        EXPECT_EQ(target->text(), c.reached ? "x" : "");

        while (Window::isIgnoringInteractionEvents()) Window::endIgnoringInteractionEvents();
        Animator::reset();
        window().reset();
        Window::install();
    }
}

TEST_F(DesktopKeysTest, TabMovesTheKeyboardAsATapWouldAndNeverTypes) {
    auto name = field(gl(), "name", {20, 100, 200, 26});
    auto password = field(gl(), "password", {20, 150, 200, 26});
    password->setSecureTextEntry(true);
    auto note = field(gl(), "note", {20, 200, 200, 26});

    tap({100, 110});
    type("alice");
    key(KeyTab);
    type("secret");
    key(KeyTab);
    key(KeyTab);                  // from the last field to the first
    key(KeyTab | ModifierShift);  // and back past the first to the last
    key(KeyTab | ModifierCtrl);   // Ctrl+Tab is not Tab
    EXPECT_EQ(name->text(), "alice");
    EXPECT_EQ(password->text(), "secret") << "no tab character anywhere";
    EXPECT_EQ(note->text(), "");
    EXPECT_TRUE(note->isFirstResponder());
    EXPECT_EQ(editing.log, (std::vector<std::string>{"should name", "began name", "should password", "ended name",
                                                      "began password", "should note", "ended password", "began note",
                                                      "should name", "ended note", "began name", "should note",
                                                      "ended name", "began note"}));
    EXPECT_EQ(layer->began, 0);

    // A field that refuses to begin keeps the keyboard where it was, as a tap on it would.
    editing.log.clear();
    editing.refuse = "name";
    key(KeyTab);
    EXPECT_TRUE(note->isFirstResponder());
    EXPECT_EQ(editing.log, (std::vector<std::string>{"should name"}));

    // Without a field being edited, Tab takes the first, Shift+Tab the last.
    editing.refuse.clear();
    key(KeyEscape);
    key(KeyTab);
    EXPECT_TRUE(name->isFirstResponder());
    key(KeyEscape);
    key(KeyTab | ModifierShift);
    EXPECT_TRUE(note->isFirstResponder());
}

TEST_F(DesktopKeysTest, TabStaysInTheFrontDialogAndDoesNothingWithoutAnotherField) {
    field(gl(), "screen", {20, 20, 200, 26});
    auto dialog = make<View>(Rect{0, 0, 480, 320});
    dialog->setModal(true);
    gl().addSubview(dialog);
    auto only = field(*dialog, "amount", {140, 140, 200, 26});
    // The dialog is the front view while it shows: the screen's fields are out of reach.
    EXPECT_EQ(&window().frontView(), dialog.get());
    key(KeyTab);
    EXPECT_TRUE(only->isFirstResponder());
    editing.log.clear();
    key(KeyTab);
    key(KeyTab | ModifierShift);
    EXPECT_TRUE(only->isFirstResponder());
    EXPECT_TRUE(editing.log.empty()) << "no other field: nothing happens";

    // A dialog inside a dialog is the front one; a hidden one is none.
    auto inner = make<View>(Rect{100, 100, 200, 100});
    inner->setModal(true);
    dialog->addSubview(inner);
    EXPECT_EQ(&window().frontView(), inner.get());
    inner->setHidden(true);
    dialog->setHidden(true);
    EXPECT_EQ(&window().frontView(), &window().rootView());
}

TEST_F(DesktopKeysTest, EscapeTapsTheFrontAlertsOrDialogsCancelElseItsOutsideTap) {
    struct Handler : AlertViewDelegate {
        std::vector<int> clicked;
        void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    } handler;

    // An alert with a cancel button: as if it were tapped; a notice with one button: that button.
    // Without a cancel button among two, Escape leaves the alert: it never picks a positive answer.
    auto withCancel = make<AlertView>("", "Leave the table?", &handler, "Cancel", std::vector<std::string>{"OK"});
    withCancel->show();
    key(KeyEscape);
    EXPECT_EQ(handler.clicked, std::vector<int>{0});
    EXPECT_TRUE(window().alerts().empty());
    auto okOnly = make<AlertView>("", "Saved.", &handler, "", std::vector<std::string>{"OK"});
    okOnly->show();
    key(KeyEscape);
    EXPECT_EQ(handler.clicked, (std::vector<int>{0, 0}));
    EXPECT_TRUE(window().alerts().empty());
    auto twoAnswers = make<AlertView>("", "Which one?", &handler, "", std::vector<std::string>{"Fire", "Water"});
    twoAnswers->show();
    key(KeyEscape);
    EXPECT_EQ(handler.clicked, (std::vector<int>{0, 0}));
    ASSERT_EQ(window().alerts().size(), 1u);
    twoAnswers->dismissWithClickedButtonIndex(0, false);

    // A dialog: its cancel button reports the touches a tap gives.
    std::vector<std::string> log;
    struct Dialog : View {
        explicit Dialog(std::vector<std::string>* log) : View(Rect{0, 0, 480, 320}), log_(log) { setModal(true); }
        void touchesBegan(const ViewTouch& touch) override {
            log_->push_back("outside tap at " + std::to_string(int(touch.location.x)) + "," +
                            std::to_string(int(touch.location.y)));
        }
        std::vector<std::string>* log_;
    };
    auto dialog = make<Dialog>(&log);
    gl().addSubview(dialog);
    auto ok = make<Button>(Rect{250, 200, 100, 30});
    auto cancel = make<Button>(Rect{130, 200, 100, 30});
    cancel->setCancelControl(true);
    for (const auto& [button, name] : {std::pair{ok, "ok"}, std::pair{cancel, "cancel"}}) {
        button->addAction(TouchDown, [&log, name = std::string(name)](Control& c) {
            log.push_back(name + " down" + (c.isHighlighted() ? ", lit" : ""));
        });
        button->addAction(TouchUpInside, [&log, name = std::string(name)](Control&) { log.push_back(name + " up inside"); });
        dialog->addSubview(button);
    }
    key(KeyEscape);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel down, lit", "cancel up inside"}));
    EXPECT_FALSE(cancel->isHighlighted());

    // While a field of a form of several is edited, Escape only puts the keyboard away; from the
    // form's only field, which it opens with being edited, one press ends the typing and answers it.
    log.clear();
    auto amount = field(*dialog, "amount", {140, 140, 200, 26});
    auto note = field(*dialog, "note", {140, 100, 200, 26});
    amount->becomeFirstResponder();
    key(KeyEscape);
    EXPECT_FALSE(amount->isFirstResponder());
    EXPECT_TRUE(log.empty());
    note->setHidden(true);  // out of a tap's reach: the amount is the only field
    amount->becomeFirstResponder();
    key(KeyEscape);
    EXPECT_FALSE(amount->isFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"cancel down, lit", "cancel up inside"})) << "one press";
    log.clear();

    // A cancel control a finger could not tap is none: without an outside tap Escape does nothing;
    // with one, it taps the dialog there.
    for (const auto& hide : {std::function<void()>([&] { cancel->setEnabled(false); }),
                             std::function<void()>([&] { cancel->setHidden(true); })}) {
        cancel->setEnabled(true);
        cancel->setHidden(false);
        hide();
        dialog->setOutsideTapPoint(std::nullopt);
        key(KeyEscape);
        dialog->setOutsideTapPoint(Point{4, 4});
        key(KeyEscape);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"outside tap at 4,4", "outside tap at 4,4"}));

    // Without an alert or a dialog, Escape does nothing at all; in the screen's own field, its
    // only one too, it only ends the typing.
    log.clear();
    dialog->setHidden(true);
    key(KeyEscape);
    auto search = field(gl(), "search", {20, 20, 200, 26});
    search->becomeFirstResponder();
    key(KeyEscape);
    EXPECT_FALSE(search->isFirstResponder());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(layer->began, 0);
}

TEST_F(DesktopKeysTest, ReturnWithoutAFieldPressesTheOneButtonOfANoticeAndNoAnswerOfAQuestion) {
    struct Handler : AlertViewDelegate {
        std::vector<int> clicked;
        void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    } handler;
    // A notice with its one button: Return presses it, as Escape does; a question is left alone.
    auto okOnly = make<AlertView>("", "Saved.", &handler, "", std::vector<std::string>{"OK"});
    okOnly->show();
    key(KeyReturn);
    EXPECT_EQ(handler.clicked, std::vector<int>{0});
    EXPECT_TRUE(window().alerts().empty());
    auto question = make<AlertView>("", "Leave the table?", &handler, "Cancel", std::vector<std::string>{"OK"});
    question->show();
    key(KeyReturn);
    EXPECT_EQ(handler.clicked, std::vector<int>{0}) << "not even its default answer";
    ASSERT_EQ(window().alerts().size(), 1u);
    question->dismissWithClickedButtonIndex(0, false);

    // A dialog with two answers: Return presses neither, its default button included; Escape
    // while typing in a field that lets it go on both puts the keyboard away and taps the cancel
    // button.
    std::vector<std::string> log;
    auto dialog = make<View>(Rect{0, 0, 480, 320});
    dialog->setModal(true);
    gl().addSubview(dialog);
    auto ok = make<Button>(Rect{250, 200, 100, 30});
    ok->setDefaultControl(true);
    auto cancel = make<Button>(Rect{130, 200, 100, 30});
    cancel->setCancelControl(true);
    for (const auto& [button, name] : {std::pair{ok, "ok"}, std::pair{cancel, "cancel"}}) {
        button->addAction(TouchUpInside, [&log, name = std::string(name)](Control&) { log.push_back(name); });
        dialog->addSubview(button);
    }
    key(KeyReturn);
    EXPECT_TRUE(log.empty());
    auto line = field(*dialog, "line", {140, 140, 200, 26});
    line->setEscapeLeavesForm(true);
    line->becomeFirstResponder();
    key(KeyEscape);
    EXPECT_FALSE(line->isFirstResponder());
    EXPECT_EQ(log, std::vector<std::string>{"cancel"}) << "one press";
    // With its only other button off (and the field gone: a field is a choice too), the cancel
    // button is a notice's OK.
    line->removeFromSuperview();
    key(KeyReturn);
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    ok->setEnabled(false);
    key(KeyReturn);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "cancel"}));

    // Without an alert or a dialog, Return does nothing.
    dialog->setHidden(true);
    ok->setEnabled(true);
    key(KeyReturn);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(layer->began, 0);
}

TEST_F(DesktopKeysTest, ReturnPressesTheOneButtonOfANoticeWhicheverMarkItCarries) {
    // A dialog's one button: Return presses it when it is marked as its cancel or its default
    // control (a notice's OK, the OK of a prompt whose fields are hidden); an unmarked one (the
    // OK of a price to confirm, whose other answer is a touch outside) is never pressed, nor any
    // of a dialog that asks.
    struct Case {
        const char* name;
        bool cancel, byDefault;
        bool pressed;
    };
    const Case cases[] = {
        {"marked cancel", true, false, true},
        {"marked default", false, true, true},
        {"marked both", true, true, true},
        {"unmarked", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = make<View>(Rect{0, 0, 480, 320});
        dialog->setModal(true);
        gl().addSubview(dialog);
        auto ok = make<Button>(Rect{190, 200, 100, 30});
        ok->setCancelControl(c.cancel);
        ok->setDefaultControl(c.byDefault);
        int presses = 0;
        ok->addAction(TouchUpInside, [&presses](Control&) { ++presses; });
        dialog->addSubview(ok);
        key(KeyReturn);
        EXPECT_EQ(presses, c.pressed ? 1 : 0);
        // With a second button it is a question: Return leaves both.
        auto other = make<Button>(Rect{60, 200, 100, 30});
        dialog->addSubview(other);
        key(KeyReturn);
        EXPECT_EQ(presses, c.pressed ? 1 : 0);
        // The second one hidden, a notice again.
        other->setHidden(true);
        key(KeyReturn);
        EXPECT_EQ(presses, c.pressed ? 2 : 0);
        // The same dialog asking ("Would you like to top up?" with OK alone): its OK is a yes,
        // which Return never presses, however marked; Escape still taps its cancel control.
        dialog->setAsksQuestion(true);
        key(KeyReturn);
        EXPECT_EQ(presses, c.pressed ? 2 : 0) << "Return never says yes";
        EXPECT_EQ(returnControl(*dialog), nullptr);
        key(KeyEscape);
        EXPECT_EQ(presses, (c.pressed ? 2 : 0) + (c.cancel ? 1 : 0));
        dialog->removeFromSuperview();
    }
}

TEST_F(DesktopKeysTest, AFieldADialogComesInFrontOfPutsItsKeyboardAway) {
    // Typing in a form, then OK shows a notice over it: the keys are the notice's at once, one
    // Escape closes it, and nothing typed goes into the field behind.
    auto pin = field(gl(), "pin", {20, 100, 200, 26});
    pin->becomeFirstResponder();
    type("12");
    auto notice = make<View>(Rect{0, 0, 480, 320});
    notice->setModal(true);
    auto ok = make<Button>(Rect{190, 200, 100, 30});
    ok->setCancelControl(true);
    int closed = 0;
    ok->addAction(TouchUpInside, [&](Control&) {
        ++closed;
        notice->setHidden(true);
    });
    notice->addSubview(ok);
    gl().addSubview(notice);
    type("3");
    EXPECT_EQ(pin->text(), "12") << "nothing goes in behind the notice";
    EXPECT_FALSE(pin->isFirstResponder());
    key(KeyEscape);
    EXPECT_EQ(closed, 1) << "one press";
    // A notice that came while the field had the keyboard, without a key between: the frame
    // takes the keyboard away too, and Return is the notice's.
    pin->becomeFirstResponder();
    notice->setHidden(false);
    frames(1);
    EXPECT_FALSE(pin->isFirstResponder());
    key(KeyReturn);
    EXPECT_EQ(closed, 2);
    // A field inside the front dialog keeps its keyboard.
    auto inside = field(*notice, "inside", {140, 140, 200, 26});
    notice->setHidden(false);
    inside->becomeFirstResponder();
    frames(1);
    type("x");
    EXPECT_TRUE(inside->isFirstResponder());
    EXPECT_EQ(inside->text(), "x");
}

TEST_F(DesktopKeysTest, ADialogWhoseOnlyFieldIsATextFieldOpensWithItBeingEdited) {
    // A dialog with its one field: the field has the keyboard on the first frame the dialog is
    // the front view, and what is typed goes in at once.
    auto dialog = make<View>(Rect{0, 0, 480, 320});
    dialog->setModal(true);
    auto password = field(*dialog, "password", {140, 140, 200, 26});
    auto ok = make<Button>(Rect{190, 200, 100, 30});
    dialog->addSubview(ok);
    gl().addSubview(dialog);
    frames(1);
    EXPECT_TRUE(password->isFirstResponder());
    type("moon");
    EXPECT_EQ(password->text(), "moon");

    // Put away with Escape, it stays away: the dialog had its one chance. Shown again, it opens
    // with the field being edited again.
    key(KeyEscape);
    EXPECT_FALSE(password->isFirstResponder());
    frames(2);
    EXPECT_FALSE(password->isFirstResponder());
    dialog->setHidden(true);
    frames(1);
    dialog->setHidden(false);
    frames(1);
    EXPECT_TRUE(password->isFirstResponder());
    key(KeyEscape);

    // Not where the dialog has two fields, where its field is not a tap away, nor on the screen
    // itself; a field that comes within reach while the dialog shows (its pop-in ended) counts.
    dialog->setHidden(true);
    auto second = field(*dialog, "name", {140, 100, 200, 26});
    frames(1);
    dialog->setHidden(false);
    frames(2);
    EXPECT_EQ(window().firstResponder(), nullptr) << "two fields: the player picks one";
    dialog->removeFromSuperview();
    auto screenField = field(gl(), "search", {20, 20, 200, 26});
    frames(2);
    EXPECT_EQ(window().firstResponder(), nullptr) << "a screen is no dialog";
    auto later = make<View>(Rect{0, 0, 480, 320});
    later->setModal(true);
    auto amount = field(*later, "amount", {140, 140, 200, 26});
    amount->setHidden(true);
    gl().addSubview(later);
    frames(2);
    EXPECT_EQ(window().firstResponder(), nullptr);
    amount->setHidden(false);
    frames(1);
    EXPECT_TRUE(amount->isFirstResponder());
}

TEST_F(DesktopKeysTest, ReturnInTheFormsLastFieldPressesItsDefaultButtonOnceTheFieldHasHadIt) {
    struct Form : View, TextFieldDelegate {
        Form() : View(Rect{0, 0, 480, 320}) { setModal(true); }
        bool textFieldShouldReturn(TextField& field) override {
            log.push_back("return in " + std::string(&field == name.get() ? "name" : "password"));
            field.resignFirstResponder();
            return keepsReturn == nullptr || &field != keepsReturn;
        }
        std::shared_ptr<TextField> name, password;
        std::shared_ptr<Button> ok;
        TextField* keepsReturn = nullptr;
        std::vector<std::string> log;
    };
    auto form = make<Form>();
    gl().addSubview(form);
    form->name = make<TextField>(Rect{140, 100, 200, 26});
    form->password = make<TextField>(Rect{140, 140, 200, 26});
    form->ok = make<Button>(Rect{190, 200, 100, 30});
    for (const auto& f : {form->name, form->password}) {
        f->setDelegate(form.get());
        form->addSubview(f);
    }
    form->ok->setDefaultControl(true);
    form->ok->addAction(TouchUpInside, [&form](Control&) { form->log.push_back("ok"); });
    form->addSubview(form->ok);

    struct Case {
        const char* name;
        TextField* field;
        std::function<void()> before;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the last field: the field, then OK", form->password.get(), [] {}, {"return in password", "ok"}},
        {"a field before it: only the field", form->name.get(), [] {}, {"return in name"}},
        {"the last one a finger can reach", form->name.get(), [&] { form->password->setHidden(true); },
         {"return in name", "ok"}},
        {"OK disabled", form->password.get(), [&] { form->ok->setEnabled(false); }, {"return in password"}},
        {"OK under a strip", form->password.get(), [&] { form->addSubview(make<View>(Rect{0, 190, 480, 50})); },
         {"return in password"}},
        {"the field keeps Return to itself", form->password.get(), [&] { form->keepsReturn = form->password.get(); },
         {"return in password"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->log.clear();
        form->password->setHidden(false);
        form->ok->setEnabled(true);
        form->keepsReturn = nullptr;
        if (form->subviews().back() != form->ok) form->subviews().back()->removeFromSuperview();
        c.before();
        c.field->becomeFirstResponder();
        key(KeyReturn);
        EXPECT_EQ(form->log, c.log);
    }

    // An alert that asks for a password: Return in its field is its OK.
    struct Handler : AlertViewDelegate {
        std::vector<std::string> clicked;
        void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
            clicked.push_back(alert.buttonTitleAtIndex(index) + " " + alert.textFieldAtIndex(0)->text());
        }
    } handler;
    auto ask = make<AlertView>("", "Password?", &handler, "Cancel", std::vector<std::string>{"OK"});
    ask->setAlertViewStyle(AlertStyle::SecureTextInput);
    ask->show();
    type("moon");
    key(KeyReturn);
    EXPECT_EQ(handler.clicked, std::vector<std::string>{"OK moon"});
    EXPECT_TRUE(window().alerts().empty());
}

TEST_F(DesktopKeysTest, AChatLineKeepsTheKeyboardAfterReturnWhileATapCouldReachIt) {
    // A chat panel whose Return sends the line and ends the typing, as a phone's keyboard needs.
    struct Chat : View, TextFieldDelegate {
        Chat() : View(Rect{0, 0, 480, 320}) { setModal(true); }
        bool textFieldShouldReturn(TextField& field) override {
            log.push_back("sent " + field.text());
            field.setText("");
            field.resignFirstResponder();
            if (onReturn) onReturn();
            return false;
        }
        void textFieldDidBeginEditing(TextField&) override { log.push_back("began"); }
        void textFieldDidEndEditing(TextField&) override { log.push_back("ended"); }
        std::shared_ptr<TextField> line;
        std::function<void()> onReturn;
        std::vector<std::string> log;
    };
    struct Case {
        const char* name;
        bool chatLine;
        std::function<void(Chat&)> before;
        std::vector<std::string> log;  // from the first Return on
        bool keeps;
    };
    const std::vector<std::string> twoLines = {"sent hello", "ended", "began", "sent there", "ended", "began"};
    const Case cases[] = {
        {"a chat line: a line follows a line", true, [](Chat&) {}, twoLines, true},
        {"another field (a login's) gives it up", false, [](Chat&) {}, {"sent hello", "ended"}, false},
        {"a phone's keyboard goes away", true, [](Chat&) { Window::setKeyboardHeight(162); }, {"sent hello", "ended"}, false},
        {"the line hidden by its Return", true, [](Chat& chat) { chat.onReturn = [&chat] { chat.line->setHidden(true); }; },
         {"sent hello", "ended"}, false},
        {"a notice come in front", true,
         [this](Chat& chat) {
             chat.onReturn = [this] {
                 auto notice = make<View>(Rect{100, 100, 280, 120});
                 notice->setModal(true);
                 gl().addSubview(notice);
             };
         },
         {"sent hello", "ended"}, false},
        {"another field given the keyboard", true,
         [](Chat& chat) {
             chat.onReturn = [&chat] {
                 auto next = make<TextField>(Rect{40, 200, 350, 25});
                 chat.addSubview(next);
                 next->becomeFirstResponder();
             };
         },
         {"sent hello", "ended"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window().reset();
        auto chat = make<Chat>();
        gl().addSubview(chat);
        chat->line = make<TextField>(Rect{40, 265, 350, 25});
        chat->line->setDelegate(chat.get());
        chat->line->setReturnKeepsTyping(c.chatLine);
        chat->addSubview(chat->line);
        c.before(*chat);
        tap({200, 277});
        ASSERT_TRUE(chat->line->isFirstResponder());
        chat->log.clear();
        type("hello");
        key(KeyReturn);
        type("there");
        key(KeyReturn);
        EXPECT_EQ(chat->log, c.log);
        EXPECT_EQ(chat->line->isFirstResponder(), c.keeps);
        EXPECT_EQ(chat->line->text(), "");
    }
}

TEST_F(DesktopKeysTest, TheWheelScrollsAsADragWouldWithinTheBounceLimits) {
    auto list = make<ScrollView>(Rect{40, 60, 400, 200});
    gl().addSubview(list);
    auto button = make<Button>(Rect{10, 10, 100, 40});  // a row's button: the wheel over it scrolls the list
    list->addSubview(button);
    const float step = ScrollView::kWheelStep;
    struct Case {
        const char* name;
        Size content;
        bool bounces, paging;
        Point start;
        std::vector<Point> notches;  // one event each, on the same frame
        Point right, settled;         // the offset right after the last notch, and at rest
    };
    const Case cases[] = {
        {"a notch towards the player shows what lies below", {400, 1000}, true, false, {0, 0}, {{0, -1}},
         {0, step}, {0, step}},
        {"and three more", {400, 1000}, true, false, {0, step}, {{0, -1}, {0, -2}}, {0, 4 * step}, {0, 4 * step}},
        {"up at the top: half a notch beyond, then back", {400, 1000}, true, false, {0, 0}, {{0, 1}},
         {0, -step / 2}, {0, 0}},
        {"down past the end springs back to the end", {400, 1000}, true, false, {0, 780}, {{0, -1}},
         {0, 810}, {0, 800}},  // 820 is 20 beyond: half of it shows
        {"without bouncing it stops at the edge", {400, 1000}, false, false, {0, 790}, {{0, -2}}, {0, 800}, {0, 800}},
        {"a row that only scrolls sideways takes the wheel sideways", {1200, 200}, true, false, {0, 0}, {{0, -1}},
         {step, 0}, {step, 0}},
        {"the horizontal wheel too", {1200, 200}, true, false, {step, 0}, {{-1, 0}}, {0, 0}, {0, 0}},
        {"paged, a notch turns a page", {1200, 200}, true, true, {0, 0}, {{0, -1}}, {step, 0}, {400, 0}},
        {"quick notches turn a page each", {1200, 200}, true, true, {0, 0}, {{0, -1}, {0, -1}}, {400 + step, 0},
         {800, 0}},
        {"past the last page it comes back", {1200, 200}, true, true, {800, 0}, {{0, -1}}, {800 + step / 2, 0},
         {800, 0}},
        {"content that fits does not move", {400, 200}, true, false, {0, 0}, {{0, -1}, {-1, 0}}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setContentSize(c.content);
        list->setBounces(c.bounces);
        list->setPagingEnabled(c.paging);
        list->setContentOffset(c.start);
        for (const Point& n : c.notches) wheel({300, 200}, n);
        EXPECT_FLOAT_EQ(list->contentOffset().x, c.right.x);
        EXPECT_FLOAT_EQ(list->contentOffset().y, c.right.y);
        frames(120);
        EXPECT_FLOAT_EQ(list->contentOffset().x, c.settled.x);
        EXPECT_FLOAT_EQ(list->contentOffset().y, c.settled.y);
        EXPECT_FALSE(list->isDecelerating());
    }
    // Over the list's button, the list scrolls and the button sees nothing; Ctrl+wheel is no scroll.
    int touched = 0;
    button->addAction(AllTouchEvents, [&](Control&) { ++touched; });
    list->setContentSize({400, 1000});
    list->setContentOffset({0, 0});
    wheel({60, 80}, {0, -1});
    EXPECT_FLOAT_EQ(list->contentOffset().y, step);
    wheel({60, 80}, {0, -1}, true);
    EXPECT_FLOAT_EQ(list->contentOffset().y, step);
    // A held list takes no wheel; nor does one that may not scroll.
    down({300, 200});
    wheel({300, 200}, {0, -1});
    up({300, 200});
    list->setScrollEnabled(false);
    wheel({300, 200}, {0, -1});
    EXPECT_FLOAT_EQ(list->contentOffset().y, step);
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(layer->began, 0);
}

TEST_F(DesktopKeysTest, AnInnerListThatCannotScrollPassesTheWheelOut) {
    auto outer = make<ScrollView>(Rect{0, 0, 480, 320});
    outer->setContentSize({480, 900});
    gl().addSubview(outer);
    auto strip = make<ScrollView>(Rect{0, 100, 480, 80});  // scrolls only sideways, and has nothing more to show
    strip->setContentSize({480, 80});
    outer->addSubview(strip);
    wheel({200, 140}, {0, -1});
    EXPECT_FLOAT_EQ(outer->contentOffset().y, ScrollView::kWheelStep);
    EXPECT_FLOAT_EQ(strip->contentOffset().x, 0);
}

}  // namespace

}  // namespace tavix::platform::ui::test
