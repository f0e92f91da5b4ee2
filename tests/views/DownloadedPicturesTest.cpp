// The common views' places that show a picture the resource host served, each tried with
// pictures that cost far more than their files or lie about themselves: each is read for the
// place it fills off the main thread, refused at its header or scaled down to the place, and a
// place whose picture comes to nothing shows what it showed before a picture came.

#include "ViewsFixture.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/ImageView.h"
#include "support/HostilePictures.h"
#include "support/ResourceFolder.h"
#include "views/CustomUIButton.h"
#include "views/PopupView.h"

#include <functional>

namespace tavix::views::test {
namespace {

using platform::Size;
using platform::TexturePtr;

class DownloadedPicturesTest : public ViewsTest {};

TEST_F(DownloadedPicturesTest, EachPlaceReadsItsPictureForItselfOffTheMainThread) {
    platform::TextureCache::noteMainThreadDecodes(true);
    // Each place: where its picture lies among the downloads, the place's pixels, the name the
    // game looks it up by, and what it shows once built for the picture of an id (a texture, or
    // null for nothing).
    const struct {
        const char* what;
        const char* folder;
        const char* kind;
        Size place;
        std::function<std::string(int id)> name;
        std::function<std::function<TexturePtr()>(int id)> show;
    } places[] = {
        {"an item's picture in the workshop's confirmation", "demo", "magic", kItemPicturePixels,
         GameResources::getItemObject,
         [](int id) {
             auto popup = PopupView::workshopConfirmation();
             gl().addSubview(popup);
             PopupView::Confirmation row;
             row.myItemPicture = GameResources::getItemObject(id);
             popup->setTitle(row, platform::ui::LifeGuard(), [](platform::ui::Button&) {});
             return [popup] {
                 popup->removeFromSuperview();
                 return popup->myItemView()->image().texture();
             };
         }},
        {"an item's slot", "demo", "magic", kItemPicturePixels, GameResources::getItemObject,
         [](int id) {
             ItemInfo item;
             item.setItemIdForImage(id);
             auto slot = CustomUIButton::initWithFrame({0, 0, 60, 60}, item, false, platform::ui::Image());
             return [slot]() -> TexturePtr { return slot->contentView() ? slot->contentView()->image().texture() : nullptr; };
         }},
        {"a spell's slot", "boost", "boost", kSpellPicturePixels, GameResources::getBoot,
         [](int id) {
             ItemInfo spell;
             spell.setItemIdForImage(id);
             auto slot = CustomUIButton::initWithBoostItem(spell, {0, 0, 60, 60}, platform::ui::Image());
             return [slot] { return slot->contentView()->image().texture(); };
         }},
    };
    const auto folder = root_ / "hostile";
    tavix::testing::writeHostilePictures(folder, places, 700);
    tavix::testing::cacheResourceFolder(folder, {"magic", "boost"});
    tavix::testing::tryEveryPlace(places, 700);
    platform::TextureCache::noteMainThreadDecodes(false);
}

}  // namespace
}  // namespace tavix::views::test
