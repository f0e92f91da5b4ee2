// The social screen's frame: background, turning shadow, back button, the four tabs with their
// badges, the friends list, the inbox panel on the mail tab, the avatar area's touch, the way
// back to the main menu and the end of the screen.

#include "social/SocialScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/social/FriendController.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "platform/engine/Action.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "social/MailView.h"
#include "social/RoomPasswordDialog.h"
#include "social/SocialLayout.h"
#include "social/SocialRows.h"
#include "views/AvatarCharacter.h"
#include "views/CharacterInfo.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

#include <algorithm>

#include <cmath>

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kBackKey = "changeScene";
constexpr const char* kShopTable = "ShopResourceList.plist";

// Does nothing when no overlay instance exists, so callers need no check of their own. Pairs with
// hideOverlay: actionBtnBack raises the overlay, and changeScene takes it down again if the switch
// fails.
void showOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

void hideOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

// A game label in the screen's cream colour with no background fill, so the plate or row picture
// under it shows through. The frame is in the coordinates of whichever view the caller adds it to.
std::shared_ptr<Label> creamLabel(const Rect& frame, const std::string& text, float size, TextAlign alignment) {
    auto label = views::gameLabel(frame, text, size, SocialScreen::kCream);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(std::nullopt);
    return label;
}

}  // namespace

std::shared_ptr<Scene> SocialScreen::scene() { return ScreenLayer::scene<SocialScreen>(); }

// The order matters. The friends list flag is cleared before initMenu, because showFriendsView
// would otherwise build the list at once, and that path uses the badges, made later in initMenu,
// and nodeShadow_, made only in initShadow. For the same reason the answer to the request sent
// from initMenu has to arrive after construction.
SocialScreen::SocialScreen() {
    GameController::setSocialScreen(this);
    GameController::setScreen(this);
    FriendController::getInstance().setLoadFriendsList(false);  // this screen asks once for fresh online marks
    initBackgroud();
    initMenu();
    initShadow();
    // Runs after the sprites above have been created, so the textures they use are still
    // referenced and stay in the cache.
    TextureCache::removeUnusedTextures();
    isShowUserInfo_ = false;
}

SocialScreen::~SocialScreen() = default;

// ---- construction

void SocialScreen::initBackgroud() {
    // One picture fills both halves: the second sprite is the same image mirrored, shifted right
    // by its own width so that the two meet at the seam.
    background_left_ = GameResources::createSprite("SOCIAL_BACKGROUND");
    background_right_ = GameResources::createSpriteFlipX(true, "SOCIAL_BACKGROUND");
    background_right_->setPosition(background_left_->getPosition() + Point{background_right_->getContentSize().width, 0});
    addChild(background_left_);
    addChild(background_right_);
}

// Two copies of one glow, half a turn apart, rotate together inside a node scaled to 2.0 by 0.7.
// The squash sits on the parent and the rotation on the children, so the shadow keeps its flat
// oval outline while the light moves round in it. Scaling the glows themselves would make the oval
// turn as well.
void SocialScreen::initShadow() {
    nodeShadow_ = Node::create();
    nodeShadow_->setScaleX(2.0f);
    nodeShadow_->setScaleY(0.7f);
    nodeShadow_->setPosition(positionOf("SOCIAL_SHADOW_POS"));
    for (float start : {0.0f, -180.0f}) {
        auto glow = GameResources::createSpriteWithoutPosition("SHADOW_IMAGE");
        glow->setBlendAdditive(true);
        glow->setRotation(start);
        // One full turn every two seconds, repeated for as long as the node runs; hiding the node
        // leaves the action in place.
        glow->runAction(RepeatForever::create(RotateBy::create(2, -360)));
        nodeShadow_->addChild(glow);
    }
    nodeShadow_->setVisible(false);
    addChild(nodeShadow_);
}

