// The social screen's rankings: four server rankings (level, win rate, stone, gold), asked anew
// at every opening and every change of sub-tab; a row shows a cup for the place, the name and
// the ranked value. Selecting a row shows the player's avatar, the trade button (for anyone but
// the signed-in player) and a join-room button on the row.

#include "social/SocialScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "social/MailView.h"
#include "social/SocialLayout.h"
#include "social/SocialRows.h"
#include "views/AvatarCharacter.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

// The sub-tabs are built in this order, and the loops over all four rankings use it too.
constexpr RankingKind kKinds[] = {RankingKindLevel, RankingKindWinRate, RankingKindStone, RankingKindGold};
constexpr const char* kJoinImage = "i_button_choi_cung_top.png";
constexpr const char* kJoinPressedImage = "i_button_choi_cung_top_click.png";
constexpr float kJoinInset = 5;          // the pill's rounded ends, left clear of its caption
constexpr float kJoinFontSize = 10;
constexpr float kJoinSmallestFont = 8;
constexpr float kJoinGap = 6;             // between a row's value and the pill
constexpr float kValueFontSize = 13;
constexpr float kValueSmallestFont = 8;

// The game font's size, from `size` down by half points to `smallest`, at which `text` fits `width`.
float fittingSize(const std::string& text, float width, float size, float smallest) {
    while (size > smallest && views::measureText(text, {"Windsor", size}).width > width) size -= 0.5f;
    // The smallest size is returned even when the text is still too wide. From 13 the steps are
    // 12.5, 12 and so on, ten at most down to 8.
    return size;
}

// One key serves twice: it finds the button's entry in the layout table and, for level and win
// rate, the text of the caption.
const char* tabEntry(RankingKind kind) {
    switch (kind) {
        case RankingKindLevel: return "SOCIAL_TOP_LEVEL";
        case RankingKindWinRate: return "SOCIAL_TOP_PERCENT";
        case RankingKindStone: return "SOCIAL_TOP_STONE";
        case RankingKindGold: return "SOCIAL_TOP_GOLD";
    }
    return "";
}

// A two-line caption in cream at a fixed line height.
std::shared_ptr<views::VKLabel> caption(const Rect& frame, const std::string& text, float size, TextAlign alignment) {
    auto label = make<views::VKLabel>(frame);
    label->setLineHeight(11);
    label->setNumberOfLines(2);
    label->setFont({"Windsor", size});
    label->setTextAlignment(alignment);
    label->setTextColor(SocialScreen::kCream);
    label->setBackgroundColor(std::nullopt);
    // The caption lies over a button, and touches have to reach that button.
    label->setUserInteractionEnabled(false);
    label->setText(text);
    return label;
}

}  // namespace

std::string SocialScreen::cupImage(int index) {
    // The index counts from 0: the first three places have a cup each, and from index 3 on the
    // rows share one.
    switch (index) {
        case 0: return "cup-vang.png";
        case 1: return "cup-bac.png";
        case 2: return "cup-dong.png";
        default: return "cup-da.png";
    }
}

ScrollView* SocialScreen::rankingList(RankingKind kind) const {
    // The const_cast lets this reader share the switch of rankingListOf; nothing is changed
    // through it. The result is null until the ranking's first answer has built its list.
    return const_cast<SocialScreen*>(this)->rankingListOf(kind).get();
}

// Returns the field itself, so that showAllRanking can store a new tab through it. The lookups
// below work the same way for the lists, the stored rows and the first row.
std::shared_ptr<Button>& SocialScreen::rankingTabOf(RankingKind kind) {
    switch (kind) {
        case RankingKindLevel: return btnTopLevel_;
        case RankingKindWinRate: return btnTopWinRate_;
        case RankingKindStone: return btnTopStone_;
        default: return btnTopGold_;
    }
}

std::shared_ptr<ScrollView>& SocialScreen::rankingListOf(RankingKind kind) {
    switch (kind) {
        case RankingKindLevel: return scrollViewLevel_;
        case RankingKindWinRate: return scrollViewPercent_;
        case RankingKindStone: return scrollViewStone_;
        default: return scrollViewGold_;
    }
}

