// What the battle shows besides the fighters and bullets: the still backdrop, the element ring
// under each fighter, the speech bubbles, the floating bonus labels and the boss story dialog.

#include "battle/BattleFixture.h"

#include "battle/BackGroundLayer.h"
#include "battle/BackgroundCharacter.h"
#include "battle/ChangeGateBossDialog.h"
#include "battle/ChatText.h"
#include "battle/StoneIngame.h"
#include "physics/units/ExplosionNodes.h"
#include "battle/sSpellList.h"
#include "support/HostilePictures.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "support/ScreenProbe.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/RenderTexture.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "views/Widgets.h"

#include <cmath>
#include <functional>

namespace tavix::battle::test {
namespace {

using platform::Point;
using platform::Size;

// A sprite without a texture gives an empty name, so a comparison fails as a readable text
// mismatch instead of a crash on a null texture.
std::string textureOf(const platform::Sprite& sprite) { return sprite.getTexture() ? sprite.getTexture()->name() : ""; }
// The length test must come first: the sizes are unsigned, so with a text shorter than the ending
// the subtraction would wrap to a huge position and compare would throw.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Adds a picture maker to the battle fixture. The pictures' sizes are chosen by the tests, so the
// scale a layer should give them can be worked out by hand.
class BattleLooksTest : public BattleTest {
protected:
    // A plain picture of the given pixel size, written as a PNG among the downloads.
    std::string picture(const std::string& name, int width, int height) {
        // Nothing is drawn between the two calls; the clear alone fills the target with one
        // colour. Its alpha is 255, yet the backdrop test below still expects a sky made this way
        // to be blended, because the file has an alpha channel.
        auto target = platform::RenderTexture::create(width, height);
        target->beginWithClear({50, 100, 200, 255});
        target->end();
        std::filesystem::create_directories(platform::Paths::caches());
        const auto path = (platform::Paths::caches() / name).string();
        // An EXPECT, because an ASSERT returns without a value and would not compile in a function
        // that returns the path. A failed save is reported here and the test goes on.
        EXPECT_TRUE(target->saveToFile(path));
        return path;
    }
};

TEST_F(BattleLooksTest, TheBackdropStretchesTheSkyAndTheFirstMiddleLayerOverTheScreen) {
    const struct {
        int width, height;
        // The scales are the 480 x 320 window divided by the picture, each axis for itself: 600 x
        // 400 gives 480/600 = 0.8 and 320/400 = 0.8, while 480 x 640 gives 1.0 and 0.5, so the
        // picture's proportions are not kept.
        float scaleX, scaleY;
    } skies[] = {{960, 640, 0.5f, 0.5f}, {600, 400, 0.8f, 0.8f}, {480, 640, 1.0f, 0.5f}};
    for (const auto& sky : skies) {
        // The width is part of the sky's file name, so the three sizes lie in three files and no
        // pass can be given the sky of the pass before. The middle picture has the same size in
        // every pass and can share one name.
        auto backdrop = BackGroundLayer::createWithPictures(picture("sky" + std::to_string(sky.width) + ".png", sky.width, sky.height),
                                                            picture("middle.png", 240, 160));
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        EXPECT_FLOAT_EQ(backdrop->bgImage()->getScaleX(), sky.scaleX) << sky.width << "x" << sky.height;
        EXPECT_FLOAT_EQ(backdrop->bgImage()->getScaleY(), sky.scaleY);
        EXPECT_EQ(backdrop->bgImage()->getAnchorPoint(), Point(0, 0));
        EXPECT_EQ(backdrop->bgImage()->getZOrder(), 0);
        // The middle picture is 240 x 160, so filling 480 x 320 takes a factor of 2.
        EXPECT_FLOAT_EQ(backdrop->midLayer()->getScaleX(), 2.0f);
        EXPECT_EQ(backdrop->midLayer()->getZOrder(), 3);
        EXPECT_FALSE(backdrop->bgImage()->isOpaque()) << "a sky with an alpha channel is blended";
    }
    // The store's map: its first layer of depth -1 is the middle layer; without one, the sky alone.
    auto map = std::make_shared<Map>();
    // Both plans have depth -1 and differ in their image ids, so the texture's name below tells
    // which was taken: it has to be the path for 31, the first in the list, and not the one for
    // 32.
    MapPlan first, second;
    first.setImgID(31);
    first.setPosZ(-1);
    second.setImgID(32);
    second.setPosZ(-1);
    map->setPlans({first, second});
    ObjectRegistry::getInstance().setMap(map);
    auto backdrop = BackGroundLayer::init();
    ASSERT_NE(backdrop->midLayer(), nullptr);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    EXPECT_EQ(textureOf(*backdrop->midLayer()), GameController::resourceImagePath(GameResources::getMapObj(31))->string());
    map->setPlans({});
    backdrop = BackGroundLayer::init();
    EXPECT_EQ(backdrop->midLayer(), nullptr);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    // A sky not downloaded: the placeholder, stretched all the same.
    const Size window = platform::Director::instance().getWinSize();
    // The placeholder's own size is not assumed. Scale times content size has to come to the
    // window's size, whatever picture stands in.
    const Size size = backdrop->bgImage()->getContentSize();
    EXPECT_FLOAT_EQ(backdrop->bgImage()->getScaleX() * size.width, window.width);
    EXPECT_FLOAT_EQ(backdrop->bgImage()->getScaleY() * size.height, window.height);
}

// The battle's places that show a picture the resource host served, each tried with pictures
// that cost far more than their files or lie about themselves: each is read for the place it
// fills off the main thread, refused at its header or scaled down to the place, and a place whose
// picture comes to nothing shows what it showed before a picture came.
TEST_F(BattleLooksTest, EachPlaceReadsItsDownloadedPictureForItselfOffTheMainThread) {
    // Switched on before the first place is built and off again at the end of the test, so that
    // the setting does not carry over into the tests that follow.
    platform::TextureCache::noteMainThreadDecodes(true);
    const Size screen = views::artPixels(platform::Director::instance().getWinSize());
    auto map = std::make_shared<Map>();
    ObjectRegistry::getInstance().setMap(map);
    // Each place: where its picture lies among the downloads, the place's pixels, the name the
    // game looks it up by, and what it shows once built for the picture of an id.
    const struct {
        const char* what;
        const char* folder;
        const char* kind;
        Size place;
        std::function<std::string(int id)> name;
        // Works in two steps because the picture arrives later: the outer call builds the place
        // for an id, and the function it returns reads the texture shown at that moment. The
        // returned function holds the backdrop or the list entry by value, which keeps it alive
        // for as long as it is asked.
        std::function<std::function<platform::TexturePtr()>(int id)> show;
    } places[] = {
        {"the battle's sky", "map", "map", screen, GameResources::getMap,
         [map](int id) {
             // This map is the very object the registry holds, so changing it here changes what
             // the next backdrop is built from. The plans are emptied so that the sky is the one
             // picture under trial.
             map->setMapID(id);
             map->setPlans({});
             auto backdrop = BackGroundLayer::init();
             return [backdrop] { return backdrop->bgImage()->getTexture(); };
         }},
        {"the battle's middle layer", "object", "mapObject", screen, GameResources::getMapObj,
         [map](int id) {
             MapPlan middle;
             middle.setImgID(id);
             middle.setPosZ(-1);
             // The map's id stays fixed here, so the id under trial reaches the middle layer and
             // not the sky.
             map->setMapID(0);
             map->setPlans({middle});
             auto backdrop = BackGroundLayer::init();
             return [backdrop] { return backdrop->midLayer()->getTexture(); };
         }},
        {"a spell of the battle's list", "boost", "boost", views::kSpellPicturePixels, GameResources::getBoot,
         [](int id) {
             ItemInfo spell;
             spell.setItemIdForImage(id);
             auto entry = platform::ui::make<SpellListItem>(platform::Rect(0, 0, 55, 55), spell, [](SpellListItem&) {});
             return [entry] { return entry->icon()->backgroundImageForState(platform::ui::Normal).texture(); };
         }},
    };
    const auto folder = root_ / "hostile";
    // The order matters: the files are written first, then the folder is made known as the source
    // of the three kinds, and then the places ask for them. The same 700 goes to the writing and
    // to the trying, so that both speak of the same pictures.
    tavix::testing::writeHostilePictures(folder, places, 700);
    tavix::testing::cacheResourceFolder(folder, {"map", "mapObject", "boost"});
    tavix::testing::tryEveryPlace(places, 700);
    platform::TextureCache::noteMainThreadDecodes(false);
}

// The backdrop's pictures are scaled to the screen once, and the sky, without an alpha channel,
// is drawn without blending: the frame looks as it did with both scaled and blended in every
// frame.
TEST_F(BattleLooksTest, TheBackdropScaledOnceLooksAsTheBackdropScaledInEveryFrame) {
    auto backdrop = BackGroundLayer::initTutorial();
    layer->addChild(backdrop);
    ASSERT_NE(backdrop->midLayer(), nullptr);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    EXPECT_TRUE(backdrop->bgImage()->isOpaque());
    EXPECT_FALSE(backdrop->midLayer()->isOpaque());
    // Waits for the pictures, draws one frame and reads it back from its screenshot, so both ways
    // of drawing are compared as finished pixels. The wait is repeated for each frame because the
    // sprites' settings change between the two.
    const auto drawn = [this](const std::string& name) {
        const auto path = root_ / name;
        EXPECT_TRUE(tavix::testing::pumpUntilPicturesShown());
        platform::Director::instance().drawFrame();
        EXPECT_TRUE(platform::Director::instance().saveScreenshot(path.string()));
        return platform::MutableTexture::createFromImage(path.string());
    };
    const auto once = drawn("backdrop-once.png");
    // The same two sprites are switched over instead of building a second backdrop, so the way of
    // drawing is the one difference between the frames. The first check makes sure the scaled copy
    // was in use for the first frame; otherwise the comparison would prove nothing.
    for (const auto& sprite : {backdrop->bgImage(), backdrop->midLayer()}) {
        EXPECT_TRUE(sprite->keepsScaledCopy());
        sprite->setKeepsScaledCopy(false);
        sprite->setOpaque(false);
    }
    const auto everyFrame = drawn("backdrop-every-frame.png");
    ASSERT_TRUE(once && everyFrame);
    // Adds one for each of the 480 x 320 pixels whose colours are not identical. There is no
    // tolerance, so a rounding difference of one step in one channel already fails.
    int differing = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) differing += once->pixelAt(x, y) != everyFrame->pixelAt(x, y);
    EXPECT_EQ(differing, 0);
    // Two black frames would also be equal, so one pixel has to show something other than black.
    EXPECT_NE(once->pixelAt(240, 20), (platform::Color4B{0, 0, 0, 255})) << "the sky is drawn";
}

TEST_F(BattleLooksTest, EachElementHasItsRingAndAnyOtherCodeTheTurningNeutralCircle) {
    // 101 to 105 have looks of their own; 0, 100 and 106 lie outside them, two of these directly
    // at the borders, and have to fall back to the neutral circle.
    for (const int element : {0, 100, 101, 102, 103, 104, 105, 106}) {
        auto ring = BackgroundCharacter::initWithElement(element, {50, 50});
        layer->addChild(ring);
        EXPECT_EQ(ring->childPos(), Point(25, 25));
        EXPECT_EQ(ring->getAnchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(ring->fireParticle() != nullptr, element == 101) << element;
        EXPECT_EQ(ring->poisonParticle() != nullptr, element == 103) << element;
        EXPECT_EQ(ring->windParticle() != nullptr, element == 105) << element;
        // One child for every code: the particles, the water node or the circle is the whole ring,
        // so an element's look must not be laid over the neutral circle.
        ASSERT_EQ(ring->getChildren().size(), 1u) << element;
        const auto& child = ring->getChildren().front();
        if (element == 102) {
            EXPECT_NE(dynamic_cast<WaterElementNode*>(child.get()), nullptr);
        }
        if (element == 101) {
            // Ten points below the ring's centre at (25, 25); the wind further down sits twenty
            // below it.
            EXPECT_EQ(ring->fireParticle()->getPosition(), Point(25, 15));
        }
        if (element == 105) {
            EXPECT_EQ(ring->windParticle()->getPosition(), Point(25, 5));
        }
        // The earth circle turns once in 4 s, the neutral one once in 3 s.
        if (element == 104 || element < 101 || element > 105) {
            auto* circle = dynamic_cast<platform::Sprite*>(child.get());
            ASSERT_NE(circle, nullptr) << element;
            EXPECT_EQ(circle->getZOrder(), element == 104 ? 1 : 0);
            EXPECT_FLOAT_EQ(circle->getScaleX(), element == 104 ? 0.5f : 0.25f);
            // Sixty frames are one second: a turn in 4 s has then come to 360 / 4 = 90 degrees, a
            // turn in 3 s to 360 / 3 = 120. The tolerance of one degree allows for a step at
            // either end.
            frames(60);
            EXPECT_NEAR(circle->getRotation(), element == 104 ? 90 : 120, 1) << element;
            if (element != 104) {
                EXPECT_TRUE(endsWith(textureOf(*circle), "battle_circle.png"));
            }
        }
        ring->removeFromParent(true);
    }
    // The battle installs the ring under every fighter.
    begin(kFoe);
    // The cast tells the battle's ring from any other node that could stand in as the fighter's
    // background.
    EXPECT_NE(dynamic_cast<BackgroundCharacter*>(fighterOf(kFoe)->background().get()), nullptr);
}

TEST_F(BattleLooksTest, ASpeechBubbleWrapsInsideItsBoxCutsBelowItAndShowsForFourSecondsAfterItsLastLine) {
    auto bubble = ChatText::initWithString("Game On !!!", {100, 80}, "Arial", 11, kFoe);
    layer->addChild(bubble);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->playerID(), kFoe);
    EXPECT_EQ(bubble->chatType(), 0);
    EXPECT_EQ(bubble->text()->getContentSize(), Size(85, 70));
    EXPECT_EQ(bubble->background()->getPosition(), Point(50, 45));
    const Size picture = bubble->background()->getContentSize();
    EXPECT_FLOAT_EQ(picture.width * bubble->background()->getScaleX(), 100);
    EXPECT_FLOAT_EQ(picture.height * bubble->background()->getScaleY(), 80);

    const std::string longLine =
        "This line is far too long for a small speech bubble, so it wraps inside the box and what does not fit "
        "below its last line is cut away rather than spilling out of the bubble";
    bubble->setText(longLine);
    EXPECT_EQ(bubble->text()->getPosition(), Point(10, 80));
    const std::string shown = bubble->text()->getString();
    EXPECT_LT(shown.size(), longLine.size());
    // With 0 as its last place to look, rfind can match at the very start and nowhere else, which
    // makes this a test for a prefix: the text is cut at its end and not altered otherwise.
    EXPECT_EQ(longLine.rfind(shown, 0), 0u) << "the start of the line";
    // Measured with the bubble's own font and its text width of 85. The shown part fits the height
    // of 70, and eight characters more do not, so the cut neither overflows the box nor comes much
    // too early.
    EXPECT_LE(platform::ui::sizeOfText(shown, {"Arial", 11}, 85).height, 70);
    EXPECT_GT(platform::ui::sizeOfText(longLine.substr(0, shown.size() + 8), {"Arial", 11}, 85).height, 70);

    bubble->show();
    // At 60 frames a second the first showing alone would end at frame 240. The second at 180
    // starts the four seconds anew: 200 frames later, at 380, the bubble still shows, and 45 more
    // make 245 frames since the second line, just past its end at 240.
    frames(180);
    bubble->show();  // a second line 3 s later
    frames(200);
    EXPECT_TRUE(bubble->isVisible());
    frames(45);
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(BattleLooksTest, AChatLineShowsOverItsSpeakerUnlessHeIsAnInvisibleEnemy) {
    auto* screen = begin(kFoe);
    settleFighters();
    const auto bubbleOf = [screen](int id) {
        for (const auto& b : screen->chatTextArray())
            if (b->playerID() == id) return b.get();
        // The cast gives both returns the same type, which a lambda without a declared return type
        // requires; a bare nullptr would not compile.
        return static_cast<ChatText*>(nullptr);
    };
    testing::deliver(table::chat(3, kBoard, kFoe, "Watch the wind!"));
    ASSERT_TRUE(bubbleOf(kFoe)->isVisible());
    EXPECT_EQ(bubbleOf(kFoe)->text()->getString(), "Watch the wind!");
    EXPECT_FALSE(bubbleOf(kMe)->isVisible());
    // Ten frames more than the four seconds a bubble shows, so the hidden bubble checked at the
    // end cannot be a leftover of this first line.
    frames(250);
    EXPECT_FALSE(bubbleOf(kFoe)->isVisible());
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {{kFoe, 600, 100, 600, 112, 1000, 100, "1"}}));
    // The turn message that makes the foe invisible is played from the queue, so it has to be
    // through before he speaks; a line delivered earlier would still find him visible.
    drain();
    testing::deliver(table::chat(3, kBoard, kFoe, "You cannot see me"));
    EXPECT_FALSE(bubbleOf(kFoe)->isVisible());
}

