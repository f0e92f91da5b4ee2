#pragma once
// The element choice after a new character is made: five element cards behind veils (fire,
// water, poison, earth, wind; codes 101 to 105). A tap lifts the card's veil, lowers the
// others and shows the element's description, which scrolls slowly to its end; confirm sends
// the choice. A full-screen overlay view the character creation makes at its start and shows
// once the character exists; the answer goes to the creation screen, which tells the choice
// (`answered`). Until then the player waits for it (an AnswerWait: an answer that does not come
// in time ends the connection). Main thread.

#include "net/AnswerWait.h"
#include "platform/ui/View.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
class TextView;
}  // namespace tavix::platform::ui

namespace tavix::entry {

class ChoseElementScreen final : public platform::ui::View {
public:
    static constexpr int kFire = 101, kWater = 102, kPoison = 103, kEarth = 104, kWind = 105;
    static constexpr int kNone = -1;
    static constexpr double kScrollInterval = 0.1;  // one point a step
    static constexpr double kVeilSeconds = 0.25;

    explicit ChoseElementScreen(const platform::Rect& frame);
    ~ChoseElementScreen() override;

    void doPick(int element);     // a card's action: the element (101..105) chosen
    void doConfirm();             // sends the choice; nothing while none is chosen
    void answered();              // the server's answer to the choice has come
    void autoscrollTimerFired();  // one step of the slow scroll

private:
    struct Element {
        int code;
        const char* button;
        const char* positionKey;
        const char* titleVietnamese;
        const char* titleOther;
        const char* descriptionKey;
        platform::Point fallback;
    };
    static const std::array<Element, 5>& elements();  // fire, water, earth, poison, wind
    // A button at `at` of its pictures at half their size (`clickImage` while held; none when
    // empty), running `action` when touched; `fallback` is its size when the picture is missing.
    std::shared_ptr<platform::ui::Button> initButtonWithPosition(platform::Point at, const std::string& backgroundImage,
                                                                 const std::string& clickImage,
                                                                 std::function<void()> action, platform::Size fallback);
    // A picture at `at` at half its size that lets touches through.
    static std::shared_ptr<platform::ui::ImageView> initImageWithPosition(platform::Point at, const std::string& image,
                                                                          platform::Size fallback);
    std::size_t indexOf(int element) const;
    // The fields of the element's card and veil.
    static std::shared_ptr<platform::ui::Button> ChoseElementScreen::*buttonField(int element);
    static std::shared_ptr<platform::ui::ImageView> ChoseElementScreen::*veilField(int element);
    void animationPickElement();
    void stopScroll();

    std::shared_ptr<platform::ui::Button> btnHoa_, btnThuy_, btnTho_, btnDoc_, btnPhong_;
    std::shared_ptr<platform::ui::ImageView> imgHoa_, imgTho_, imgThuy_, imgDoc_, imgPhong_;  // the veils
    std::array<std::shared_ptr<platform::ui::ImageView>, 5> titles_;
    std::shared_ptr<platform::ui::TextView> tvDesc_;
    std::shared_ptr<platform::ui::Button> confirm_;
    std::uint64_t autoscrollTimer_ = 0;
    int select_ = kNone;
    AnswerWait answerWait_;

public:
    // The part of this class's interface that only the tests use.
    bool waitsForAnswer() const { return answerWait_.waiting(); }
    bool scrolling() const { return autoscrollTimer_ != 0; }
    platform::ui::Button* button(int element) const;
    platform::ui::ImageView* veil(int element) const;
    platform::ui::TextView* description() const { return tvDesc_.get(); }
    platform::ui::Button* confirmButton() const { return confirm_.get(); }

    // The rest of this class's interface, which the game does not use.
    int select() const { return select_; }
    platform::ui::ImageView* title(int element) const;
};

}  // namespace tavix::entry
