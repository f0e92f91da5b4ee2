// The social screen's player search and the player card: a name field with its search button;
// the found player's avatar with the actions that fit the relation (play together, message, add
// or remove as a friend, trade); the sliding card of the shown player, which a search opens and
// a touch on the avatar toggles.

#include "social/SocialScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "core/social/FriendController.h"
#include "core/social/TypedText.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "social/SocialLayout.h"
#include "views/AvatarCharacter.h"
#include "views/CharacterInfo.h"
#include "views/TextControls.h"
#include "views/Toast.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

// The values are positions in the plan table of buildSearchPanel and cases of searchButtonRef, so
// all three must keep the same order. Row 4 of the table, for instance, is stored as the add
// button and its label as lbAddFriend_.
enum SearchButton { Search = 0, Trade = 1, Play = 2, Message = 3, Add = 4, Remove = 5 };

// Hands the field's two questions to the screen's methods of the same names and keeps no state of
// its own.
class SearchFieldDelegate final : public TextFieldDelegate {
public:
    explicit SearchFieldDelegate(SocialScreen& screen) : screen_(screen) {}
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override {
        return screen_.shouldChangeCharactersInRange(field, range, replacement);
    }
    bool textFieldShouldReturn(TextField& field) override { return screen_.textFieldShouldReturn(field); }

private:
    SocialScreen& screen_;  // owns this delegate
};

}  // namespace

// Returns the member itself, not a copy, so buildSearchPanel can store a new button through it by
// index. An index outside 0 to 4 yields the remove button.
std::shared_ptr<Button>& SocialScreen::searchButtonRef(int index) {
    switch (index) {
        case Search: return btnSearchPlayer_;
        case Trade: return btnGiaoDich_;
        case Play: return btnPlay_;
        case Message: return btnSendMessage_;
        case Add: return btnAddFriend_;
        default: return btnDeleteFriend_;
    }
}

// ---- opening and closing the tab

void SocialScreen::goToTabSearch() { actionBtnTouched(*btnSearch_); }

// The panel is built on the first opening and reused afterwards with an empty field. Clearing
// oldName_ as well lets the name searched last be searched again after the tab is reopened. The
// action buttons stay hidden until a player is found, and hiding them has to come last because the
// first opening creates them in buildSearchPanel.
void SocialScreen::showSearchView() {
    if (btnTrade_) btnTrade_->setHidden(true);
    if (viewSearch_) {
        viewSearch_->setHidden(false);
        searchPlayer_->setText("");
        oldName_.clear();
    } else {
        buildSearchPanel();
    }
    disableMenuSearch();
}

