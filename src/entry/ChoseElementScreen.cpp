/*
 * Shows five element cards and turns a tap into a choice for the server. A tap stores the code in
 * select_, and one refresh then moves the veils, swaps the description and makes sure the scroll
 * timer runs. Confirm reads select_, starts the wait for an answer and sends the code; answered
 * ends that wait. The element table drives the construction and the code look-ups, and the cards
 * and veils are reached through member pointers chosen by code.
 */
#include "entry/ChoseElementScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Size kCardSize{80, 150};

// A position of (0, 0) is taken to mean that the key has none, so a card cannot be placed at the
// origin through its key; its fallback is used instead.
Point position(const char* key, Point fallback) {
    const Point p = GameController::getResourcePositionByKey(key);
    return p == Point{0, 0} ? fallback : p;
}

}  // namespace

// The row number is not the code minus 101: earth (104) stands before poison (103), so code 103 is
// row 3. Look up rows with indexOf. The fallback cards start 92 points apart, which leaves 12
// between cards 80 wide.
const std::array<ChoseElementScreen::Element, 5>& ChoseElementScreen::elements() {
    // In the order the cards are made.
    static const std::array<Element, 5> table{{
        {kFire, "element_pick_hoa.png", "CHOSE_ELEMENT_FIRE", "element_pick_text_hoa.png", "element_pick_text_fire.png",
         "CHOOSE_MAGIC_INFO_WITH_TYPE_101", {20, 16}},
        {kWater, "element_pick_thuy.png", "CHOSE_ELEMENT_WATER", "element_pick_text_thuy.png",
         "element_pick_text_water.png", "CHOOSE_MAGIC_INFO_WITH_TYPE_102", {112, 16}},
        {kEarth, "element_pick_tho.png", "CHOSE_ELEMENT_EARTH", "element_pick_text_tho.png",
         "element_pick_text_earth.png", "CHOOSE_MAGIC_INFO_WITH_TYPE_104", {204, 16}},
        {kPoison, "element_pick_doc.png", "CHOSE_ELEMENT_POISON", "element_pick_text_doc.png",
         "element_pick_text_poison.png", "CHOOSE_MAGIC_INFO_WITH_TYPE_103", {296, 16}},
        {kWind, "element_pick_phong.png", "CHOSE_ELEMENT_WIND", "element_pick_text_phong.png",
         "element_pick_text_wind.png", "CHOOSE_MAGIC_INFO_WITH_TYPE_105", {388, 16}},
    }};
    return table;
}

ChoseElementScreen::ChoseElementScreen(const Rect& frame) : View(frame) {
    auto background = make<ImageView>(Rect(0, 0, frame.size.width, frame.size.height));
    background->setImage(views::picture("bagScr_BG.png"));
    addSubview(background);

    const bool vietnamese = GameController::isServerVietNam();
    // One point serves all five titles, because each is a subview of its card and so is placed
    // relative to it.
    const Point titleAt = position("CHOSE_ELEMENT_KHUNG_MO", {5, 122});
    for (std::size_t i = 0; i < elements().size(); ++i) {
        const Element& e = elements()[i];
        const int code = e.code;
        auto button = initButtonWithPosition(position(e.positionKey, e.fallback), e.button, "", [this, code] { doPick(code); },
                                             kCardSize);
        button->setTag(e.code);
        titles_[i] = initImageWithPosition(titleAt, vietnamese ? e.titleVietnamese : e.titleOther, {70, 22});
        button->addSubview(titles_[i]);
        addSubview(button);
        // The move empties the local pointer, so this must stay the last use of button in the
        // loop.
        this->*buttonField(code) = std::move(button);
    }
    // The veils lie over the cards; taps pass through them to the cards.
    for (int code : {kFire, kPoison, kWater, kEarth, kWind}) {
        auto& veil = this->*veilField(code);
        // Takes the card's own origin, so the card fields must be filled by the loop above first.
        veil = initImageWithPosition((this->*buttonField(code))->frame().origin, "element_pick_man.png", kCardSize);
        addSubview(veil);
    }
    auto frameView = initImageWithPosition(position("CHOSE_ELEMENT_BG", {20, 176}), "element_pick_khungnen.png", {300, 100});
    addSubview(frameView);
    const Rect f = frameView->frame();
    tvDesc_ = make<views::SReadOnlyTextView>(Rect(f.minX() + 10, f.minY() + 10, f.size.width - 20, f.size.height - 20));
    tvDesc_->setFont({"Windsor", 13});
    tvDesc_->setTextColor(Color4B{74, 44, 22, 255});
    tvDesc_->setShowsVerticalScrollIndicator(false);
    addSubview(tvDesc_);

    confirm_ = initButtonWithPosition(position("CHOSE_ELEMENT_CONFIRM", {345, 208}), "element_pick_button_click.png",
                                      "element_pick_button.png", [this] { doConfirm(); }, {110, 36});
    confirm_->setTitle(vietnamese ? "Chọn" : "Pick");
    confirm_->setTitleFont({"Windsor", 15});
    confirm_->setTitleColor(views::kGold);
    addSubview(confirm_);

    select_ = kNone;
    // With nothing chosen yet, this leaves every veil down and the description empty.
    animationPickElement();
}

// The timer would otherwise go on firing after the screen has gone.
ChoseElementScreen::~ChoseElementScreen() { stopScroll(); }