// The part of the map on the screen that the HUD leaves free, as the bubbles see it: left,
// bottom, right, top. The HUD takes the bottom 80 points (the bar, the walk and fire buttons) and
// the top 46 (the back, chat and voice buttons, the turn's seconds).
struct VisibleWindow {
    float left, bottom, right, top;
};
// A map point shows at position + point * scale, and this solves that for the point. At scale 2
// and position (-500, -100) the window runs from 500/2 = 250 to 980/2 = 490 across and from 180/2
// = 90 to 374/2 = 187 up.
VisibleWindow visibleWindow(const BatleScreen& screen) {
    const float scale = screen.getScale();
    const Point at = screen.getPosition();
    return {-at.x / scale, (80 - at.y) / scale, (480 - at.x) / scale, (320 - 46 - at.y) / scale};
}

TEST_F(BattleLooksTest, ABubbleStaysInsideTheVisiblePartOfTheMapWhereverItsSpeakerStands) {
    auto* screen = begin(kFoe);
    settleFighters();
    testing::deliver(table::chat(3, kBoard, kMe, "Over here"));
    testing::deliver(table::chat(3, kBoard, kFoe, "And here"));
    ChatText* mine = nullptr;
    ChatText* foes = nullptr;
    // The conditional chooses which of the two pointers is assigned. With two speakers, any bubble
    // that is not the player's is taken for the foe's.
    for (const auto& b : screen->chatTextArray()) (b->playerID() == kMe ? mine : foes) = b.get();
    ASSERT_TRUE(mine != nullptr && foes != nullptr && mine->isVisible() && foes->isVisible());
    const Size size = mine->getContentSize();
    // The player stands at x 200, the foe at x 600, on an 800 x 400 map.
    const struct {
        float scale;
        Point position;
        const char* what;
    } views[] = {
        {1.0f, {0, 0}, "the left of the map: the foe is beyond the right edge"},
        {1.0f, {-320, -80}, "the right of the map: the player is beyond the left edge"},
        {2.0f, {-500, -100}, "zoomed in between them: both are outside"},
        {0.75f, {0, 0}, "zoomed out: both are inside"},
    };
    for (const auto& view : views) {
        screen->setScale(view.scale);
        screen->setPosition(view.position);
        const VisibleWindow window = visibleWindow(*screen);
        for (ChatText* bubble : {mine, foes}) {
            // Called directly, with no frame run since the view was set, so the camera has no
            // chance to move the layer away from the window computed above.
            screen->checkChatPos(*bubble);
            const Point at = bubble->getPosition();
            const Point speaker = fighterOf(bubble->playerID())->getPosition();
            const Point anchor{speaker.x - size.width / 3, speaker.y + size.height / 2};
            const std::string what = std::string(view.what) + (bubble == mine ? " (player)" : " (foe)");
            EXPECT_GE(at.x, window.left) << what;
            EXPECT_LE(at.x + size.width, window.right) << what;
            EXPECT_GE(at.y, window.bottom) << what;
            EXPECT_LE(at.y + size.height + ChatText::kPictureLift, window.top) << what << ": its picture under the HUD's top";
            // Inside the window the bubble keeps its place over the speaker.
            if (anchor.x >= window.left && anchor.x <= window.right - size.width) {
                // Checked just where the anchor leaves room for the whole bubble. The position is
                // the bubble's left edge, so its width comes off the right limit; beyond these
                // limits the bubble is moved in and its place differs from the anchor.
                EXPECT_FLOAT_EQ(at.x, anchor.x) << what;
            }
            if (anchor.y >= window.bottom && anchor.y <= window.top - size.height - ChatText::kPictureLift) {
                EXPECT_FLOAT_EQ(at.y, anchor.y) << what;
            }
        }
    }
    // A speaker beyond the left edge: his bubble at the window's left edge exactly.
    screen->setScale(1);
    screen->setPosition({-320, 0});
    screen->checkChatPos(*mine);
    // At scale 1 and position -320 the window starts at map x 320, while the speaker stands at
    // 200, so the bubble has to be held at 320.
    EXPECT_FLOAT_EQ(mine->getPosition().x, 320);
}

