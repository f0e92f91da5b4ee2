#pragma once
// Lookups by key in the bundle's tables: texts in the chosen language's text table
// ("VNTexts.plist" or "EnglistTexts.plist"), and positions, frames, image names and font sizes
// in layout tables ("ResourcesList.plist" unless a table is named). Lookups never fail: an
// absent text is nullopt, an absent position or size 0, an absent image name nullopt; a table
// file that does not exist reads as empty. Tables are read once and kept (bundle files never
// change during a run). Safe from any thread.
//
// Layout entry: {"Image", "ImageClick", "iPhonePosition": {"x","y","w","h","f"}}; x, y are an
// engine position (origin bottom left) for nodes, or a view frame (origin top left) for views.
// Images are drawn at half their pixel size.

#include "platform/engine/Geometry.h"
#include "platform/foundation/PlistValue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {
namespace platform {
class LifeGuard;
class MenuItemSprite;
class Repeat;
class Sprite;
namespace ui {
class Button;
class Control;
class Image;
class View;
}  // namespace ui
}  // namespace platform

class GameResources {
public:
    static constexpr const char* kMainTable = "ResourcesList.plist";

    // ---- texts
    static std::optional<std::string> getText(std::string_view key);  // nullopt when absent or no language chosen
    // The text every screen and notice shows for a key: its text, or the key itself when it has
    // none (so a missing text is seen and named, never shown as a blank).
    static std::string textOf(std::string_view key);

    // ---- layout in "ResourcesList.plist" (or the named table)
    static platform::Point getPositionOf(std::string_view key);        // (x, y); (0, 0) when x or y is missing
    static platform::Point getPositionOf(std::string_view key, std::string_view table);
    static platform::Rect getFrameParentKey1(std::string_view group1, std::string_view group2, std::string_view key);
    static float valueOfMeta(const platform::PlistValue& entry, std::string_view name);  // entry["iPhonePosition"][name]
    static std::optional<std::string> getImageNameOf(std::string_view key);
    static std::optional<std::string> getImageNameOf(std::string_view key, std::string_view table);
    static platform::PlistValue entry(std::string_view key, std::string_view table = kMainTable);

    // ---- layout helpers for sprites and buttons made from an entry
    static platform::Rect entryFrame(const platform::PlistValue& entry);  // (x, y, w, h), missing numbers 0
    // Frame of a button dressed with an image of `imagePixels`: centred on the entry's (x, y), or
    // with its top-left corner there; half the image's size either way.
    static platform::Rect centredButtonFrame(platform::Point position, platform::Size imagePixels);
    static platform::Rect topLeftButtonFrame(platform::Point position, platform::Size imagePixels);

    // ---- engine sprites from entries (main thread). Each is scaled by 0.5 with its anchor at
    // (1, 1) and half its content size, so the image shows at half its pixel size centred on
    // the sprite's position. A missing entry or image gives a sprite without an image.
    static std::shared_ptr<platform::Sprite> createSprite(std::string_view key);  // at the entry's (x, y)
    static std::shared_ptr<platform::Sprite> createSprite(std::string_view key, std::string_view table);
    static std::shared_ptr<platform::Sprite> createSpriteWithoutPosition(std::string_view key);
    static std::shared_ptr<platform::Sprite> createSpriteFlipX(bool flip, std::string_view key);
    static std::shared_ptr<platform::Sprite> createSpriteFlipX(bool flip, std::string_view key, std::string_view table);
    // The names of a sheet's `count` frames: the number put in the place of the format's one
    // placeholder ("%d", "%i", "%@" or "%s"; the format is never a printf format), 1 ... 9 below
    // ten frames and 01 ... NN from ten on; with `reverse`, followed by the same names backwards.
    static std::vector<std::string> frameNames(const std::string& format, int count, bool reverse = false);

    // ---- overlay views from entries (main thread)
    // Sets the view's frame from table[group][key] unless x, y, w and h are all 0, then its font
    // size from "f".
    static void resetUI(platform::ui::View& view, std::string_view group, std::string_view key);
    static void resetUI(platform::ui::View& view, std::string_view group1, std::string_view group2, std::string_view key);
    static void setFont(platform::ui::View& view, float size);  // the game font at `size`; 0 changes nothing
    using ButtonAction = std::function<void(platform::ui::Control&)>;
    // Dresses the button with the entry's "Image" (normal) and "ImageClick" (highlighted and
    // selected), sized at half the normal image and centred on the entry's (x, y), and calls
    // `action` on touch up inside while `target` lives.
    static void setButtonPropertiesWithResource(std::string_view key, std::string_view table,
                                                const platform::LifeGuard& target, ButtonAction action,
                                                platform::ui::Button& button);
    // The same with the button's top-left corner at (x, y).
    static void setButtonWithResource(std::string_view key, std::string_view table, const platform::LifeGuard& target,
                                      ButtonAction action, platform::ui::Button& button);

