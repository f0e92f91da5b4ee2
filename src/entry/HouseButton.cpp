/*
 * Builds the town's buildings as buttons made of a picture pair, looping extras and a name plate.
 * Each building's constructor hands its origin to the base, then sets the pictures, adds the
 * extras and the name, and finally moves the frame to that origin. Positions in the constructors
 * are screen points, which local() turns into button coordinates, so the origin has to be known
 * before anything is added. The dimming veil at the end is independent of the buttons and removes
 * itself.
 */
#include "entry/HouseButton.h"

#include "core/GameResources.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "views/LayoutSprites.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

#include <cmath>
#include <numbers>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

namespace {

// Endless turn from 0 to -2π (counter-clockwise on screen).
void spin(View& view, double seconds) {
    // The turn starts from the identity transform and ends a full circle later, where the picture
    // looks the same. With a linear curve the repeats therefore join without a visible jump or
    // change of speed.
    AnimationOptions turn;
    turn.duration = seconds;
    turn.curve = AnimationCurve::Linear;
    turn.repeatCount = AnimationOptions::kForever;
    turn.allowUserInteraction = true;
    view.setTransform({});
    animate(turn, [&view] { view.setTransform(ViewTransform::rotate(-2 * std::numbers::pi_v<float>)); });
}

std::vector<std::string> smoke(const char* pattern) { return views::SpriteSheetView::frameNames(pattern, 4, false); }

}  // namespace

// Only the pointer to the name key is kept, because resetText() looks it up again later. The key
// must outlive the button, as the static kNameKey constants do.
HouseButton::HouseButton(Kind kind, float x, float y, const char* nameKey)
    : kind_(kind), nameKey_(nameKey), mX_(x), mY_(y) {}

ArenaButton::ArenaButton() : HouseButton(Kind::Arena, 115.25f, 62.25f, kNameKey) {
    initWithNormalImg("arena_img.png", "arena_img_click.png");
    // An extra may lie outside the picture: the smoke at (162, 38) less the origin (115.25, 62.25)
    // gives (46.75, -24.25), above the button's top edge.
    initAnimationItemAtPos({162, 38});
    initAnimation2AtPos({163, 75});
    initName(GameResources::textOf(kNameKey), {163, 179});
    placeAtOrigin();
}

MarketButton::MarketButton() : HouseButton(Kind::Market, 261, 44, kNameKey) {
    initWithNormalImg("shop_img.png", "shop_img_click.png");
    initSmokeAtPos({302.5f, 12}, smoke("mar_khoi_%d.png"), kSmokeSeconds);
    initLightAtPos({266, 72}, "mar_a_sang.png");
    initName(GameResources::textOf(kNameKey), {324, 60});
    placeAtOrigin();
}

LabButton::LabButton() : HouseButton(Kind::Lab, 253.75f, 180, kNameKey) {
    initWithNormalImg("khu_nghien_cuu.png", "khu_nghien_cuu_click.png");
    initSmokeAtPos({300.5f, 164.25f}, smoke("knc_khoi_%d.png"), kSmokeSeconds);
    initLightAtPos({276, 234.5f}, "knc_a_sang.png");
    initName(GameResources::textOf(kNameKey), {293, 257});
    placeAtOrigin();
}

SocialButton::SocialButton() : HouseButton(Kind::Social, 16.75f, 87.25f, kNameKey) {
    initWithNormalImg("social_img.png", "social_img_click.png");
    initSmokeAtPos({65, 35}, smoke("soc_khoi_%d.png"), kSmokeSeconds);
    initLightAtPos({37, 135}, "soc_a_sang.png");
    initName(GameResources::textOf(kNameKey), {9, 91});
    placeAtOrigin();
}

FleaButton::FleaButton() : HouseButton(Kind::Flea, 361.25f, 145, kNameKey) {
    initWithNormalImg("cho_troi_img.png", "cho_troi_img_click.png");
    initLightAtPos({392, 153}, "flea_a_sang.png");
    initName(GameResources::textOf(kNameKey), {407, 228});
    placeAtOrigin();
}

GateButton::GateButton() : HouseButton(Kind::Gate, 23, 189, kNameKey) {
    initWithNormalImg("cong_img.png", "cong_img_click.png");
    initSmokeAtPos({41.75f, 228.25f}, smoke("gate_a_sang%d.png"), kSmokeSeconds);
    initName(GameResources::textOf(kNameKey), {55, 267});
    placeAtOrigin();
}

