#pragma once
// The dialog frame with a character's portrait standing at the left edge of the screen, as if
// the character spoke the dialog (NPCDialogView), and the simplest dialog on it: a centred
// text beside the portrait and, when the owner gives an action, one OK button
// (NPCWithTextDialog). Callers set the portrait, then the content, then (optionally) the
// target and action, then show it; later notices reuse the same dialog. Main thread.

#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::views {

class NPCDialogView : public DialogView {
public:
    // The portrait from a picture name (callers take it from a layout key such as "NPC_MARKET").
    void setNPC(const std::string& imageName);
    // Half the picture's size, at x 0, its bottom on the screen's bottom; the frontmost view.
    void setNPCWithImg(const platform::ui::Image& image);
    // Another picture and frame for the portrait; nothing while there is none.
    void reset_npc_withImage(const platform::ui::Image& image, const platform::Rect& frame);
    // The title, then the portrait to the front so it covers the title plate.
    void setTitle(const std::string& title) override;
    platform::ui::ImageView* npcView() const { return npcView_.get(); }

private:
    std::shared_ptr<platform::ui::Label> text_;
    std::shared_ptr<platform::ui::ImageView> npcView_;

public:
    // The rest of this class's interface, which the game does not use.
    // Makes the dialog's own text label once and ignores the text, by design: the label is never
    // filled nor shown, as the dialogs built on this frame lay out their own texts.
    void setText(const std::string& text);
    platform::ui::Label* text() const { return text_.get(); }  // the label setText makes
    void set_text(std::shared_ptr<platform::ui::Label> label) { text_ = std::move(label); }
    // Another portrait view: it stands where the old one stood in the view order (on top when
    // there was none); the next portrait picture goes into it.
    void set_npcView(std::shared_ptr<platform::ui::ImageView> portrait);
};

class NPCWithTextDialog : public NPCDialogView {
public:
    static constexpr platform::Rect kBody{190, 60, 245, 210};
    static constexpr float kBodyRight = 435;
    static constexpr float kButtonRoom = 30;  // the body is this much shorter with the OK button

    // The body text beside the portrait. It also forgets an earlier notice's OK action and hides
    // its button, so a notice without an action never runs another notice's action, and makes the
    // dialog a notice again (not one that asks: View::setAsksQuestion).
    void setContent(const std::string& text);
    // Shows the OK button (made once, under the body), which runs `action` while `target` lives.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> okAction);
    void resizeMainTextFrame();  // the body 30 points shorter
    void initOKButton();
    void okTouched();  // runs the action; the dialog does not close itself

private:
    void showOkButton(bool shown);

    std::shared_ptr<platform::ui::Label> mText_;
    std::shared_ptr<platform::ui::Button> mOkButton_;
    platform::ui::LifeGuard mTarget_;
    std::function<void()> mOKAction_;
    bool hasTarget_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mText() const { return mText_.get(); }
    platform::ui::Button* okButton() const { return mOkButton_.get(); }

    // The rest of this class's interface, which the game does not use.
    void tempFunction() {}  // a placeholder of the dialog's interface: there is nothing for it to do
};

}  // namespace tavix::views