// The pressed picture is not set here: backTouchedDown puts it on when a touch begins. The
// built-in file name is used if the shop table has no entry for the button.
void SocialScreen::initBackButton() {
    const std::string normal = GameResources::getImageNameOf("BACK_BUTTON", kShopTable).value_or("i_back.png");
    btnBack_ = views::imageButton(normal, "", {0, 0}, {40, 40});
    btnBack_->addTarget(*this, TouchDown, [this](Control&) { backTouchedDown(); });
    btnBack_->addTarget(*this, TouchUpInside, [this](Control&) { actionBtnBack(); });
    addView(btnBack_);
}

// The tag is the tab's identity. actionBtnTouched compares tags to detect a repeated tap and
// passes them to hideView and showView, so each tab needs its own value. The caller adds the
// button to the screen and keeps it.
std::shared_ptr<Button> SocialScreen::makeTab(const char* entry, int tag) {
    auto tab = make<Button>();
    GameResources::setButtonWithResource(entry, GameResources::kMainTable, *this,
                                         [this](Control& sender) { actionBtnTouched(static_cast<Button&>(sender)); },
                                         *tab);
    tab->setTag(tag);
    return tab;
}

// Returns the badge picture and hands its number label back through the reference. Both start
// hidden and are switched separately, so code that shows or hides a badge has to change both.
// Neither has a frame yet: the caller sizes the badge first, then stretches the label over it.
std::shared_ptr<ImageView> SocialScreen::makeBadge(std::shared_ptr<Label>& number) {
    auto badge = make<ImageView>();
    badge->setImage(views::picture("i_khung_so_ban_be.png"));
    // A badge takes no touches, so one lying over a tab does not swallow the tap meant for it.
    badge->setUserInteractionEnabled(false);
    badge->setHidden(true);
    number = views::gameLabel({}, "", 10, {0, 0, 0, 255});
    number->setBackgroundColor(std::nullopt);
    number->setHidden(true);
    badge->addSubview(number);
    return badge;
}

// The friends tab is selected and its panel made before the other tabs exist. Badges are added
// after the tabs so that they are drawn on top of them. Their first numbers come from what the
// store already holds; later ones come through responseGetFriendsListSuccess and updateNewMailNum.
void SocialScreen::initMenu() {
    initBackButton();
    btnFriends_ = makeTab("SOCIAL_FRIENDS", SocialTabFriends);
    addView(btnFriends_);
    // A plain pointer to one of the four tab buttons, which the screen's own members keep alive.
    btnCurrentSelected_ = btnFriends_.get();
    btnCurrentSelected_->setSelected(true);
    showFriendsView();
    hideOverlay();  // the main menu raised it before switching here
    btnTop_ = makeTab("SOCIAL_TOP", SocialTabTop);
    btnSearch_ = makeTab("SOCIAL_SEARCH", SocialTabSearch);
    btnMail_ = makeTab("SOCIAL_MAIL_ICON", SocialTabMail);
    for (const auto& tab : {btnTop_, btnSearch_, btnMail_}) addView(tab);

    notificationRequest_ = makeBadge(requestNum_);
    notificationRequest_->setFrame({positionOf("SOCIAL_REQUEST_NOTIFICATION_ORIGIN"),
                             views::imageSize("i_khung_so_ban_be.png", {20, 16})});
    // The label lies inside the badge, so its frame starts at 0,0 rather than at the badge's place
    // on the screen.
    requestNum_->setFrame({{0, 0}, notificationRequest_->frame().size});
    addView(notificationRequest_);
    if (const int requests = FriendController::getInstance().countNewRequest(); requests > 0) {
        notificationRequest_->setHidden(false);
        requestNum_->setHidden(false);
        requestNum_->setText(std::to_string(requests));
        pulse(*notificationRequest_);
    }
    notificationMail_ = makeBadge(newMailNum_);
    GameResources::resetUI(*notificationMail_, "SOCIAL_ITEM", "MAIL", "NOTI");
    newMailNum_->setFrame({{0, 0}, notificationMail_->frame().size});
    addView(notificationMail_);
    if (const int unread = FriendController::getInstance().countNewMail(); unread >= 1) {
        notificationMail_->setHidden(false);
        newMailNum_->setHidden(false);
        newMailNum_->setText(std::to_string(unread));
    }
}