TEST_F(BattleLooksTest, OverlappingBubblesArePushedApartTheHigherOneUpByTheLowerOnesHeight) {
    auto* screen = begin(kFoe);
    settleFighters();
    ASSERT_EQ(screen->chatTextArray().size(), 2u);
    ChatText& first = *screen->chatTextArray()[0];
    ChatText& second = *screen->chatTextArray()[1];
    first.show();
    second.show();
    const float height = first.getContentSize().height;
    // The cases below use one height for both bubbles, which is right only while the two are
    // equal.
    ASSERT_FLOAT_EQ(second.getContentSize().height, height);
    const struct {
        // In the case under the HUD, the first bubble should rise from 180 to 180 + height but
        // stops at 274 - height - lift, 274 being 320 less the band of 46. The part it could not
        // rise is taken off the second one's 170, so they still end height + 10 apart, as they
        // would with free room above.
        Point first, second;
        bool secondShown;
        Point firstAfter, secondAfter;
        const char* what;
    } cases[] = {
        {{100, 80}, {100, 80}, true, {100, 80}, {100, 80 + height}, "the same place: the later one moves up"},
        {{100, 80}, {130, 95}, true, {100, 80}, {130, 95 + height}, "the later one higher: it moves up"},
        {{100, 95}, {130, 80}, true, {100, 95 + height}, {130, 80}, "the earlier one higher: it moves up"},
        {{100, 180}, {110, 170}, true, {100, 274 - height - ChatText::kPictureLift}, {110, 170 - (180 + height - (274 - height - ChatText::kPictureLift))},
         "stopped short by the HUD's top band: the higher one up to it, the lower one down the rest"},
        {{100, 100}, {100 + 200, 100}, true, {100, 100}, {300, 100}, "side by side: nothing moves"},
        {{100, 100}, {100, 100}, false, {100, 100}, {100, 100}, "a hidden bubble pushes nothing"},
    };
    // With no zoom and no offset, map points equal screen points, so the top band begins at map y
    // 274 as the expected places assume. Positions are set anew for each case because the check
    // moves the bubbles themselves.
    screen->setScale(1);
    screen->setPosition({0, 0});
    for (const auto& c : cases) {
        first.setPosition(c.first);
        second.setPosition(c.second);
        second.setVisible(c.secondShown);
        screen->checkStackChatText();
        EXPECT_EQ(first.getPosition(), c.firstAfter) << c.what;
        EXPECT_EQ(second.getPosition(), c.secondAfter) << c.what;
    }

    // Two speakers side by side: on every frame their bubbles stand one above the other.
    screen->onTranformationWithUser(kFoe, 205, kGround, 205, kGround + 12);
    // The foe now stands 5 points beside the player, so their bubbles want nearly the same place.
    // Waiting for the queue and then for the landing lets the bubbles be placed over fighters at
    // rest.
    drain();
    settleFighters();
    testing::deliver(table::chat(3, kBoard, kMe, "Mine"));
    testing::deliver(table::chat(3, kBoard, kFoe, "Mine too"));
    frames(2);
    ASSERT_TRUE(first.isVisible() && second.isVisible());
    EXPECT_GE(std::abs(first.getPosition().y - second.getPosition().y), height - 10)
        << "their test rectangles no longer meet";
}

