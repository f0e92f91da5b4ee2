/*
 * Asks the player a yes-or-no question about one transaction and sends the reply through
 * GlobalService under the key given at construction. The constructor tells the host screen that a
 * sub-view is open, then builds the backdrop, panel, buttons and text, but does not add the view
 * to a parent. YES, NO and a tap on the backdrop all end in answer(), which releases the host,
 * sends the reply and removes the pop-up.
 */
#include "market/TransactionController.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "handlers/MarketCallbacks.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextView.h"
#include "views/DialogView.h"
#include "views/Widgets.h"

namespace tavix::market {

using namespace platform::ui;
using platform::Rect;

namespace {

// Gives null when the current screen is not a SubViewHost, so callers test the result before using
// it.
SubViewHost* currentHost() { return dynamic_cast<SubViewHost*>(GameController::getScreen()); }

}  // namespace

TransactionController::TransactionController(std::int32_t transactionKey, const std::string& content)
    : View(Rect(0, 0, 480, 320)), key_(transactionKey) {
    setTag(GameController::kInviteTransactionTag);
    setModal(true);  // a question over the screen: Escape is NO
    if (auto* host = currentHost()) host->enterSubView();

    auto backdrop = make<Button>(Rect(0, 0, 480, 320));
    backdrop->setBackgroundColor(platform::Color4B{0, 0, 0, static_cast<std::uint8_t>(255 * kBackdropAlpha)});
    backdrop->addTarget(*this, TouchUpInside, [this](Control&) { exit(); });
    addSubview(backdrop);

    // The panel: three eighths of the chat paper's width and a quarter of its height (pixels).
    const std::string paper = GameResources::getImageNameOf("CHAT_BACKGROUND").value_or("chat_background.png");
    const Image paperImage = views::picture(paper);
    const platform::Size pixels{paperImage.size().width * paperImage.pixelsPerPoint(),
                                paperImage.size().height * paperImage.pixelsPerPoint()};
    const float width = pixels.width * 3 / 8;
    const float height = pixels.height / 4;
    // Centred on the 480 by 320 screen: a paper of 800 by 600 pixels gives a panel of 300 by 150
    // at (90, 85).
    panel_ = make<ImageView>(Rect(240 - width / 2, 160 - height / 2, width, height));
    panel_->setImage(paperImage);
    panel_->setUserInteractionEnabled(true);  // taps on the panel never reach the backdrop
    addSubview(panel_);

    const platform::Font titleFont{"Windsor", kTitleSize};
    // Places a button by its centre, five sixths down the panel. In a 300 by 150 panel, YES is
    // centred at (225, 125) and NO at (75, 125).
    auto button = [&](const std::string& title, float centreX, void (TransactionController::*action)()) {
        const platform::Size size = views::imageSize(views::DialogView::kButtonImage, {115, 30});
        auto b = make<Button>(Rect(centreX - size.width / 2, height * 5 / 6 - size.height / 2, size.width, size.height));
        views::dressButton(*b, views::DialogView::kButtonImage, views::DialogView::kButtonPressedImage, title, titleFont, views::kGold);
        b->addTarget(*this, TouchUpInside, [this, action](Control&) { (this->*action)(); });
        panel_->addSubview(b);
        return b;
    };
    yes_ = button(GameResources::textOf("YES"), width * 3 / 4, &TransactionController::acceptTrade);
    no_ = button(GameResources::textOf("NO"), width / 4, &TransactionController::denyTrade);
    no_->setCancelControl(true);

    auto text = make<TextView>(Rect(30, 30, width - 30, height * 4 / 6));
    text->setEditable(false);
    text->setBackgroundColor(views::kClear);
    text->setFont({"Windsor", kTextSize});
    text->setText(content);
    // The text is added last and reaches down over the buttons' upper part (y 30 to 130 in a
    // 150-high panel), so it must let touches through to them.
    text->setUserInteractionEnabled(false);
    panel_->addSubview(text);
}

void TransactionController::acceptTrade() { answer(true); }
void TransactionController::denyTrade() { answer(false); }
// Tapping outside the panel counts as a refusal and is sent as one.
void TransactionController::exit() { answer(false); }

void TransactionController::answer(bool accepted) {
    if (auto* host = currentHost()) host->exitFromSubView();
    GlobalService::getInstance().doAcceptTransaction(key_, accepted);
    removeFromSuperview();  // this pop-up goes here: nothing of it may be touched after
}

}  // namespace tavix::market