// Swells the badge to 1.3 times its size and back a few times. Half a repeat is left over at the
// end, so the completion sets the plain transform again; without it the badge would stay enlarged.
void SocialScreen::pulse(View& badge) {
    AnimationOptions options;
    options.duration = 0.2;
    options.repeatCount = 2.5;
    options.autoreverse = true;
    options.allowUserInteraction = true;
    // The animation can outlast the badge, so the completion holds it weakly and does nothing if
    // it has gone. The animated block uses a plain reference and therefore has to run before this
    // method returns.
    std::weak_ptr<View> weak = badge.weak_from_this();
    animate(options, [&badge] { badge.setTransform(ViewTransform::scale(1.3f)); }, [weak](bool) {
        if (auto view = weak.lock()) view->setTransform({});
    });
}

// Keeps the screen's own record of the state in step with the layer's. Go through this method
// rather than calling setTouchEnabled directly, or touchesOn_ goes stale.
void SocialScreen::setTouches(bool on) {
    touchesOn_ = on;
    setTouchEnabled(on);
}

// ---- tabs

int SocialScreen::selectedTab() const { return btnCurrentSelected_ ? btnCurrentSelected_->tag() : SocialTabFriends; }

// A tap on the tab already selected is ignored, so it neither rebuilds a list nor sends a request.
// Otherwise the old tab is hidden before the new one is shown: hideView detaches the scroll bar
// pictures and showFriendsView attaches them again, so the reverse order would leave the friends
// list without them.
void SocialScreen::actionBtnTouched(Button& tab) {
    if (btnCurrentSelected_ && tab.tag() == btnCurrentSelected_->tag()) return;
    currentBtn_ = nullptr;
    const int old = selectedTab();
    btnCurrentSelected_->setSelected(false);
    hideView(old);
    btnCurrentSelected_ = &tab;
    tab.setSelected(true);
    showView(tab.tag());
}

void SocialScreen::hideView(int tab) {
    // The bar and its line are only detached here. The members still hold them, which lets
    // showFriendsView put the same two views back.
    if (scrollBar_) scrollBar_->removeFromSuperview();
    if (scrollLine_) scrollLine_->removeFromSuperview();
    switch (tab) {
        case SocialTabFriends: hideFriendsView(); break;
        case SocialTabTop: hideAllRanking(); break;
        case SocialTabSearch: hideAllSearch(); break;
        case SocialTabMail: hideMailView(); break;
        default: break;
    }
}

void SocialScreen::showView(int tab) {
    // The avatar, its shadow, touches on the avatar area and the user information are cleared for
    // every tab but the ranking. The friends and search tabs thus start without them, even if the
    // previous tab had a player on show.
    if (tab != SocialTabTop) {
        if (currentAvatar_) currentAvatar_->setVisible(false);
        nodeShadow_->setVisible(false);
        setTouches(false);
        hideUserInfo();
    }
    if (friendRequestSelectedView_ && !friendRequestSelectedView_->isHidden()) friendRequestSelectedView_->setHidden(true);
    switch (tab) {
        case SocialTabFriends: showFriendsView(); break;
        case SocialTabTop: showAllRanking(); break;
        case SocialTabSearch: showSearchView(); break;
        case SocialTabMail: showMailView(); break;
        default: break;
    }
}

// ---- the friends tab

std::shared_ptr<ImageView> SocialScreen::titlePlate(const char* textKey) {
    auto plate = views::imageView("i_friend_group_title.png", positionOf("SOCIAL_FRIEND_TITLE_POS"), {140, 20});
    plate->addSubview(creamLabel({{0, 0}, plate->frame().size}, GameResources::textOf(textKey), 10, TextAlign::Center));
    return plate;
}