TEST_F(BattleLooksTest, ABonusLabelShowsItsPictureAndSignedAmountFadesForThreeSecondsAndGoes) {
    const struct {
        // Type 0 is a stone label, 1 an experience label. The plus sign and the adding picture
        // need an amount above zero: 0 gets the subtracting picture and no sign, and a negative
        // number brings its own minus.
        int type, amount;
        const char *file, *text;
    } cases[] = {
        {0, 25, "stone_add_ingame.png", "+25"},       {0, -10, "stone_subtract_ingame.png", "-10"},
        {0, 0, "stone_subtract_ingame.png", "0"},      {1, 40, "exp_add_ingame.png", "+40"},
        {1, -3, "exp_subtract_ingame.png", "-3"},
    };
    for (const auto& c : cases) {
        auto label = c.type == 0 ? StoneIngame::initWithStone(c.amount) : StoneIngame::initWithExp(c.amount);
        EXPECT_TRUE(endsWith(textureOf(*label->picture()), c.file)) << c.amount;
        EXPECT_EQ(label->text()->getString(), c.text);
        EXPECT_EQ(label->text()->getPosition(), Point(-35, -8));
    }
    // The HUD shows the own player's stone and experience only, at their places.
    auto* screen = begin(kFoe);
    auto* hud = screen->hud();
    // Collected anew at every call, since labels leave the HUD by themselves. The pointers own
    // nothing and must not be kept across frames.
    const auto labels = [hud] {
        std::vector<StoneIngame*> out;
        for (const auto& child : hud->getChildren())
            if (auto* label = dynamic_cast<StoneIngame*>(child.get())) out.push_back(label);
        return out;
    };
    // Of these three bonuses one makes a label: the first is the foe's, the second is the player's
    // but of type 2, and the third is his and of type 0.
    testing::deliver(fight::bonus(3, kBoard, kFoe, 0, 50));
    testing::deliver(fight::bonus(3, kBoard, kMe, 2, 50));
    testing::deliver(fight::bonus(3, kBoard, kMe, 0, 25));
    drain();
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0]->getPosition(), GameController::getResourcePositionByKey("HUD_SHOW_STONE"));
    testing::deliver(fight::bonus(3, kBoard, kMe, 1, 40));
    drain();
    ASSERT_EQ(labels().size(), 2u);
    EXPECT_EQ(labels()[1]->getPosition(), GameController::getResourcePositionByKey("HUD_SHOW_EXP"));
    // The first label has been fading while the second bonus was played. Both are still there,
    // because draining the queue takes far less than their three seconds.
    EXPECT_LT(labels()[0]->picture()->getOpacity(), 255);
    frames(180);
    EXPECT_TRUE(labels().empty()) << "each gone three seconds after it came, once";
}