    // ---- downloaded files: the local path of a cached resource, ResourceCache::kFallback when
    // it is not cached (forwarded to ResourceCache in core/resources/ResourceCache.h; any thread)
    static std::string getMap(std::int32_t mapId);
    static std::string getThumbMap(std::int32_t mapId);
    static std::string getMapObj(std::int32_t objectId);
    static std::vector<std::string> getMapIcons(std::int32_t mapId);
    static std::string getItemObject(std::int32_t itemImageId);
    static std::string getMagic(std::int32_t id);
    static std::string getBoot(std::int32_t boostId);
    static std::string getCachedResource(std::string_view name, std::string_view typeTag, std::string_view suffix, int kind);

    // ---- other
    static std::string getDateWithDateFormat(std::string_view format, std::int64_t millisecondsSince1970);
    static bool isVietNamLocale();     // the SIM's mobile country code is "452"; NO without a SIM
    static bool flatformIsIphone();    // the device counts as a phone
    static void setIsLoadSpellCharacter(bool loaded);
    // The waiting rooms' sprite frames: the game calls these before a waiting room opens (the room
    // lists, the social screen, the move to a waiting room) and after (the battle), but each
    // waiting room loads its own pictures, so there is no shared sheet to load or drop.
    static void addSpriteForWaitingScr() {}       // no shared waiting-room sheet to load
    static void removeSpriteFrameForWaiting() {}  // nor to drop

    // The part of this class's interface that only the tests use.
    static platform::Rect getFrameParentKey(std::string_view group, std::string_view key);
    static platform::PlistValue getMetaPlistResourcesWithFile(std::string_view table);  // none when the file is missing
    // The rest of the downloaded-file lookups (ResourceCache's, which the game calls directly).
    static std::string getMapPlan(std::int32_t layerId);
    static std::string getGift(std::int32_t giftId);
    static int getFontSize(std::string_view key);  // main table "GAME_FONT"[key]

    // ---- other
    // Whether the sprites of the battle's spell characters are loaded. The battle sets it once it
    // has loaded them; emptying the engine's caches before a battle clears it, so the next
    // battle loads them again.
    static bool isLoadSpellCharacter();

    static void reset();               // tests: forget the tables read so far (and the flag above)

    // The rest of this class's interface, which the game does not use.
    static std::shared_ptr<const platform::PlistValue> resourcesAll();  // "ResourcesList.plist" as held in memory
    static void initResourcesAll();                                    // loads the main table now
    static platform::Point getPosWithParentKey(std::string_view group, std::string_view key);  // table[group][key]
    static platform::PlistValue getMetaPlistResources();               // the main table
    static std::string posKey();  // "iPadPosition" on a tablet, else "iPhonePosition" (every lookup reads the latter)
    static std::shared_ptr<platform::Sprite> createSpriteNew(std::string_view key);  // "Image" names a sprite frame
    static std::shared_ptr<platform::Sprite> createSpriteByCache(std::string_view key, std::string_view table);
    static std::shared_ptr<platform::Sprite> createSpriteWithoutPositionNew(std::string_view key, std::string_view table);
    static std::shared_ptr<platform::Sprite> createSpriteFromFile(std::string_view imageName);
    static std::shared_ptr<platform::Sprite> createSpriteFromFileNew(std::string_view frameName);
    // A menu item of the entry's "Image" and "ImageClick" frames, at the entry's (x, y) and half
    // its size, calling `action` when chosen.
    static std::shared_ptr<platform::MenuItemSprite> createMenuItemWithKey(std::string_view key,
                                                                           std::function<void()> action);
    // The entry's frames ("SpriteItemName" with the numbers 1 to "SpriteCount") shown `speed`
    // seconds each, the frame shown before coming back at the end, `times` over.
    static std::shared_ptr<platform::Repeat> createAnimationSpriteWithKey(std::string_view key, int times, float speed);
    // A new button dressed as by setButtonPropertiesWithResource, from the main table.
    static std::shared_ptr<platform::ui::Button> allocButtonWithKey(std::string_view key, const platform::LifeGuard& target,
                                                                   ButtonAction action);
    // A picture of one point filled with the colour (empty without a window).
    static platform::ui::Image getImageFromColor(platform::Color4B colour);
    static std::string getExplosion(std::int32_t id);
    static std::optional<std::string> getMapSource(std::int32_t mapId, std::int32_t planId);
    static std::string MD5(std::string_view text);
    static void setResourceFolderContents();
    static std::filesystem::path getResourceFolder();
    static std::vector<std::vector<std::string>> getResourceLink();  // per entry the tag, then its links
    static std::optional<std::vector<std::string>> getResourceFolderContents();
    static int getFileKindFromLink(std::string_view link);
    static std::string findFileInResourceFolderWithLink(std::string_view link, std::string_view suffix);
    static std::string getMapIcon(std::string_view name);

    // ---- overlay views from entries (main thread)
    // Like setButtonPropertiesWithResource, with the button's top-left corner at the rectangle's
    // origin (its size is not used).
    static void setButtonWithResource(std::string_view key, std::string_view table, const platform::Rect& rect,
                                      const platform::LifeGuard& target, ButtonAction action,
                                      platform::ui::Button& button);
};

}  // namespace tavix