// The panel and its title are made on the first call and merely unhidden later. The rows are
// another matter: with a loaded list they are rebuilt on every call, otherwise the server is asked
// and the panel stays as it was until responseGetFriendsListSuccess runs.
void SocialScreen::showFriendsView() {
    if (viewFriends_) {
        viewFriends_->setHidden(false);
        friendTitle_->setHidden(false);
        if (scrollLine_) viewFriends_->addSubview(scrollLine_);
        if (scrollBar_) viewFriends_->addSubview(scrollBar_);
    } else {
        const Size size = views::imageSize("i_khung_lon.png", {240, 260});
        viewFriends_ = make<View>(Rect(positionOf("SOCIAL_FRIEND_VIEW_POS"), size));
        auto background = views::imageView("i_khung_lon.png", {0, 0}, size);
        background->setFrame({{0, 0}, size});
        viewFriends_->addSubview(background);
        addView(viewFriends_);
        friendTitle_ = titlePlate("SOCIAL_FRIEND_TITLE");
        addView(friendTitle_);
    }
    if (FriendController::getInstance().loadFriendsList()) {
        responseGetFriendsListSuccess();
    } else {
        GlobalService::getInstance().getFriendsListOnline(0);
    }
}

void SocialScreen::hideFriendsView() {
    if (viewFriends_) viewFriends_->setHidden(true);
    if (friendTitle_) friendTitle_->setHidden(true);
}

// Runs from showFriendsView when the list is already loaded, and refreshes both badges whichever
// tab is selected. What follows depends on the screen: an open inbox gets its list reset, the
// friends tab gets new rows, and the search tab only has its menu adjusted to the player on show.
void SocialScreen::responseGetFriendsListSuccess() {
    updateNewMailNum();
    if (const int requests = FriendController::getInstance().countNewRequest(); requests < 1) {
        requestNum_->setHidden(true);
        notificationRequest_->setHidden(true);
    } else {
        requestNum_->setHidden(false);
        notificationRequest_->setHidden(false);
        requestNum_->setText(std::to_string(requests));
        pulse(*notificationRequest_);
    }
    if (mailView_ && mailView_->isShow()) {
        mailView_->resetMailList();
        // arrayFriends_ keeps its earlier entries in this case. The friends tab comes back through
        // showFriendsView, which fetches the list again before any row is built from it.
        return;
    }
    // The rows are built from what the store holds now; each row keeps its own entry.
    arrayFriends_ = FriendController::getInstance().friendList();
    if (selectedTab() == SocialTabFriends) {
        buildFriendList();
    } else if (selectedTab() == SocialTabSearch && currentAvatar_ && currentAvatar_->isVisible()) {
        // A pending request from the same player does not count: the entry must match the id and
        // also be of the friend type.
        const bool isFriend = std::any_of(arrayFriends_.begin(), arrayFriends_.end(), [&](const auto& entry) {
            return entry->IDDB() == playerCurrentID_ && entry->friendType() == FriendTypeFriend;
        });
        enableMenuSearchWithFriend(isFriend);
    }
}