RankingRows& SocialScreen::rankingRowsOf(RankingKind kind) {
    switch (kind) {
        case RankingKindLevel: return arrTopLevel_;
        case RankingKindWinRate: return arrTopPercent_;
        case RankingKindStone: return arrTopStone_;
        default: return arrTopGold_;
    }
}

WeakRef<Button>& SocialScreen::firstRowOf(RankingKind kind) {
    switch (kind) {
        case RankingKindLevel: return btnFirstLevel_;
        case RankingKindWinRate: return btnFirstPercent_;
        case RankingKindStone: return btnFirstStone_;
        default: return btnFirstGold_;
    }
}

// fillRanking lays the rows at this distance and actionBtnUser works out the join button's place
// from it, so both must take it from here.
float SocialScreen::rankingPitch() const { return rowSize().height + rowGap(); }

// ---- opening and closing the tab

// Teardown: the ranking lists, the friends' list and its scroll bar, the menus and panels taken
// off the views they lie in (each only when it exists). They are released with the screen, whose
// fields own them, so nothing that runs until then finds one gone.
void SocialScreen::removeAllTexture() {
    const auto takeOff = [](const std::shared_ptr<View>& view) {
        if (view) view->removeFromSuperview();
    };
    // The lists are subviews of viewTop_, so taking that off below carries the stone and gold
    // lists along.
    for (RankingKind kind : {RankingKindWinRate, RankingKindLevel}) takeOff(rankingListOf(kind));
    for (const std::shared_ptr<View>& view :
         std::initializer_list<std::shared_ptr<View>>{scrollViewFriends_, scrollBar_, scrollLine_, friendSelectedView_, friendRequestSelectedView_,
                                                      viewSearch_, viewFriends_, friendTitle_, mailTitle_,
                                                      viewTop_})
        takeOff(view);
}

// Teardown: the captions of the level and win-rate tabs taken off their tabs.
void SocialScreen::removeAllText() {
    for (RankingKind kind : {RankingKindLevel, RankingKindWinRate}) {
        const auto& tab = rankingTabOf(kind);
        if (!tab) continue;
        // Tabs not yet built are skipped above, so this also works when the rankings were never
        // opened.
        const auto subviews = tab->subviews();  // a copy: taking one off changes the list
        for (const auto& view : subviews)
            if (dynamic_cast<views::VKLabel*>(view.get())) view->removeFromSuperview();
    }
}

