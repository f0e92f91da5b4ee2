// The top-up view's SMS tab: rows of price and gold, the confirmation, and the composer (or, on
// a desktop without one, the text and number to send by hand).

#include "market/PaymentController.h"
#include "market/PurchaseScreen.h"

#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Label.h"
#include "views/TextControls.h"
#include "views/TextFormat.h"
#include "views/Toast.h"
#include "views/Widgets.h"

namespace tavix::market {

using namespace platform::ui;
using platform::Rect;
using platform::Size;

namespace {

// Row positions are points inside the content area: the first row sits at y = 10, the next ones at
// 60, 110 and so on.
constexpr float kSmsRowTop = 10;
constexpr float kSmsRowStep = 50;

}  // namespace

// Builds the list on the first call and keeps it in smsView_; later calls only show that view
// again. New options or prices therefore reach the rows through this method only once smsView_ is
// empty again.
void PurchaseScreen::initSMSView() {
    if (smsView_) {
        showContent(smsView_);
        return;
    }
    smsView_ = make<View>(kContent);
    const PriceFile& prices = PaymentController::getInstance().prices();
    float y = kSmsRowTop;
    for (const SmsOption& option : dataSMS_) {
        const auto row = smsRow(option, prices);
        // The skip comes before y advances, so the rows stay evenly spaced: if the second of three
        // options has no price, the third takes y = 60.
        if (!row) continue;  // the offer names no known price: no row, no space
        smsView_->addSubview(initButtonForSMSWithY(y, row->money, row->gold, row->shownText, row->content, row->phone,
                                                   row->activation));
        y += kSmsRowStep;
    }
    showContent(smsView_);
}

// One SMS row, centred: the price and the gold it brings, or the activation offer's own text.
std::shared_ptr<views::CardImageButton> PurchaseScreen::initButtonForSMSWithY(float y, std::int32_t money, std::int32_t gold,
                                                                              const std::string& showText,
                                                                              const std::string& content,
                                                                              std::int32_t phoneNumber, bool isActivate) {
    const Size size = views::imageSize("i_khunglabel.png", {340, 37});
    // The row itself carries what a touch needs later (text, number, price and kind), so
    // touchButtonOnSMS never goes back to dataSMS_. A row 340 wide in the 400-wide content starts
    // at x = 30.
    auto button = make<views::CardImageButton>(Rect((kContent.size.width - size.width) / 2, y, size.width, size.height));
    button->setMessage(content);
    button->setPhone(phoneNumber);
    button->setMoney(money);
    // This flag tells the two kinds of row apart afterwards: true for a price row, false for an
    // activation offer. touchButtonOnSMS picks its question by it.
    button->setUsedefault(!isActivate);
    if (isActivate) {
        button->setBackgroundImage(views::picture("i_khunglabel.png"));
        button->setBackgroundImage(views::picture("i_khunglabel_click.png"), Highlighted);
        button->addSubview(views::gameLabel(Rect(0, 0, size.width, size.height), showText, 18, views::kGold));
    } else {
        button->setBackgroundImage(views::picture("i_label_normal.png"));
        button->setBackgroundImage(views::picture("i_label_click.png"), Highlighted);
        addPriceAndGold(*button, std::to_string(money) + " VND", gold);
    }
    button->addTarget(*this, TouchUpInside,
                      [this](Control& sender) { touchButtonOnSMS(static_cast<views::CardImageButton&>(sender)); });
    return button;
}

// Keeps the chosen text and number in fields, because the alert's answer brings back only a tag
// and a button index. The same two fields are read again when the composer reports its result, so
// they must still describe this row then.
void PurchaseScreen::touchButtonOnSMS(views::CardImageButton& row) {
    smsContent_ = row.message();
    smsPhone_ = row.phone();
    // A price row's question names the price, the number and the text to send; an activation row's
    // names the price alone.
    const std::string text = row.usedefault()
                                 ? views::formatKey("SEND_SMS_CONFIRM", {std::int64_t{row.money()},
                                                                         std::int64_t{row.phone()}, row.message()})
                                 : views::formatKey("ACTIVATE_CONFIRM", {std::int64_t{row.money()}});
    alert("", text, kSmsConfirm, true);
}

void PurchaseScreen::sendSMSWithData(const std::string& content, std::int32_t phone) {
    // The work runs in a later turn of the main queue. The closure holds its own copies of the
    // text and number, since the caller's strings may be gone by then, and the guard is checked
    // first because the view may be gone too.
    platform::MainQueue::post([self = LifeGuard(*this), this, content, to = std::to_string(phone)] {
        if (self.alive()) doSendSMSWithData(content, to);
    });
}

void PurchaseScreen::doSendSMSWithData(const std::string& content, const std::string& to) {
    auto composer = platform::SmsComposer::installed();
    // No composer at all and a composer that cannot send text are handled alike. The alert has no
    // tag to dispatch and only an OK button, so nothing is reported to the server on this path.
    if (!composer || !composer->canSendText()) {
        // No composer here: the player sees which text to send where, from a phone.
        alert("", GameResources::textOf("SEND_SMS_SUPPORT") + "\n" + views::formatKey("PURCHASE_SMS_BY_HAND", {content, to}),
              kNoAnswer, false);
        return;
    }
    // The result arrives whenever the player finishes with the composer, possibly after this view
    // has been destroyed, so the guard is tested before any member is touched.
    composer->present(content, to, [self = LifeGuard(*this), this](platform::SmsComposer::Result result) {
        if (self.alive()) messageComposeViewController(result);
    });
}

void PurchaseScreen::messageComposeViewController(platform::SmsComposer::Result result) {
    if (result != platform::SmsComposer::Result::Sent) return;  // cancelled or failed: nothing to report
    const std::string phone = std::to_string(smsPhone_);
    // The report takes the number and text from the fields set by the last touched row, not from
    // the composer, whose result says only how it ended.
    GlobalService::getInstance().requestSMSPayment(std::string_view(phone), std::string_view(smsContent_));
    views::Toast::makeText(GameResources::textOf("SEND_SMS_OK"), 4);
}

// The part of this class's interface that only the tests use.

std::vector<views::CardImageButton*> PurchaseScreen::smsRows() const {
    // Stays empty until initSMSView has built the list. The cast passes over subviews of other
    // types, and the pointers are borrowed: smsView_ owns the rows.
    std::vector<views::CardImageButton*> rows;
    if (smsView_)
        for (const auto& sub : smsView_->subviews())
            if (auto* row = dynamic_cast<views::CardImageButton*>(sub.get())) rows.push_back(row);
    return rows;
}

}  // namespace tavix::market