// Throws away all rows and lays out new ones from arrayFriends_, so any selection is lost. The
// scroll view, the scroll bar pictures and the two views for an empty list are made once and
// reused. Needs viewFriends_, which showFriendsView creates.
void SocialScreen::buildFriendList() {
    // Cleared before the rows are removed, so that it cannot be left pointing at a destroyed one.
    currentBtn_ = nullptr;
    const float gap = rowGap();
    const Size row = rowSize();
    const std::string rowImage = rowImageName();
    if (scrollViewFriends_) {
        while (!scrollViewFriends_->subviews().empty()) scrollViewFriends_->subviews().back()->removeFromSuperview();
        scrollViewFriends_->setHidden(false);
        // The loop above removed these two along with the rows. They survive because members hold
        // them, and they must be attached again or an empty list would show nothing.
        scrollViewFriends_->addSubview(noFriendImageView_);
        scrollViewFriends_->addSubview(btnSearchFriend_);
    } else {
        const Point inset = positionOf("SOCIAL_FRIEND_SCROLL_VIEW_POS");
        const Size panel = viewFriends_->frame().size;
        // The inset is applied on both sides: a panel 240 wide with an inset of 10 leaves a scroll
        // view 220 wide.
        scrollViewFriends_ = make<ScrollView>(
            Rect{inset.x, inset.y, panel.width - 2 * inset.x, panel.height - 2 * inset.y});
        scrollViewFriends_->setBackgroundColor(std::nullopt);
        scrollViewFriends_->setShowsHorizontalScrollIndicator(false);
        scrollViewFriends_->setShowsVerticalScrollIndicator(false);
        viewFriends_->addSubview(scrollViewFriends_);
        const auto hiddenPicture = [](const char* entry, const char* rect) {
            auto view = make<ImageView>(rectOf(rect));
            view->setImage(views::layoutPicture(entry));
            view->setHidden(true);
            return view;
        };
        scrollLine_ = hiddenPicture("SOCIAL_SCROLLBAR_LINE", "SOCIAL_SCROOL_LINE_RECT");
        scrollBar_ = hiddenPicture("SOCIAL_SCROLLBAR_BAR", "SOCIAL_SCROOLBAR_BALL");
        viewFriends_->addSubview(scrollLine_);
        viewFriends_->addSubview(scrollBar_);
        noFriendImageView_ = views::imageView(rowImage, positionOf("SOCIAL_ITEM_INFO_NO_FRIEND"), row);
        noFriendImageView_->addSubview(
            creamLabel(rectOf("SOCIAL_ITEM_INFO_MESSAGE_NO_FRIEND"), GameResources::textOf("NO_FRIEND"), 13, TextAlign::Left));
        scrollViewFriends_->addSubview(noFriendImageView_);
        btnSearchFriend_ = views::imageButton("btn_choi_cung.png", "btn_choi_cung_click.png", {0, 0}, {120, 30});
        btnSearchFriend_->setFrame(rectOf("SOCIAL_ITEM_INFO_NO_FRIEND_SEARCH_BUTTON"));
        btnSearchFriend_->addTarget(*this, TouchUpInside, [this](Control&) { goToTabSearch(); });
        auto label = creamLabel(rectOf("SOCIAL_ITEM_INFO_NO_FRIEND_SEARCH_LABEL"), GameResources::textOf("NO_FRIEND_SEARCH"),
                                10, TextAlign::Center);
        label->setNumberOfLines(2);
        label->setLineBreakMode(LineBreak::WordWrap);
        btnSearchFriend_->addSubview(label);
        scrollViewFriends_->addSubview(btnSearchFriend_);
    }
    friendSelectedView_.reset();  // went with the rows; the next selection makes a new one
    // An empty separator_ also tells the loop below that the line has not been drawn yet, so a
    // stale one would leave the new list without it.
    separator_.reset();
    noFriendImageView_->setHidden(true);
    btnSearchFriend_->setHidden(true);
    hideUserInfo();
    if (currentAvatar_) currentAvatar_->setVisible(false);
    nodeShadow_->setVisible(false);
    if (btnTrade_) btnTrade_->setHidden(true);

    if (arrayFriends_.empty()) {
        setTouches(false);
        hideRequestPanel();
        noFriendImageView_->setHidden(false);
        btnSearchFriend_->setHidden(false);
        return;
    }
    float y = 0;
    FriendRow* first = nullptr;
    for (std::size_t i = 0; i < arrayFriends_.size(); ++i) {
        const auto& entry = arrayFriends_[i];
        if (entry->friendType() == FriendTypeStranger) continue;  // partners of the chat have no row
        // The line goes in once, ahead of the first friend. It divides requests from friends only
        // as long as the store lists the requests first; nothing is sorted here.
        if (entry->friendType() == FriendTypeFriend && !separator_) {
            const Size line = views::imageSize("i_thanh_ngan_cach.png", {200, 6});
            separator_ = views::imageView("i_thanh_ngan_cach.png",
                                          {scrollViewFriends_->frame().size.width / 2 - line.width / 2, y + gap}, line);
            scrollViewFriends_->addSubview(separator_);
            y += line.height + gap;
        }
        auto rowView = make<FriendRow>(Rect{0, y + gap, row.width, row.height}, entry);
        rowView->setBackgroundImage(views::picture(rowImage));
        rowView->setAdjustsImageWhenHighlighted(false);
        rowView->setCornerRadius(5);
        rowView->setClipsToBounds(true);
        // The tag is the index in arrayFriends_, counting the skipped strangers. For a request, a
        // stranger and a friend, the two rows get tags 0 and 2, so a tag is not a row number on
        // the screen.
        rowView->setTag(int(i));
        const bool isFriend = entry->friendType() == FriendTypeFriend;
        // The kind is fixed when the row is built, so a friend who was a request at that time is
        // still handled as one until the list is rebuilt. The cast holds because this handler is
        // attached to nothing but a FriendRow.
        rowView->addTarget(*this, TouchUpInside, [this, isFriend](Control& sender) {
            auto& touched = static_cast<FriendRow&>(sender);
            isFriend ? friendSelected(touched) : friendRequestSelected(touched);
        });
        createIconOnline(*rowView, entry->isOnline());
        createInfo(*rowView, *entry);
        scrollViewFriends_->addSubview(rowView);
        if (i == 0) first = rowView.get();
        y += gap + row.height;
    }
    scrollViewFriends_->setContentSize({row.width, y});
    // Selects the row through the same path as a tap, so the handler above does all the work. It
    // comes last, once every row is in place and the content size is set.
    if (first) first->sendActionsForControlEvents(TouchUpInside);
}