void SocialScreen::showAllRanking() {
    // The frame and the four tabs are built at the first opening and only hidden and shown
    // afterwards. The lists are not made here but in fillRanking, when an answer comes.
    if (!viewTop_) {
        const Size size = views::imageSize("i_khung_lon.png", {240, 260});
        viewTop_ = make<View>(Rect(GameController::getResourcePositionByKey("SOCIAL_FRIEND_VIEW_POS"), size));
        auto background = views::imageView("i_khung_lon.png", {0, 0}, size);
        background->setFrame({{0, 0}, size});
        viewTop_->addSubview(background);
        addView(viewTop_);
        for (RankingKind kind : kKinds) {
            auto tab = make<Button>();
            GameResources::setButtonWithResource(tabEntry(kind), GameResources::kMainTable, *this,
                                                 [this](Control& sender) { actionTopTab(static_cast<Button&>(sender)); },
                                                 *tab);
            // actionTopTab reads the kind back from this tag.
            tab->setTag(kind);
            const Size button = tab->frame().size;
            // Stone and gold carry an icon, level and win rate a caption.
            if (kind == RankingKindStone || kind == RankingKindGold) {
                const std::string icon = kind == RankingKindStone ? "i_icon_da_nap_tien.png" : "i_icon_vang_nap_tien.png";
                const Size iconSize = views::imageSize(icon, {16, 16});
                const float y = GameController::getResourcePositionByKey("SOCIAL_TOP_MENU_ICON_POS").y;
                // Centred across the tab on a whole point: a tab 49 wide with an icon 16 wide
                // gives 16.5, cut to 16.
                tab->addSubview(views::imageView(icon, {std::trunc(button.width / 2 - iconSize.width / 2), y}, iconSize));
            } else {
                const char* rect = kind == RankingKindLevel ? "SOCIAL_TOP_MENU_LABEL_LEVEL_RECT" : "SOCIAL_TOP_MENU_LABEL_WINRATE_RECT";
                tab->addSubview(caption(rectOf(rect), GameResources::textOf(tabEntry(kind)), 9, TextAlign::Center));
            }
            rankingTabOf(kind) = tab;
            addView(tab);
        }
    } else {
        viewTop_->setHidden(false);
        for (RankingKind kind : kKinds) rankingTabOf(kind)->setHidden(false);
        if (currentAvatar_) currentAvatar_->setVisible(true);
        // The opening starts without a selection, and the lists stay hidden until the answer has
        // filled the win-rate list and selected its first row.
        currentBtn_ = nullptr;
        hideAllScrollView();
    }
    setTouches(true);
    // Every opening starts on win rate, whichever sub-tab was left. The old tab is released first,
    // which matters not at all if it is the same one, since win rate is selected right after.
    if (tabTopCurrent_) tabTopCurrent_->setSelected(false);
    Button* winRate = btnTopWinRate_.get();
    winRate->setSelected(true);
    if (auto* parent = winRate->superview()) parent->bringSubviewToFront(winRate);
    tabTopCurrent_ = winRate;
    // Set before the request, because fillRanking compares an answer's kind with it to decide
    // whether to show the list.
    currentRanking_ = RankingKindWinRate;
    nodeShadow_->setVisible(true);
    GlobalService::getInstance().getListTopUser(RankingKindWinRate);
}

void SocialScreen::hideAllRanking() {
    // The button is dropped, not hidden: the next selected row makes a new one.
    removeJoinButton();
    if (viewTop_) viewTop_->setHidden(true);
    for (RankingKind kind : kKinds)
        if (const auto& tab = rankingTabOf(kind)) tab->setHidden(true);
    hideUserInfo();
}

void SocialScreen::hideScrollCurrent() {
    if (auto* list = rankingList(currentRanking_)) list->setHidden(true);
}

void SocialScreen::hideAllScrollView() {
    for (RankingKind kind : kKinds)
        if (const auto& list = rankingListOf(kind)) list->setHidden(true);
}

void SocialScreen::actionTopTab(Button& subTab) {
    // A touch on the sub-tab already open is ignored, so it sends no new request and keeps the
    // selection.
    if (tabTopCurrent_ && subTab.tag() == tabTopCurrent_->tag()) return;
    removeJoinButton();
    if (tabTopCurrent_) tabTopCurrent_->setSelected(false);
    // Has to come before currentRanking_ changes below, since it hides the list that this field
    // names.
    hideScrollCurrent();
    const auto kind = static_cast<RankingKind>(subTab.tag());
    GlobalService::getInstance().getListTopUser(kind);
    subTab.setSelected(true);
    if (auto* parent = subTab.superview()) parent->bringSubviewToFront(&subTab);
    tabTopCurrent_ = &subTab;
    currentRanking_ = kind;
    killUserInfo();
}

// ---- the answers

void SocialScreen::getListTopUserLevel(const RankingRows& rows) { fillRanking(RankingKindLevel, rows); }
void SocialScreen::getListTopUserPercent(const RankingRows& rows) { fillRanking(RankingKindWinRate, rows); }
void SocialScreen::getListTopStone(const RankingRows& rows) { fillRanking(RankingKindStone, rows); }
void SocialScreen::getListTopGold(const RankingRows& rows) { fillRanking(RankingKindGold, rows); }

