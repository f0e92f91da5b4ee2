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

const char* nameKey(HouseButton::Kind kind) {
    switch (kind) {
        case HouseButton::Kind::Arena: return "MAINSCREEN_ARENA";
        case HouseButton::Kind::Market: return "MAINSCREEN_MARKET";
        case HouseButton::Kind::Lab: return "MAINSCREEN_INSTITUDE";
        case HouseButton::Kind::Social: return "MAINSCREEN_SOCIAL";
        case HouseButton::Kind::Flea: return "MAINSCREEN_FLEA_MARKET";
        case HouseButton::Kind::Gate: return "MAINSCREEN_BOSS";
    }
    return "";
}

// Endless turn from 0 to -2π (counter-clockwise on screen).
void spin(View& view, double seconds) {
    AnimationOptions turn;
    turn.duration = seconds;
    turn.curve = AnimationCurve::Linear;
    turn.repeatCount = AnimationOptions::kForever;
    turn.allowUserInteraction = true;
    view.setTransform({});
    animate(turn, [&view] { view.setTransform(ViewTransform::rotate(-2 * std::numbers::pi_v<float>)); });
}

}  // namespace

HouseButton::HouseButton(Kind kind) : kind_(kind) {
    switch (kind) {
        case Kind::Arena:
            mX_ = 115.25f, mY_ = 62.25f;
            initWithNormalImg("arena_img.png", "arena_img_click.png");
            initAnimationItemAtPos({162, 38});
            initAnimation2AtPos({163, 75});
            initName(GameResources::textOf(nameKey(kind)), {163, 179});
            break;
        case Kind::Market:
            mX_ = 261, mY_ = 44;
            initWithNormalImg("shop_img.png", "shop_img_click.png");
            initSmokeAtPos({302.5f, 12}, views::SpriteSheetView::frameNames("mar_khoi_%d.png", 4, false), kSmokeSeconds);
            initLightAtPos({266, 72}, "mar_a_sang.png");
            initName(GameResources::textOf(nameKey(kind)), {324, 60});
            break;
        case Kind::Lab:
            mX_ = 253.75f, mY_ = 180;
            initWithNormalImg("khu_nghien_cuu.png", "khu_nghien_cuu_click.png");
            initSmokeAtPos({300.5f, 164.25f}, views::SpriteSheetView::frameNames("knc_khoi_%d.png", 4, false), kSmokeSeconds);
            initLightAtPos({276, 234.5f}, "knc_a_sang.png");
            initName(GameResources::textOf(nameKey(kind)), {293, 257});
            break;
        case Kind::Social:
            mX_ = 16.75f, mY_ = 87.25f;
            initWithNormalImg("social_img.png", "social_img_click.png");
            initSmokeAtPos({65, 35}, views::SpriteSheetView::frameNames("soc_khoi_%d.png", 4, false), kSmokeSeconds);
            initLightAtPos({37, 135}, "soc_a_sang.png");
            initName(GameResources::textOf(nameKey(kind)), {9, 91});
            break;
        case Kind::Flea:
            mX_ = 361.25f, mY_ = 145;
            initWithNormalImg("cho_troi_img.png", "cho_troi_img_click.png");
            initLightAtPos({392, 153}, "flea_a_sang.png");
            initName(GameResources::textOf(nameKey(kind)), {407, 228});
            break;
        case Kind::Gate:
            mX_ = 23, mY_ = 189;
            initWithNormalImg("cong_img.png", "cong_img_click.png");
            initSmokeAtPos({41.75f, 228.25f}, views::SpriteSheetView::frameNames("gate_a_sang%d.png", 4, false), kSmokeSeconds);
            initName(GameResources::textOf(nameKey(kind)), {55, 267});
            break;
    }
    setFrame(Rect(mX_, mY_, mWidth_, mHeight_));
}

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
    mName_->setUserInteractionEnabled(false);
    addSubview(mName_);
}

void HouseButton::setText(const std::string& name) { mName_->resetText(name); }

void HouseButton::resetText() { setText(GameResources::textOf(nameKey(kind_))); }

void HouseButton::initSmokeAtPos(Point at, const std::vector<std::string>& images, double seconds) {
    std::vector<Image> frames;
    for (const auto& name : images) frames.push_back(views::picture(name));
    const Size size = views::imageSize(images.front(), {28, 48});
    auto smoke = make<ImageView>(Rect(local(at), size));
    smoke->setAnimationImages(std::move(frames));
    smoke->setAnimationDuration(seconds);
    smoke->setAnimationRepeatCount(0);
    smoke->startAnimating();
    addSubview(smoke);
    extras_.push_back(smoke);
}

void HouseButton::initLightAtPos(Point at, const std::string& image) {
    auto light = views::imageView(image, local(at), {24, 24});
    light->setAlpha(0);
    addSubview(light);
    extras_.push_back(light);
    AnimationOptions pulse;
    pulse.duration = kLightSeconds;
    pulse.autoreverse = true;
    pulse.repeatCount = AnimationOptions::kForever;
    pulse.allowUserInteraction = true;
    animate(pulse, [raw = light.get()] { raw->setAlpha(1); });
}

void HouseButton::initAnimationItemAtPos(Point at) {
    initSmokeAtPos(at, views::SpriteSheetView::frameNames("khoi_sang_arena%d.png", 3, false), kArenaSmokeSeconds);
}

void HouseButton::initAnimation2AtPos(Point at) {
    const Size half = views::imageSize("vong_xoay.png", {50, 50});  // W/2 x H/2
    auto ring = views::imageView("vong_xoay.png", {0, 0}, half);
    auto holder = make<View>(Rect(local(at), Size(half.width / 2, half.height / 2)));
    holder->setUserInteractionEnabled(false);
    holder->addSubview(ring);
    spin(*ring, kRingSeconds);
    holder->setTransform(ViewTransform::scale(1, 0.5f));  // the turning ring drawn as a flat ellipse
    addSubview(holder);
    extras_.push_back(holder);
}

BlackView::BlackView() : View(Rect(0, 0, kScreenWidth, kScreenHeight)) {
    setBackgroundColor(Color4B{0, 0, 0, 255});
    setAlpha(0.5f);
}

void BlackView::touchesEnded(const ViewTouch&) {
    auto keep = shared_from_this();
    removeFromSuperview();
}

}  // namespace tavix::entry