void SocialScreen::createIconOnline(View& row, bool online) {
    const std::string name = online ? "i_avatar_online.png" : "i_avatar_ofline.png";
    const Size size = views::imageSize(name, {16, 16});
    // The same inset serves for left and top, which centres the icon vertically and keeps it
    // equally far from the left edge. Half the height is cut to a whole number first: a row 45
    // high with a 16 high icon gives 22 - 8 = 14.
    const float inset = float(int(row.frame().size.height) / 2) - size.height / 2;
    row.addSubview(views::imageView(name, {inset, inset}, size));
}

// Chooses among four layouts. Without a level (-1), a request with a greeting shows name and
// greeting, and anything else just a centred name. With a level, a friend or an entry without a
// greeting shows name and level; otherwise the level moves to the top rectangle and the greeting
// runs in the one for online entries.
void SocialScreen::createInfo(View& row, const FriendPlayer& entry) {
    auto name = creamLabel(rectOf("SOCIAL_NAME_RECT_DEFAULT"), entry.name(), 14, TextAlign::Left);
    name->setTag(kNameTag);
    row.addSubview(name);
    // A scroll view that takes no touches: a clip the request's greeting crawls through.
    auto content = make<ScrollView>(rectOf("SOCIAL_VIEW_CONTENT_RECT"));
    content->setScrollEnabled(false);
    content->setShowsHorizontalScrollIndicator(false);
    content->setShowsVerticalScrollIndicator(false);
    content->setBackgroundColor(std::nullopt);
    content->setTag(kContentTag);
    content->setUserInteractionEnabled(false);
    content->setClipsToBounds(true);
    row.addSubview(content);

    const bool request = entry.friendType() == FriendTypeRequest;
    const auto crawl = [&](const char* rectKey) {
        // The request's greeting crawls from right to left through the content view.
        const Rect rect = rectOf(rectKey);
        const Font font{"Windsor", 13};
        // The label is made exactly as wide as its text in the font it is drawn with, so the
        // greeting is not cut off and the end point below can be worked out from the width.
        const float width = views::measureText(entry.message(), font).width;
        auto message = make<Label>(Rect{rect.minX(), rect.minY(), width, rect.size.height}, entry.message());
        message->setFont(font);
        message->setTextColor(kTeal);
        message->setBackgroundColor(std::nullopt);
        content->addSubview(message);
        // The text's centre starts on the right edge of the clip and ends one text width left of
        // it. In a clip 150 wide, a text of 200 goes from 50..250 to -300..-100, so it has left
        // completely before the next round. Every round takes ten seconds, so longer greetings
        // move faster.
        message->setCenter({content->frame().size.width, message->center().y});
        AnimationOptions options;
        options.duration = 10;
        options.curve = AnimationCurve::Linear;
        // At ten seconds a round this lasts more than a day, in effect as long as the row exists.
        options.repeatCount = 10000;
        animate(options, [&] { message->setCenter({-width, message->center().y}); });
    };
    if (entry.level() == -1) {
        if (request && !entry.message().empty()) {
            crawl("SOCIAL_MESSAGE_RECT_OFFLINE");
        } else {
            name->setFrame(rectOf("SOCIAL_NAME_RECT_CENTER"));
        }
        return;
    }
    auto level = make<Label>(rectOf("SOCIAL_LEVEL_RECT_DEFAULT"),
                             GameResources::textOf("SOCIAL_TOP_LEVEL") + " : " + std::to_string(entry.level()));
    level->setFont({"Windsor", 13});
    level->setTextColor(kTeal);
    level->setBackgroundColor(std::nullopt);
    content->addSubview(level);
    if (entry.friendType() == FriendTypeFriend || entry.message().empty()) return;
    level->setFrame(rectOf("SOCIAL_LEVEL_RECT_TOP"));
    crawl("SOCIAL_MESSAGE_RECT_ONLINE");
}