// The answers of all four rankings meet here. The rows are stored, the list is emptied or made,
// one row view is laid for each player, and the first row is selected if this ranking is the one
// on show.
void SocialScreen::fillRanking(RankingKind kind, const RankingRows& rows) {
    if (!viewTop_) return;  // the tab was never opened
    const Size row = rowSize();
    const float pitch = rankingPitch();
    const std::string rowImage = rowImageName();
    RankingRows& stored = rankingRowsOf(kind);
    stored = rows;
    auto& list = rankingListOf(kind);
    if (list) {
        // The selection is dropped before its row view is removed, so that the first new row
        // starts without an old one to clear.
        if (auto* selected = dynamic_cast<RankingRow*>(currentBtn_.get()); selected && selected->superview() == list.get())
            currentBtn_ = nullptr;
        // The join button lies in the list among the rows. It goes through removeJoinButton so
        // that the field is emptied too, before the loop takes off whatever is left.
        if (btnJoin_ && btnJoin_->superview() == list.get()) removeJoinButton();
        while (!list->subviews().empty()) list->subviews().back()->removeFromSuperview();
    } else {
        const Point inset = GameController::getResourcePositionByKey("SOCIAL_FRIEND_SCROLL_VIEW_POS");
        const Size panel = viewTop_->frame().size;
        // The inset is taken off on both sides: a panel of 240 by 260 with an inset of 10 and 12
        // gives a list of 220 by 236.
        list = make<ScrollView>(Rect{inset.x, inset.y, panel.width - 2 * inset.x, panel.height - 2 * inset.y});
        list->setBackgroundColor(std::nullopt);
        list->setShowsHorizontalScrollIndicator(false);
        list->setShowsVerticalScrollIndicator(false);
        viewTop_->addSubview(list);
    }
    // A late answer of another ranking fills its own list, hidden, and selects nothing.
    const bool current = kind == currentRanking_ && selectedTab() == SocialTabTop;
    list->setHidden(!current);
    // Ten rows at a pitch of 44 make 440; the gap after the last row is counted in. No rows give a
    // height of 0.
    list->setContentSize({row.width, float(stored.size()) * pitch});
    list->setContentOffset({0, 0});
    // Cleared first, so that an empty answer leaves no first row to select.
    firstRowOf(kind) = nullptr;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        auto rowView = make<RankingRow>(Rect{0, float(i) * pitch, row.width, row.height}, stored[i], kind);
        rowView->setClipsToBounds(true);
        rowView->setBackgroundImage(views::picture(rowImage));
        rowView->setAdjustsImageWhenHighlighted(false);
        rowView->setCornerRadius(5);
        // The index gives the row's place again when actionBtnUser positions the join button.
        rowView->setTag(int(i));
        rowView->addTarget(*this, TouchUpInside, [this](Control& sender) { actionBtnUser(static_cast<RankingRow&>(sender)); });
        createCup(*rowView, int(i), row.height);
        createNameUser(*rowView, stored[i]->username());
        const Player& player = *stored[i];
        switch (kind) {  // the value label of the ranking's kind
            case RankingKindLevel: createLevel(*rowView, player.level().lv()); break;
            case RankingKindWinRate: createPercent(*rowView, player.winRate()); break;
            case RankingKindStone: createMoney(*rowView, player.gameMoney(), kStoneMoney); break;
            case RankingKindGold: createMoney(*rowView, player.gold(), kGoldMoney); break;
        }
        list->addSubview(rowView);
        if (i == 0) firstRowOf(kind) = rowView.get();
    }
    // Acts as a touch on the first row and so runs actionBtnUser. It comes after the loop, when
    // the rows are all in the list, so the join button is added last and lies in front of them.
    if (Button* first = firstRowOf(kind).get(); first && current) first->sendActionsForControlEvents(TouchUpInside);
}

void SocialScreen::createCup(View& row, int index, float height) {
    const std::string name = cupImage(index);
    const float cupHeight = views::imageSize(name, {30, 30}).height;  // half its pixels
    // The same margin is used on the left, above and below, and the cup is drawn as a square. A
    // row 40 high with a cup 30 high gives a margin of 5 and a side of 30; at 41 high the margin
    // stays 5 and the side is 31.
    const float margin = std::trunc(height / 2 - cupHeight / 2);
    auto cup = views::imageView(name, {margin, margin}, {height - 2 * margin, height - 2 * margin});
    cup->setFrame({margin, margin, height - 2 * margin, height - 2 * margin});
    row.addSubview(cup);
}