void SocialScreen::buildSearchPanel() {
    const Rect panel = rectOf("SOCIAL_SEARCH_RECT");
    viewSearch_ = make<View>(panel);
    viewSearch_->setBackgroundColor(std::nullopt);
    const Size frame = views::imageSize("i_khung_search.png", {220, 30});
    const Point origin{(panel.size.width - frame.width) / 2, 14};
    viewSearch_->addSubview(views::imageView("i_khung_search.png", origin, frame));
    // The field inset by 3 above and below within its frame, past the frame's rounded left end,
    // the clear button at its right end.
    const Size clear = views::imageSize("i_delete_chat_the_gioi.png", {16, 16});
    // With a frame of 220 by 30 and a clear image 16 wide, the left inset is 10, and the field
    // gets 220 - 10 - 3 - 16 = 191 by 24, so typed text ends before the clear button.
    const float left = frame.height / 3;
    searchPlayer_ = make<TextField>(Rect{origin.x + left, origin.y + 3, frame.width - left - 3 - clear.width, frame.height - 6});
    searchPlayer_->setFont({"Windsor", 15});
    searchPlayer_->setTextColor(kCream);
    searchPlayer_->setPlaceholder(GameResources::textOf("SOCIAL_SEARCH_INPUT"));
    searchPlayer_->setPlaceholderColor({190, 170, 130, 255});
    searchDelegate_ = std::make_shared<SearchFieldDelegate>(*this);
    // The field is given a bare pointer; searchDelegate_ holds the delegate for as long as the
    // screen may use the field.
    searchPlayer_->setDelegate(searchDelegate_.get());
    viewSearch_->addSubview(searchPlayer_);
    auto clearButton = views::imageButton("i_delete_chat_the_gioi.png", "i_delete_chat_the_gioi_click.png",
                                          {origin.x + frame.width - 3 - clear.width, origin.y + (frame.height - clear.height) / 2},
                                          clear);
    clearButton->addTarget(*this, TouchUpInside, [this](Control&) { clearSearchTxt(); });
    viewSearch_->addSubview(clearButton);
    oldName_ = searchPlayer_->text();

    struct Plan {
        const char* entry;
        const char* textKey;  // nullptr: no label
        const char* rect;     // nullptr: the whole button
        TextAlign alignment;
        void (SocialScreen::*action)();
    };
    // One row per SearchButton value, in that order, since the loop below stores each button under
    // its row's index. The search button has no caption, and the play button's caption fills the
    // whole button.
    const Plan plans[] = {
        {"SOCIAL_SEARCH_WITH_NAME", nullptr, nullptr, TextAlign::Center, &SocialScreen::actionBtnSearchPlayer},
        {"SOCIAL_SEARCH_GIAODICH", "SOCIAL_GIAODICH", "SOCIAL_SEARCH_LABEL_GIAODICH", TextAlign::Left,
         &SocialScreen::actionGiaodich},
        {"SOCIAL_SEARCH_PLAYNOW", "SOCIAL_JOINROOM", nullptr, TextAlign::Center, &SocialScreen::actionPlayWithPlayer},
        {"SOCIAL_SEARCH_SENDMAIL", "SOCIAL_SEND_MESSAGE_LABEL", "SOCIAL_SEARCH_LABEL_SEND_MESSAGE", TextAlign::Center,
         &SocialScreen::actionSendMessage},
        {"SOCIAL_SEARCH_ADD_FRIEND", "SOCIAL_ADD_FRIEND_LABEL", "SOCIAL_SEARCH_LABEL_ADD_FRIEND", TextAlign::Center,
         &SocialScreen::actionAddFriend},
        {"SOCIAL_SEARCH_DELETE_FRIEND", "SOCIAL_DELETE_FRIEND_LABEL", "SOCIAL_SEARCH_LABEL_DELETE_FRIENG", TextAlign::Center,
         &SocialScreen::deleteFriendClick},
    };
    for (std::size_t i = 0; i < std::size(plans); ++i) {
        const Plan& plan = plans[i];
        auto button = make<Button>();
        GameResources::setButtonPropertiesWithResource(plan.entry, GameResources::kMainTable, *this,
                                                       [this, action = plan.action](Control&) { (this->*action)(); },
                                                       *button);
        if (plan.textKey) {
            // The label becomes a child of the button, so a rectangle covering the whole button
            // starts at 0, 0 and not at the button's own position.
            const Rect rect = plan.rect ? rectOf(plan.rect) : Rect{{0, 0}, button->frame().size};
            std::shared_ptr<Label> label;
            // Captions with a rectangle of their own get a fixed line height of 11, which suits
            // the two lines allowed below; the one filling its button uses a plain label.
            if (plan.rect) {
                auto lined = make<views::VKLabel>(rect);
                lined->setLineHeight(11);
                label = lined;
            } else {
                label = make<Label>(rect);
            }
            label->setText(GameResources::textOf(plan.textKey));
            label->setNumberOfLines(2);
            label->setLineBreakMode(LineBreak::WordWrap);
            label->setFont({"Windsor", 10});
            label->setTextColor(kCream);
            label->setTextAlignment(plan.alignment);
            label->setBackgroundColor(std::nullopt);
            // The caption lies over the button, so it must leave touches to the button underneath.
            label->setUserInteractionEnabled(false);
            button->addSubview(label);
            if (i == Add) lbAddFriend_ = label;
            if (i == Remove) lbDeleteFriend_ = label;
        }
        // The buttons lie on the panel, placed in game view points.
        Rect place = button->frame();
        // A button at x 120 on a panel that starts at x 100 moves to x 20 within the panel.
        place.origin = place.origin - panel.origin;
        button->setFrame(place);
        viewSearch_->addSubview(button);
        searchButtonRef(int(i)) = button;
    }
    addView(viewSearch_);
}