// ---- badges and the inbox

void SocialScreen::updateNewMailNum() {
    const int unread = FriendController::getInstance().countNewMail();
    if (unread <= 0) {
        notificationMail_->setHidden(true);
        newMailNum_->setHidden(true);
        return;
    }
    notificationMail_->setHidden(false);
    newMailNum_->setHidden(false);
    newMailNum_->setText(std::to_string(unread));
    pulse(*notificationMail_);
}

// Shows the panel at once if the inbox is loaded; otherwise it asks for messages from the store's
// current offset and leaves the rest to onMsgInbox. The title is created only on the loaded path,
// which is why addMailView and hideMailView check it for null.
void SocialScreen::showMailView() {
    if (btnTrade_) btnTrade_->setHidden(true);
    if (!FriendController::getInstance().loadMailList()) {
        GlobalService::getInstance().getMsgInbox(FriendController::getInstance().offsetInbox());
        return;  // the answer shows the panel
    }
    if (!mailTitle_) {
        mailTitle_ = titlePlate("SOCIAL_MAIL_TITLE");
        addView(mailTitle_);
    }
    addMailView();
}

// The panel is created once, then attached on each showing and detached by hideMailView, so the
// object outlives its time on the screen. Its list is reset every time, since the store may have
// changed while it was away.
void SocialScreen::addMailView() {
    if (mailView_) {
        if (mailTitle_) mailTitle_->setHidden(false);
    } else {
        mailView_ = make<MailView>();
        keepView(mailView_);
    }
    mailView_->addToOpenGLView();
    if (mailTitle_ && !mailTitle_->isHidden()) views::glView().bringSubviewToFront(mailTitle_.get());  // readable over the panel
    mailView_->resetMailList();
}

void SocialScreen::hideMailView() {
    if (mailView_) mailView_->removeFromSuperview();
    if (mailTitle_) mailTitle_->setHidden(true);
}

void SocialScreen::onMsgInbox() {
    // Set before the panel is shown, so the next visit to the mail tab uses the stored inbox
    // instead of asking the server again.
    FriendController::getInstance().setLoadMailList(true);
    addMailView();
}

// An open panel is told which message was read; the badge is recounted here only when the panel is
// not showing.
void SocialScreen::onReadMsgWithId(std::int32_t msgId) {
    if (mailView_ && mailView_->isShow()) {
        mailView_->onReadMsgWithMsgId(msgId);
    } else {
        updateNewMailNum();
    }
}

void SocialScreen::onDeleteMail(std::int32_t msgId) {
    if (mailView_ && mailView_->isShow()) mailView_->onDeleteMailWithMsgId(msgId);
}

// Dropped when the panel is not showing, since nothing else on this screen displays a
// conversation.
void SocialScreen::responseGetHistorySuccessWithFriendId(std::int32_t partnerId) {
    if (mailView_ && mailView_->isShow()) mailView_->onGetMsgHistoryOfPlayerId(partnerId);
}