std::shared_ptr<Button> ChoseElementScreen::initButtonWithPosition(Point at, const std::string& backgroundImage,
                                                                   const std::string& clickImage,
                                                                   std::function<void()> action, Size fallback) {
    auto button = views::imageButton(backgroundImage, clickImage, at, fallback);
    button->addTarget(*this, TouchUpInside, [action = std::move(action)](Control&) { action(); });
    return button;
}

std::shared_ptr<ImageView> ChoseElementScreen::initImageWithPosition(Point at, const std::string& image, Size fallback) {
    return views::imageView(image, at, fallback);
}

// An unknown code, kNone included, gives the table's size, which callers must test before using
// the result as an index.
std::size_t ChoseElementScreen::indexOf(int element) const {
    for (std::size_t i = 0; i < elements().size(); ++i)
        if (elements()[i].code == element) return i;
    return elements().size();
}

// Any code outside the first four cases falls to the wind card, so callers check a code from
// outside with indexOf first.
std::shared_ptr<Button> ChoseElementScreen::*ChoseElementScreen::buttonField(int element) {
    switch (element) {
        case kFire: return &ChoseElementScreen::btnHoa_;
        case kWater: return &ChoseElementScreen::btnThuy_;
        case kEarth: return &ChoseElementScreen::btnTho_;
        case kPoison: return &ChoseElementScreen::btnDoc_;
        default: return &ChoseElementScreen::btnPhong_;
    }
}

// Falls back to the wind veil in the same way, so its cases must match those of buttonField.
std::shared_ptr<ImageView> ChoseElementScreen::*ChoseElementScreen::veilField(int element) {
    switch (element) {
        case kFire: return &ChoseElementScreen::imgHoa_;
        case kWater: return &ChoseElementScreen::imgThuy_;
        case kEarth: return &ChoseElementScreen::imgTho_;
        case kPoison: return &ChoseElementScreen::imgDoc_;
        default: return &ChoseElementScreen::imgPhong_;
    }
}

void ChoseElementScreen::doPick(int element) {
    // kNone is not in the table either, so a choice can be changed but not taken back.
    if (indexOf(element) >= elements().size()) return;
    select_ = element;
    animationPickElement();
}

void ChoseElementScreen::animationPickElement() {
    const std::size_t chosen = indexOf(select_);
    animate(kVeilSeconds, [this] {
        // One pass lifts the new veil by 320 points and returns the others to their place, so the
        // earlier choice needs no remembering.
        for (const Element& e : elements())
            (this->*veilField(e.code))->setTransform(e.code == select_ ? ViewTransform::translate(0, -320) : ViewTransform{});
    });
    tvDesc_->setText(chosen < elements().size() ? GameResources::textOf(elements()[chosen].descriptionKey) : "");
    // A new description starts from its top, even when the last one was half scrolled.
    tvDesc_->setContentOffset({0, 0});
    // A pick during a scroll keeps the running timer; a second one would double the speed and lose
    // the first one's id.
    if (autoscrollTimer_ == 0) {
        autoscrollTimer_ = Timers::every(kScrollInterval, [self = LifeGuard(*this), this] {
            if (self.alive()) autoscrollTimerFired();
        });
    }
}

void ChoseElementScreen::autoscrollTimerFired() {
    const Point offset = tvDesc_->contentOffset();
    // Steps on from the current offset, so a scroll by hand is continued from where it was left.
    const float next = offset.y + 1;
    tvDesc_->setContentOffset({offset.x, next});
    // A text 120 high in a view 80 high has 40 points to go: the 41st step stops the timer, after
    // about 4 seconds. A text that fits stops at the first step.
    if (next > tvDesc_->contentSize().height - tvDesc_->bounds().size.height) stopScroll();
}

void ChoseElementScreen::stopScroll() {
    if (autoscrollTimer_ != 0) Timers::cancel(autoscrollTimer_);
    // Zero marks the timer as stopped, which lets the next pick start a new one and makes a
    // repeated stop harmless.
    autoscrollTimer_ = 0;
}

void ChoseElementScreen::doConfirm() {
    if (select_ == kNone) return;
    // The wait opens before the request is sent, so an answer always finds it begun.
    answerWait_.begin();
    // The codes 101 to 105 fit a signed byte, whose highest value is 127; a code above that would
    // not survive the cast.
    GlobalService::getInstance().doChoseMagicElement(static_cast<std::int8_t>(select_));
}

// Only ends the wait; the screen stays up and select_ keeps its value.
void ChoseElementScreen::answered() { answerWait_.end(); }

// The part of this class's interface that only the tests use.

Button* ChoseElementScreen::button(int element) const {
    return indexOf(element) < elements().size() ? (this->*buttonField(element)).get() : nullptr;
}

ImageView* ChoseElementScreen::veil(int element) const {
    return indexOf(element) < elements().size() ? (this->*veilField(element)).get() : nullptr;
}

// The rest of this class's interface, which the game does not use.

ImageView* ChoseElementScreen::title(int element) const {
    const std::size_t i = indexOf(element);
    // titles_ is filled in table order, so the row number serves as its index; an unknown code
    // gives 5 and thus null.
    return i < titles_.size() ? titles_[i].get() : nullptr;
}

}  // namespace tavix::entry