void SocialScreen::createNameUser(View& row, const std::string& name) {
    auto label = views::gameLabel(rectOf("SOCIAL_NAME_RECT_DEFAULT"), name, 14, kCream);
    label->setTextAlignment(TextAlign::Left);
    label->setBackgroundColor(std::nullopt);
    row.addSubview(label);
}

void SocialScreen::createLevel(View& row, std::int32_t level) {
    addRankingValue(row, GameResources::textOf("SOCIAL_TOP_LEVEL") + " : " + std::to_string(level));
}

void SocialScreen::createMoney(View& row, std::int64_t money, std::int32_t type) {
    // Any type other than kStoneMoney is captioned as gold.
    addRankingValue(row, GameResources::textOf(type == kStoneMoney ? "SOCIAL_TOP_STONE" : "SOCIAL_TOP_GOLD") + " : " +
                             std::to_string(money));
}

void SocialScreen::createPercent(View& row, float percent) {
    addRankingValue(row, GameResources::textOf("SOCIAL_TITLE_PERCENT") + " : " + winRateText(percent, "%"));
}

void SocialScreen::addRankingValue(View& row, const std::string& text) {
    // It ends a little before the place of the chosen row's "play together" pill, and is written
    // smaller where it would reach it (a balance in the billions).
    Rect frame = rectOf("SOCIAL_TOP_PERCENT_OR_LEVEL_LABEL_RECT");
    // The table's width is only ever reduced. With the label at x 60 and the button at x 200 at
    // most 134 is left, and the font is then fitted to that.
    frame.size.width = std::min(frame.size.width, rectOf("SOCIAL_TOP_BTN_JOIN_ROOM_WITH_RECT").minX() - kJoinGap - frame.minX());
    auto value = views::gameLabel(frame, text, fittingSize(text, frame.size.width, kValueFontSize, kValueSmallestFont), kTeal);
    value->setTextAlignment(TextAlign::Left);
    value->setBackgroundColor(std::nullopt);
    row.addSubview(value);
}

// ---- selecting a row

void SocialScreen::actionBtnUser(RankingRow& row) {
    // A touch on the selected row again leaves the avatar and join button as they are.
    if (currentBtn_.get() == &row) return;
    clearSelection();
    // Set before the join button can be used, because actionJoinRoom takes the player from
    // currentBtn_.
    currentBtn_ = &row;
    row.setImage(views::picture(kHighlight), Normal);
    hideUserInfo();
    // The row's own player, whatever list is current now.
    const Player& player = *row.player();
    drawAvatar(player.IDDB(), player.avatar());
    const float joinHeight = views::imageSize(kJoinImage, {70, 24}).height;
    const float rowHeight = views::imageSize(rowImageName(), rowSize()).height;
    // The button is a neighbour of the row, not its child, so its y counts from the top of the
    // list. Row 3 at a pitch of 44, with a row 40 high and a button 24 high, gives 132 + 8 = 140.
    const float y = float(row.tag()) * rankingPitch() + std::trunc(rowHeight / 2 - joinHeight / 2);
    const Size join = views::imageSize(kJoinImage, {70, 24});
    createBtnJoinRoomAt({rectOf("SOCIAL_TOP_BTN_JOIN_ROOM_WITH_RECT").minX(), y, join.width, join.height});
    // A new button is put in the current ranking's list and a reused one may lie in another, so it
    // is moved to the list that holds the touched row.
    if (btnJoin_ && btnJoin_->superview() != row.superview()) row.superview()->addSubview(btnJoin_);
}