void SocialScreen::responseGetMessageSuccessFromFriend(std::int32_t partnerId) {
    if (mailView_ && mailView_->isShow()) mailView_->onReceiveMessageFromPlayerId(partnerId);
    updateNewMailNum();
}

void SocialScreen::onReadAllMessageOfPlayerId(std::int32_t partnerId) {
    if (mailView_ && mailView_->isShow()) mailView_->onReadAllMessageOfPlayerId(partnerId);
    updateNewMailNum();
}

// ---- the avatar area

void SocialScreen::touchesBegan(const TouchSet& touches) { ccTouchesBegan(touches); }

// Only the first touch of the set counts, and only inside the avatar rectangle. Each such touch
// flips the user information between shown and hidden, and isShowUserInfo_ decides which way.
void SocialScreen::ccTouchesBegan(const TouchSet& touches) {
    if (disableTouches_ || touches.empty()) return;
    if (!rectOf("CHARACTOR_INFO_TOUCH_RECT").contains(touches.front()->location())) return;
    if (isShowUserInfo_) {
        hideUserInfo();
    } else {
        showUserInfo();
    }
}

// Pairs with exitFromSubView. In between, touches on the avatar area are ignored, so the user
// information does not toggle beneath the sub view. It is a plain flag, not a counter: one exit
// ends the block however many enters came before.
void SocialScreen::enterSubView() { disableTouches_ = true; }

void SocialScreen::exitFromSubView() {
    disableTouches_ = false;
    // Makes this the controller's current screen again once the sub view is gone.
    GameController::setScreen(this);
}

// ---- back to the main menu, and the end

void SocialScreen::backTouchedDown() {
    const std::string pressed = GameResources::getImageNameOf("BACK_BUTTON_ACTIVE", kShopTable).value_or("i_back_click.png");
    btnBack_->setBackgroundImage(views::picture(pressed), Highlighted);
}

// The overlay goes up at once and the switch follows after kBackDelay. A second tap within that
// time cancels the first timer and starts it anew, so only one switch takes place.
void SocialScreen::actionBtnBack() {
    showOverlay();
    unschedule(kBackKey);
    scheduleOnce(kBackKey, [this](float) { changeScene(); }, kBackDelay);
}

void SocialScreen::changeScene() {
    unschedule(kBackKey);
    // If the main menu cannot be opened, the player stays here, and the overlay has to come down
    // or it would go on covering this screen. On success it is left up through the switch.
    if (!GameController::openScreen(ScreenScenes::Kind::MainScreen)) hideOverlay();
}

// Closes what may still be open, the user information, the dialog and a pending join, while the
// screen is still registered and its views exist. Only then are entries, textures and texts
// released and the controller's pointer cleared, so it does not outlive the screen. The base class
// comes last.
void SocialScreen::onExit() {
    killUserInfo();
    if (textFieldAlert_) textFieldAlert_->closeDialog();
    if (waitingForJoin_) joinWaitOver();
    arrayFriends_.clear();
    removeAllTexture();
    removeAllText();
    GameController::setSocialScreen(nullptr);
    ScreenLayer::onExit();
}

// The part of this class's interface that only the tests use.

Button* SocialScreen::tabButton(int tab) const {
    switch (tab) {
        case SocialTabFriends: return btnFriends_.get();
        case SocialTabTop: return btnTop_.get();
        case SocialTabSearch: return btnSearch_.get();
        case SocialTabMail: return btnMail_.get();
        default: return nullptr;
    }
}

// Picks the rows out of the scroll view by type, which skips the separator, the empty-list picture
// and the search button. The pointers are not owning and hold only until buildFriendList next
// runs. Empty before the first list has been built.
std::vector<FriendRow*> SocialScreen::friendRows() const {
    std::vector<FriendRow*> rows;
    if (!scrollViewFriends_) return rows;
    for (const auto& view : scrollViewFriends_->subviews())
        if (auto* row = dynamic_cast<FriendRow*>(view.get())) rows.push_back(row);
    return rows;
}

}  // namespace tavix::social