// The poison explosion over the battle: the water hit's six frames a tenth of a second each, no
// smoke, the last fading; the node leaves the layer after a second.
TEST_F(BattleLooksTest, ThePoisonExplosionSplashesTheWaterHitsFramesWithoutSmokeAndGoesAfterASecond) {
    auto* screen = begin(kFoe);
    settleFighters();
    auto explosion = PoisonExplosionNode::create();
    const Point at{400, kGround + 40};  // between the two fighters, over the ground
    explosion->setPosition(at);
    screen->addChild(explosion, 5);
    EXPECT_EQ(explosion->smoke(), nullptr);
    EXPECT_EQ(explosion->getChildren().size(), 1u) << "the flash alone";
    // The same mapping from map to screen as the layer's own, giving a point counted from the
    // bottom. The picture's rows count from the top, hence the 320 - y where the region is read.
    const Point shown = screen->getPosition() + at * screen->getScale();  // engine points on the screen
    const auto splash = [](platform::Color4B c) { return c.b > 200 && c.g > 150 && c.r < 170; };
    // Finds the picture on show by comparing it with the six named frames. A picture that is none
    // of them gives 0, which would enter the list below and fail it.
    const auto shownNumber = [&explosion] {
        for (int n = 1; n <= 6; ++n) {
            const std::string name = "WaterHit_0" + std::to_string(n) + ".png";
            if (explosion->flash()->isFrameDisplayed(platform::SpriteFrameCache::spriteFrameByName(name))) return n;
        }
        return 0;
    };
    // Starts with the picture shown before any frame has run and then records changes only, so the
    // list proves the order and that no picture is skipped or comes back, without depending on the
    // exact frame of a change.
    std::vector<int> numbers{shownNumber()};
    for (int frame = 1; frame <= 36; ++frame) {  // 0.6 s
        frames(1);
        if (numbers.back() != shownNumber()) numbers.push_back(shownNumber());
        // A quarter of a second in, the third of the six pictures is up, well before the last one
        // fades, so the splash has its full colour.
        if (frame == 15) {
            const auto picture = capture("poison-explosion.png");
            ASSERT_TRUE(picture);
            EXPECT_TRUE(tavix::testing::regionHas(*picture, int(shown.x) - 20, 320 - int(shown.y) - 20, 40, 40, splash))
                << "the splash where it burst";
        }
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_LT(explosion->flash()->getOpacity(), 255) << "the last frame fades";
    // Once the test drops its own pointer the layer is the node's remaining holder, so an expired
    // watch means both removed and freed. 36 + 20 frames are 0.93 s, when it must still be there;
    // ten more make 1.1 s, when it must be gone.
    std::weak_ptr<platform::Node> watch = explosion;
    explosion = nullptr;
    frames(20);  // 0.93 s
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->getParent(), screen);
    frames(10);
    EXPECT_TRUE(watch.expired()) << "off the layer a second after it burst, and let go";
}