// The keyboard is dismissed before the panel goes, as a hidden field would otherwise keep the
// focus. The panel itself stays for the next showSearchView.
void SocialScreen::hideAllSearch() {
    if (searchPlayer_ && searchPlayer_->isFirstResponder()) searchPlayer_->resignFirstResponder();
    if (viewSearch_) viewSearch_->setHidden(true);
}

// Playing, messaging and trading are offered for friends and strangers alike, while exactly one of
// add and remove is shown. The panel must have been built, because the buttons are used without a
// null check.
void SocialScreen::enableMenuSearchWithFriend(bool isFriend) {
    for (const auto& button : {btnPlay_, btnSendMessage_, btnGiaoDich_}) {
        button->setHidden(false);
        button->setEnabled(true);
    }
    btnAddFriend_->setHidden(isFriend);
    btnAddFriend_->setEnabled(!isFriend);
    btnDeleteFriend_->setHidden(!isFriend);
    btnDeleteFriend_->setEnabled(isFriend);
}

// Hides and disables the five player actions but leaves the search button alone. Like
// enableMenuSearchWithFriend, it needs the panel to be built.
void SocialScreen::disableMenuSearch() {
    for (const auto& button : {btnGiaoDich_, btnPlay_, btnSendMessage_, btnAddFriend_, btnDeleteFriend_}) {
        button->setHidden(true);
        button->setEnabled(false);
    }
}

// ---- typing and searching

bool SocialScreen::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
    const std::string& text = field.text();
    const std::string before(utf8::substring(text, 0, range.location));
    const std::string after(utf8::substring(text, range.location + range.length, std::string::npos));
    // Measures the text as it would be after the change, so a selection being replaced does not
    // count. With 14 units typed, inserting a character of two units gives 16 and is refused;
    // putting it in place of one selected unit gives 13 + 2 = 15 and is accepted.
    return utf16Length(before) + utf16Length(replacement) + utf16Length(after) <= kSearchLimit;  // refused whole
}

// The keyboard is dismissed here because actionBtnSearchPlayer does so only when it sends a
// request, and an empty or repeated name sends none.
bool SocialScreen::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    actionBtnSearchPlayer();  // Return in the name field is its search button
    return false;
}

// Only the text goes: oldName_, the found player's avatar and the action buttons stay as they are.
void SocialScreen::clearSearchTxt() { searchPlayer_->setText(""); }

// Closes an open card, then asks for the name unless it is empty or equal to the last one
// searched. Searching "Ann" twice sends one request. Since an empty name is remembered too, a
// search with the field empty in between lets "Ann" be sent again. The answer arrives in
// onPlayerInfoWithName.
void SocialScreen::actionBtnSearchPlayer() {
    hideUserInfo();
    const std::string name = searchPlayer_->text();
    if (!name.empty() && name != oldName_) {
        GlobalService::getInstance().getPlayerByName(name);
        if (searchPlayer_->isFirstResponder()) searchPlayer_->resignFirstResponder();
    }
    oldName_ = name;
}

void SocialScreen::onPlayerInfoWithName(const std::shared_ptr<Player>& player) {
    // An answer without a player (not found, or cut short before its id) changes nothing.
    if (player->IDDB() == -1 || player->IDDB() == 0) {
        views::Toast::makeText(GameResources::textOf("SOCIAL_SEARCH_MAGE_EMPTY"), 4);
        return;
    }
    // Without the panel there are no action buttons for the code below to switch.
    if (!viewSearch_) return;
    // The id has to be stored before initSearchAvatar, which may call showUserInfo, and that asks
    // for the card of playerCurrentID_.
    playerCurrentID_ = player->IDDB();
    playerCurrentName_ = player->username();
    // The user's own avatar and card can be shown, but no action applies to oneself.
    if (isMe(player->IDDB())) {
        disableMenuSearch();
    } else {
        // Only a confirmed friend counts; a pending request or a chat partner does not.
        const auto& list = FriendController::getInstance().friendList();
        enableMenuSearchWithFriend(std::any_of(list.begin(), list.end(), [&](const auto& entry) {
            return entry->IDDB() == player->IDDB() && entry->friendType() == FriendTypeFriend;
        }));
    }
    initSearchAvatar(player->avatar(), player->IDDB());
}