void SocialScreen::createBtnJoinRoomAt(const Rect& frame) {
    // One button serves whichever row is selected; once made it is only moved.
    if (btnJoin_) {
        btnJoin_->setFrame(frame);
        return;
    }
    btnJoin_ = views::imageButton(kJoinImage, kJoinPressedImage, frame.origin, frame.size);
    btnJoin_->setFrame(frame);
    btnJoin_->addTarget(*this, TouchUpInside, [this](Control&) { actionJoinRoom(); });
    // One line across the pill within its rounded ends, smaller where the text is wider: two
    // lines of 10 points are taller than the pill.
    const std::string text = GameResources::textOf("SOCIAL_JOINROOM");
    // A button 70 wide leaves 60 for the text.
    const float width = frame.size.width - 2 * kJoinInset;
    auto label = views::gameLabel({kJoinInset, 0, width, frame.size.height}, text,
                                  fittingSize(text, width, kJoinFontSize, kJoinSmallestFont), kCream);
    label->setNumberOfLines(1);
    label->setBackgroundColor(std::nullopt);
    btnJoin_->addSubview(label);
    if (auto* list = rankingList(currentRanking_)) list->addSubview(btnJoin_);
}

void SocialScreen::removeJoinButton() {
    if (!btnJoin_) return;
    btnJoin_->removeFromSuperview();
    // Emptying the field as well makes createBtnJoinRoomAt build a new button next time.
    btnJoin_.reset();
}

// ---- the shown player's avatar

void SocialScreen::showAvatar(views::AvatarCharacter* avatar) {
    // At most one avatar is on show: the previous one is hidden unless it is the same. A null
    // argument hides it and leaves no current avatar.
    if (currentAvatar_ && currentAvatar_ != avatar) currentAvatar_->setVisible(false);
    currentAvatar_ = avatar;
    if (currentAvatar_) currentAvatar_->setVisible(true);
}

void SocialScreen::drawAvatar(std::int32_t playerId, const std::string& avatarString) {
    // With nothing to draw, the avatar, shadow and trade button are hidden. currentAvatar_ and
    // playerCurrentID_ keep their values, so actions that need the selected player must take the
    // id from the row.
    if (avatarString.empty()) {
        nodeShadow_->setVisible(false);
        if (currentAvatar_) currentAvatar_->setVisible(false);
        setTouches(false);
        if (btnTrade_) btnTrade_->setHidden(true);
        return;
    }
    // Trade, message, add-friend and play actions read this id when they are touched.
    playerCurrentID_ = playerId;
    // Avatars are kept by player id. The lookup makes an empty slot for a new id, which is filled
    // below; for a known id the avatar already made is shown again, and the string passed in is
    // not read.
    auto& avatar = avatars_[playerId];
    if (!avatar) {
        avatar = views::AvatarCharacter::initWithAvataString(avatarString, playerId, false);
        avatar->setTag(playerId);
        avatar->setCustomPosition(GameController::getResourcePositionByKey("SOCIAL_AVATAR_POS"));
        avatar->setScale(kAvatarScale);
        addChild(avatar);
    }
    showAvatar(avatar.get());
    nodeShadow_->setVisible(true);
    setTouches(true);
    if (!btnTrade_) {
        btnTrade_ = make<Button>();
        GameResources::setButtonPropertiesWithResource("SOCIAL_GIAODICH", GameResources::kMainTable, *this,
                                                       [this](Control&) { actionGiaodich(); }, *btnTrade_);
        btnTrade_->addSubview(caption(rectOf("SOCIAL_SEARCH_LABEL_GIAODICH"), GameResources::textOf("SOCIAL_GIAODICH"), 10,
                                   TextAlign::Left));
        addView(btnTrade_);
    }
    // Decided at each drawing, since the one button is shared by all the players shown.
    btnTrade_->setHidden(isMe(playerId));
}

// The part of this class's interface that only the tests use.

Button* SocialScreen::rankingTab(RankingKind kind) const {
    return const_cast<SocialScreen*>(this)->rankingTabOf(kind).get();
}

std::vector<RankingRow*> SocialScreen::rankingRows(RankingKind kind) const {
    // The join button can lie in the same list, so the cast picks out just the rows; a list not
    // yet made gives an empty result.
    std::vector<RankingRow*> rows;
    if (auto* list = rankingList(kind))
        for (const auto& view : list->subviews())
            if (auto* row = dynamic_cast<RankingRow*>(view.get())) rows.push_back(row);
    return rows;
}

}  // namespace tavix::social