// Puts the battle fixture into the boss channel, where a battle tells its story. The pages live in
// the registry and the dialog reads them from there, so a test can change the story while the
// dialog is open.
class StoryTest : public BattleLooksTest {
protected:
    void SetUp() override {
        BattleLooksTest::SetUp();
        GameController::setRoomID(kBossChannel);
    }
    static void tell(std::vector<std::string> pages) { ObjectRegistry::getInstance().setStoryContentList(std::move(pages)); }
};

TEST_F(StoryTest, TheStoryPagesWithNextUntilItsLastPageWhoseOkClosesIt) {
    const struct {
        // One touch fewer than there are pages, since the last page carries OK in place of Next.
        // An empty story needs none and has to offer OK at once, or the dialog could not be
        // closed.
        std::vector<std::string> pages;
        int nexts;
    } stories[] = {{{"One page only."}, 0}, {{"A gate.", "A dragon.", "Go!"}, 2}, {{}, 0}};
    for (const auto& story : stories) {
        tell(story.pages);
        // This pointer keeps the dialog alive beyond its closing, so that its hidden state can
        // still be read afterwards.
        auto made = std::make_shared<ChangeGateBossDialog>();
        auto& dialog = *made;
        dialog.addToOpenGLView();
        if (!story.pages.empty()) {
            EXPECT_EQ(dialog.lblTitle()->text(), "Desert Ruins") << "the battle's map";
        }
        // Every page but the last is checked before the touch that leaves it. A button that has
        // not been made yet counts as hidden, hence the null tests beside isHidden.
        for (int n = 0; n < story.nexts; ++n) {
            ASSERT_NE(dialog.skipButton(), nullptr);
            EXPECT_FALSE(dialog.skipButton()->isHidden());
            EXPECT_TRUE(dialog.doneButton() == nullptr || dialog.doneButton()->isHidden());
            EXPECT_EQ(dialog.mainText()->text(), story.pages[std::size_t(n)]);
            dialog.skipButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
        }
        ASSERT_NE(dialog.doneButton(), nullptr) << story.pages.size() << " pages: OK always closes";
        EXPECT_FALSE(dialog.doneButton()->isHidden());
        EXPECT_TRUE(dialog.skipButton() == nullptr || dialog.skipButton()->isHidden());
        if (!story.pages.empty()) {
            EXPECT_EQ(dialog.mainText()->text(), story.pages.back());
        }
        dialog.closeDialogByTouch();
        // Waiting before the check matters: a close that takes some time would otherwise not have
        // shown yet, and the test would pass wrongly.
        settle();
        EXPECT_FALSE(dialog.isHidden()) << "a touch outside does not close it";
        dialog.doneButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
        settle();
        EXPECT_TRUE(dialog.isHidden());
    }
}