void SocialScreen::initSearchAvatar(const std::string& avatarString, std::int32_t playerId) {
    auto avatar = views::AvatarCharacter::initWithAvataString(avatarString, playerId, false);
    avatar->setCustomPosition(GameController::getResourcePositionByKey("SOCIAL_AVATAR_POS"));
    avatar->setScale(kAvatarScale);
    addChild(avatar);
    // The list shares ownership of the avatar, as showAvatar is given only a bare pointer.
    searchAvatars_.push_back(avatar);
    showAvatar(avatar.get());
    nodeShadow_->setVisible(true);
    // With the flag false, as after actionBtnSearchPlayer has closed an open card, the found
    // player's card is requested at once.
    if (isShowUserInfo_) {
        hideUserInfo();
    } else {
        showUserInfo();
    }
    setTouches(true);
}

// ---- the player card

void SocialScreen::showUserInfo() {
    // This only sends the request; the card is created in socialShowUserInfo when the answer
    // comes.
    GlobalService::getInstance().getUserInfo(playerCurrentID_);
    isShowUserInfo_ = true;  // at once, before any answer
}

void SocialScreen::socialShowUserInfo(const std::shared_ptr<Player>& player) {
    if (currentUserInfo_) currentUserInfo_->removeFromSuperview();  // one card at a time: the newer answer wins
    currentUserInfo_ = make<views::CharacterInfo>(rectOf("SOCIAL_INFO_RECT"));
    currentUserInfo_->setPlayerData(*player);
    // An answer that comes while a dialog or panel is open over the screen (the add-friend
    // dialog opened before it) slides the card in under it, not over it.
    View& game = views::glView();
    // The first visible modal view in the list is taken, and hidden ones are passed over, so a
    // dialog that is kept but not shown does not affect the card's place.
    const auto open = std::find_if(game.subviews().begin(), game.subviews().end(),
                                   [](const auto& view) { return view->isModal() && !view->isHidden(); });
    if (open != game.subviews().end()) game.insertSubviewBelow(currentUserInfo_, open->get());
    else game.addSubview(currentUserInfo_);
    currentUserInfo_->show_social();
    // Set here as well, so a card that arrives after the flag was cleared still counts as shown.
    isShowUserInfo_ = true;
}

void SocialScreen::socialShowUserInfoFail() {
    isShowUserInfo_ = false;  // the next touch asks again
    views::Toast::makeText(GameResources::textOf("SOCIAL_PLAYER_NOT_FOUND"), 4);
}

// Lets the card run its own hide() and gives up the screen's reference at once, so the next answer
// builds a new card. With no card up, nothing changes, the flag included.
void SocialScreen::hideUserInfo() {
    if (!currentUserInfo_) return;
    currentUserInfo_->hide();
    currentUserInfo_.reset();
    isShowUserInfo_ = false;
}

// Takes the card off immediately, without the hide() call hideUserInfo makes. The trade button
// goes too, because it is kept apart from the search panel; showSearchView therefore checks it for
// null.
void SocialScreen::killUserInfo() {
    if (currentUserInfo_) {
        currentUserInfo_->removeFromSuperview();
        currentUserInfo_.reset();
        isShowUserInfo_ = false;
    }
    if (btnTrade_) {
        btnTrade_->removeFromSuperview();
        btnTrade_.reset();
    }
}

// The part of this class's interface that only the tests use.

Button* SocialScreen::searchButton(int index) const {
    // The cast lets this const getter share the switch in searchButtonRef; the member is only
    // read. The result is null until the panel has been built.
    return const_cast<SocialScreen*>(this)->searchButtonRef(index).get();
}

}  // namespace tavix::social