// Uses the size that initWithNormalImg() stored, so it must run after it; before that the size is
// 0 by 0.
void HouseButton::placeAtOrigin() { setFrame(Rect(mX_, mY_, mWidth_, mHeight_)); }

// The view is shared with the subview list first and then moved into extras_, so the button keeps
// its own hold on each extra.
void HouseButton::addExtra(std::shared_ptr<View> extra) {
    addSubview(extra);
    extras_.push_back(std::move(extra));
}

// The normal picture alone decides the button's size. The frame sits at (0, 0) until
// placeAtOrigin() moves it.
void HouseButton::initWithNormalImg(const std::string& normal, const std::string& pressed) {
    setBackgroundImage(views::picture(normal));
    setBackgroundImage(views::picture(pressed), Highlighted);
    setAdjustsImageWhenHighlighted(false);
    const Size size = views::imageSize(normal, {100, 100});
    mWidth_ = size.width;
    mHeight_ = size.height;
    setFrame(Rect(0, 0, mWidth_, mHeight_));
}

void HouseButton::initName(const std::string& name, Point at) {
    mName_ = make<views::NameLabel>(name, local(at));
    // The plate takes no touches itself, so it does not stand between a tap and the building
    // beneath it.
    mName_->setUserInteractionEnabled(false);
    addSubview(mName_);
}

// Needs the plate made by initName(); there is no check for a building without one.
void HouseButton::setText(const std::string& name) { mName_->resetText(name); }

void HouseButton::resetText() { setText(GameResources::textOf(nameKey_)); }

void HouseButton::initSmokeAtPos(Point at, const std::vector<std::string>& images, double seconds) {
    std::vector<Image> frames;
    for (const auto& name : images) frames.push_back(views::picture(name));
    // The first frame gives the size for the whole animation, so the list must hold at least one
    // name.
    const Size size = views::imageSize(images.front(), {28, 48});
    auto smoke = make<ImageView>(Rect(local(at), size));
    smoke->setAnimationImages(std::move(frames));
    smoke->setAnimationDuration(seconds);
    smoke->setAnimationRepeatCount(0);
    smoke->startAnimating();
    addExtra(std::move(smoke));
}

void HouseButton::initLightAtPos(Point at, const std::string& image) {
    auto light = views::imageView(image, local(at), {24, 24});
    // Starts invisible, so that the pulse runs from alpha 0 up to 1 and back again.
    light->setAlpha(0);
    addExtra(light);
    AnimationOptions pulse;
    pulse.duration = kLightSeconds;
    pulse.autoreverse = true;
    pulse.repeatCount = AnimationOptions::kForever;
    pulse.allowUserInteraction = true;
    animate(pulse, [raw = light.get()] { raw->setAlpha(1); });
}

void ArenaButton::initAnimationItemAtPos(Point at) {
    initSmokeAtPos(at, views::SpriteSheetView::frameNames("khoi_sang_arena%d.png", 3, false), kArenaSmokeSeconds);
}

void ArenaButton::initAnimation2AtPos(Point at) {
    const Size half = views::imageSize("vong_xoay.png", {50, 50});  // W/2 x H/2
    auto ring = views::imageView("vong_xoay.png", {0, 0}, half);
    auto holder = make<View>(Rect(local(at), Size(half.width / 2, half.height / 2)));
    holder->setUserInteractionEnabled(false);
    holder->addSubview(ring);
    spin(*ring, kRingSeconds);
    // The squash sits on the holder, not on the ring, because spin() replaces the ring's own
    // transform. Applied outside the turning, it keeps the ellipse level while the ring rotates
    // within it.
    holder->setTransform(ViewTransform::scale(1, 0.5f));  // the turning ring drawn as a flat ellipse
    addExtra(std::move(holder));
}

BlackView::BlackView() : View(Rect(0, 0, kScreenWidth, kScreenHeight)) {
    setBackgroundColor(Color4B{0, 0, 0, 255});
    setAlpha(0.5f);
}

void BlackView::touchesEnded(const ViewTouch&) {
    // Removal may drop the last other reference to the veil, so this one keeps it alive until the
    // method returns.
    auto keep = shared_from_this();
    removeFromSuperview();
}

}  // namespace tavix::entry