TEST_F(StoryTest, ShowingAgainStartsOverAndTheWarningPulsesOnceWithOneToast) {
    tell({"A gate.", "A dragon.", "Go!"});
    auto made = std::make_shared<ChangeGateBossDialog>();
    auto& dialog = *made;
    dialog.showWarning(false);
    EXPECT_EQ(dialog.warningView(), nullptr) << "no before a yes creates nothing";
    dialog.addToOpenGLView();
    // Leaves page 0, so that both the shrinking story and the start from the first page further
    // down have a page number to correct.
    dialog.nextPageTouched();
    dialog.showWarning(true);
    auto* warning = dialog.warningView();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->isHidden());
    // The second yes reuses the picture but raises its toast again, which is why two calls leave
    // two toasts in the list.
    dialog.showWarning(true);
    EXPECT_EQ(dialog.warningView(), warning) << "one picture";
    EXPECT_EQ(notices_->toasts, (Lines{"The battle has begun!/4", "The battle has begun!/4"}));
    // The story shrinks while open: the next touch stays on its last page.
    tell({"Only this."});
    // The dialog stood on page 1 and the story now has a single page, so stepping on would read
    // past the end. It has to stay on page 0, the new last one, with OK showing.
    dialog.nextPageTouched();
    EXPECT_EQ(dialog.mainText()->text(), "Only this.");
    EXPECT_FALSE(dialog.doneButton()->isHidden());
    // Shown again: page 0, warning hidden.
    tell({"A gate.", "A dragon.", "Go!"});
    // Closed and opened again as the same object: the warning pointer from before still names its
    // view, which has to be hidden now instead of being left over from the first showing.
    dialog.doneTouched();
    dialog.addToOpenGLView();
    EXPECT_EQ(dialog.pageNumber(), 0);
    EXPECT_EQ(dialog.mainText()->text(), "A gate.");
    EXPECT_TRUE(warning->isHidden());
    EXPECT_FALSE(dialog.skipButton()->isHidden());
}

TEST_F(StoryTest, TheBossChannelsBattleShowsItsStoryWithTheGameInfoAndTheWarningOnceLoaded) {
    tell({"A gate.", "Go!"});
    // Started without the loading message, unlike begin, because the dialog has to be seen first
    // without its warning and then with it once that message has been played.
    auto* screen = startDuel();
    drain();
    auto* dialog = screen->changeGateDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->superview(), nullptr);
    EXPECT_TRUE(dialog->warningView() == nullptr || dialog->warningView()->isHidden());
    testing::deliver(fight::doneLoading());
    drain();
    ASSERT_NE(dialog->warningView(), nullptr);
    EXPECT_FALSE(dialog->warningView()->isHidden());
    // The story message during a battle shows the busy overlay until the game info comes.
    testing::deliver(fight::story({"Stage two."}));
    drain();
    EXPECT_TRUE(overlay_->shown);

    // The game channel shows none.
    GameController::setRoomID(kGameChannel);
    seat(kMe, 0, "alice");
    EXPECT_EQ(begin(kFoe)->changeGateDialog(), nullptr);
}

}  // namespace
}  // namespace tavix::battle::test
