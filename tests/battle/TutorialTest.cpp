// The offline tutorial: its opening, the three lessons with their thresholds, the retry and the
// fall, the local shot with its hit test, the report once and the closing text (the server's,
// or its own when no server answers), and that it sends no walk.

#include "battle/TurnFixture.h"

#include "battle/ChatText.h"
#include "battle/TutorialDialog.h"
#include "battle/TutorialScreen.h"
#include "net/GlobalMessageHandler.h"
#include "physics/units/UnitBullet.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tavix::battle::test {
namespace {

namespace fs = std::filesystem;
using platform::Point;
using Kind = ScreenScenes::Kind;

class TutorialTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        UIController::myInfo()->userProfile().setGender(1);
        GameController::setDoTutorial(true);
    }

    static TutorialScreen* tutorial() { return dynamic_cast<TutorialScreen*>(GameController::getScreen()); }
    static TutorialScreen* open() {
        GameController::openScreen(Kind::TutorialScreen);
        frames(1);
        return tutorial();
    }
    static std::string bubble(TutorialScreen& screen) { return screen.hud()->tutorialBubble()->text()->getString(); }
    static void press(platform::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->isHidden());
        tap(button->superview()->convertPoint(button->frame().origin + Point(5, 5), nullptr));
    }
    // A lesson's text and hint come once the turn's banner has passed.
    static constexpr int kBannerFrames = int(HUDLayer::kBannerSeconds * 60) + 1;
    // Accepted, and the walking lesson begun (12 s after OK, and the banner's pass).
    TutorialScreen* walkingLesson() {
        auto* screen = open();
        press(screen->tutorialDialog()->okAskButton());
        frames(12 * 60 + 1 + kBannerFrames);
        return screen;
    }
    // The own character walked past the red light.
    TutorialScreen* pastTheLight() {
        auto* screen = walkingLesson();
        auto* hud = screen->hud();
        down(1, middleOf(*hud->btnRight()));
        for (int i = 0; i < 200 && screen->missionType() == TutorialScreen::kWalking; ++i) frames(1);
        up(1, middleOf(*hud->btnRight()));
        return screen;
    }
    // And the aiming lesson begun 8 s later.
    TutorialScreen* aimingLesson() {
        auto* screen = pastTheLight();
        frames(8 * 60 + 1 + kBannerFrames);
        return screen;
    }
    TutorialScreen* shootingLesson() {
        auto* screen = aimingLesson();
        aimAt(*screen, 45);
        frames(2);
        frames(8 * 60 + 1 + kBannerFrames);
        return screen;
    }
    // The needle moved until the firing angle (the needle less the ground's tilt) is `degrees`.
    static void aimAt(TutorialScreen& screen, int degrees) {
        auto* dial = screen.angleLayer();
        const int needle = degrees + dial->deltaAngle();
        while (dial->nowAngle() != needle || dial->newAngle() != needle) dial->moveAngle(dial->nowAngle(), needle, true);
        ASSERT_EQ(dial->getDegree(), degrees);
    }
    // The power, at the dial's angle, whose shot ends nearest the target's body centre.
    static float powerOnTarget(TutorialScreen& screen) {
        const double angle = screen.angleLayer()->getDegree() * M_PI / 180;
        const Vector2& from = screen.myCharacter()->player().mPosition();
        const Vector2& target = screen.target()->player().mPosition();
        float best = 0, nearest = 1e9f;
        for (float power = 0.2f; power <= 1.375f; power += 0.002f) {
            const float speed = power * TutorialScreen::kSpeedFactor;
            const auto flight = screen.fire(float(std::cos(angle)) * speed, float(std::sin(angle)) * speed,
                                            from.x() + 14 * float(std::cos(angle)), from.y() + 14 * float(std::sin(angle)));
            if (!flight) continue;
            const float distance = std::hypot(flight->x - target.x(), flight->y - target.y());
            if (distance < nearest) nearest = distance, best = power;
        }
        return best;
    }
    static void shootAtTarget(TutorialScreen& screen) {
        screen.hud()->setFirePower(powerOnTarget(screen));
        screen.doFire();
        for (int i = 0; i < 600 && !screen.bullets().empty(); ++i) frames(1);
    }
    static bool sentAnyWalk(const Lines& lines) {
        for (const auto& line : lines)
            if (line.rfind("move", 0) == 0 || line.rfind("in room 22", 0) == 0) return true;
        return false;
    }
};

TEST_F(TutorialTest, ItOpensFromTheMenuWithItsGreetingAndAsksBeforeAnythingMoves) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isBuilt());
    EXPECT_EQ(bubble(*screen), "Hello new wizard!");
    ASSERT_NE(screen->tutorialDialog(), nullptr);
    EXPECT_TRUE(screen->tutorialDialog()->isShow());
    EXPECT_FALSE(screen->hud()->tutorialBubble()->isVisible()) << "the bubble waits under the question, wholly hidden";
    EXPECT_EQ(screen->tutorialDialog()->mainText()->text(), GameResources::textOf("ASK_GOTO_TUTORIAL"));
    EXPECT_FALSE(screen->isRunning());
    // The HUD of the tutorial: no chat, back, timer or spells; the dial is the larger one.
    auto* hud = screen->hud();
    EXPECT_FALSE(hud->menu()->isVisible());
    EXPECT_FALSE(hud->time()->isVisible());
    EXPECT_FALSE(hud->spellsSprite()->isVisible());
    EXPECT_FALSE(hud->reportsWalks());
    // A touch outside the dialog leaves it open.
    tap({20, 20});
    EXPECT_TRUE(screen->tutorialDialog()->isShow());
}

TEST_F(TutorialTest, TheLessonsTextsFollowTheLanguage) {
    const struct {
        const char* language;
        int pair;
        const char* text;
    } cases[] = {
        {"EnglistTexts.plist", 0, "Hello new wizard!"},
        {"VNTexts.plist", 0, "Chào tân pháp sư!"},
        {"EnglistTexts.plist", 5, "No no no, try it again!"},
        {"VNTexts.plist", 8, "Đúng rồi, bạn làm tốt lắm."},
        {"EnglistTexts.plist", 10, "Now, try to shoot the guy on the right!"},
    };
    for (const auto& c : cases) {
        GameController::setLanguage(c.language);
        EXPECT_EQ(TutorialScreen::missionText(c.pair), c.text) << c.language << " " << c.pair;
    }
    GameController::setLanguage("EnglistTexts.plist");
}

// Written as a sentence is: a comma is followed by a space, in every lesson's text.
TEST_F(TutorialTest, EveryLessonsTextLeavesASpaceAfterItsCommas) {
    for (const char* language : {"EnglistTexts.plist", "VNTexts.plist"}) {
        GameController::setLanguage(language);
        for (int pair = 0; pair <= 10; ++pair) {
            const std::string text = TutorialScreen::missionText(pair);
            ASSERT_FALSE(text.empty()) << language << " " << pair;
            for (auto comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma + 1))
                EXPECT_TRUE(comma + 1 == text.size() || text[comma + 1] == ' ') << language << ": " << text;
        }
    }
    GameController::setLanguage("EnglistTexts.plist");
}

TEST_F(TutorialTest, CancelReportsASkipAndLeavesForTheRoomListKeepingTheFlag) {
    auto* screen = open();
    turnRequests();
    press(screen->tutorialDialog()->cancelAskButton());
    EXPECT_EQ(turnRequests(), (Lines{"tutorial 0"}));
    EXPECT_TRUE(overlay_->shown);
    frames(2);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::RoomScreen}));
    EXPECT_EQ(GameController::getRoomID(), kGameChannel);
    EXPECT_TRUE(GameController::getDoTutorial());
}

TEST_F(TutorialTest, AtItsEndTheHudTakesItsPicturesAndTheFightersBarsOutOfTheTextureCache) {
    auto* screen = open();
    std::weak_ptr<platform::Node> hud = screen->hud()->shared_from_this();
    std::vector<std::string> names = {"trai-phai.png", "trai-phai_click.png", "nut-ban.png", "nut-ban_click.png",
                                      "gio_ingame.png", "khung_thoi_gian.png", "khung_big.png", "khung_luc.png",
                                      "icon-_bua_ki_nang.png", "vach_luc.png", "khung_mana.png"};
    for (const char* key : {"BATTLE_HEAL_FRAME"}) {
        const auto name = GameResources::getImageNameOf(key);
        ASSERT_TRUE(name) << key;
        names.push_back(*name);
    }
    for (const auto& name : names) ASSERT_NE(platform::TextureCache::textureForKey(name), nullptr) << name << " in use";
    const auto unrelated = platform::TextureCache::addImage("lvUp_khung_vat_pham.png");

    press(screen->tutorialDialog()->cancelAskButton());
    frames(2);
    ASSERT_EQ(opened_, (std::vector<Kind>{Kind::RoomScreen}));
    for (int i = 0; i < 600 && !hud.expired(); ++i) frames(1);
    ASSERT_TRUE(hud.expired()) << "the HUD went with its scene";
    for (const auto& name : names) EXPECT_FALSE(platform::TextureCache::textureForKey(name)) << name;
    EXPECT_EQ(platform::TextureCache::textureForKey("lvUp_khung_vat_pham.png"), unrelated) << "only the HUD's own go";
}

TEST_F(TutorialTest, WalkingPastTheRedLightEndsTheFirstLessonAndNoWalkIsReported) {
    auto* screen = open();
    press(screen->tutorialDialog()->okAskButton());
    frames(12 * 60 - 5);
    EXPECT_EQ(screen->nowMission(), 4) << "the third text has not come yet";
    frames(6);
    EXPECT_EQ(screen->nowMission(), 6);
    // The turn comes first, with its banner over the middle of the screen; the lesson asks
    // once the banner has gone, its bubble hidden meanwhile.
    auto* hud = screen->hud();
    EXPECT_FALSE(hud->tutorialBubble()->isVisible()) << "no text while the banner passes";
    EXPECT_EQ(screen->hand(), nullptr);
    EXPECT_EQ(screen->redLight(), nullptr);
    frames(30);
    EXPECT_FLOAT_EQ(hud->myTurn()->getPosition().x, 240) << "the banner rests in the middle";
    EXPECT_EQ(screen->hand(), nullptr);
    EXPECT_FALSE(hud->tutorialBubble()->isVisible());
    frames(kBannerFrames);
    EXPECT_TRUE(hud->tutorialBubble()->isVisible()) << "back with the lesson's text";
    EXPECT_EQ(bubble(*screen), "Now, try to reach the red light on screen!");
    const auto& lesson = *hud->tutorialBubble();
    EXPECT_GE(lesson.getPosition().x, 4) << "its rim on the screen";
    EXPECT_LE(lesson.getPosition().x + lesson.getContentSize().width, 476);
    EXPECT_TRUE(hud->btnRight()->isVisible());
    EXPECT_FALSE(hud->btnFire()->isVisible()) << "no firing while walking is learnt";
    EXPECT_NE(screen->hand(), nullptr);
    EXPECT_NE(screen->redLight(), nullptr);
    EXPECT_EQ(screen->angleLayer()->touchRect().size, (platform::Size{100, 100}));
    // Step by step to the light: the lesson ends in the frame the body centre passes 340, not before.
    auto* me = screen->myCharacter();
    turnRequests();
    down(1, middleOf(*hud->btnRight()));
    for (int i = 0; i < 100 && screen->missionType() == TutorialScreen::kWalking; ++i) {
        ASSERT_LE(me->player().mPosition().x(), TutorialScreen::kWalkGoal) << "past the light and still walking";
        frames(1);
    }
    EXPECT_GT(me->player().mPosition().x(), TutorialScreen::kWalkGoal);
    up(1, middleOf(*hud->btnRight()));
    frames(2);
    EXPECT_EQ(screen->missionType(), TutorialScreen::kAiming);
    EXPECT_EQ(bubble(*screen), "Good job!");
    EXPECT_EQ(screen->redLight(), nullptr);
    EXPECT_FALSE(hud->isShown());
    EXPECT_FALSE(sentAnyWalk(turnRequests())) << "the tutorial walks on this machine only";
}

TEST_F(TutorialTest, StrengthUsedUpGivesAFreshTurnWithTheRetryText) {
    auto* screen = walkingLesson();
    screen->myCharacter()->player().setStrength(0);
    frames(1);
    EXPECT_EQ(screen->myCharacter()->player().strength(), TutorialScreen::kStrength - 1);
    EXPECT_EQ(bubble(*screen), "No no no, try it again!");
    EXPECT_EQ(screen->missionType(), TutorialScreen::kWalking);
}

TEST_F(TutorialTest, TheAimingLessonWantsThirtySixDegrees) {
    // Its intro's last text asks already to touch the character: while the turn's banner passes
    // over him, no text asks; the lesson's comes once the banner has gone.
    auto* screen = pastTheLight();
    frames(4 * 60 + 1);
    EXPECT_EQ(bubble(*screen), TutorialScreen::missionText(6));
    EXPECT_TRUE(screen->hud()->tutorialBubble()->isVisible());
    frames(4 * 60 + 30);
    EXPECT_FLOAT_EQ(screen->hud()->myTurn()->getPosition().x, 240) << "the banner rests over the character";
    EXPECT_FALSE(screen->hud()->tutorialBubble()->isVisible()) << "no text asks to touch him meanwhile";
    frames(kBannerFrames);
    EXPECT_TRUE(screen->hud()->tutorialBubble()->isVisible());
    EXPECT_EQ(bubble(*screen), TutorialScreen::missionText(7));
    EXPECT_EQ(screen->nowMission(), 14);
    EXPECT_TRUE(screen->allowMoveDegree());
    EXPECT_FALSE(screen->hud()->isShown()) << "no walking, no firing";
    aimAt(*screen, 35);
    frames(2);
    EXPECT_EQ(screen->missionType(), TutorialScreen::kAiming);
    aimAt(*screen, 36);
    frames(2);
    EXPECT_EQ(screen->missionType(), TutorialScreen::kShooting);
    EXPECT_EQ(bubble(*screen), "Yes, that's it");
}

// The desktop's keys on the tutorial's dialog: Escape is the question's Cancel and a notice's
// OK, Return a notice's OK and no answer of the question.
TEST_F(TutorialTest, TheKeysAnswerItsDialogAsItsButtonsWould) {
    const auto key = [](int code) { platform::Director::instance().keyDown(code); };
    auto* screen = open();
    turnRequests();
    key(platform::KeyReturn);
    frames(1);
    EXPECT_TRUE(screen->tutorialDialog()->isShow()) << "Return picks no answer of the question";
    EXPECT_TRUE(turnRequests().empty());
    key(platform::KeyEscape);
    EXPECT_EQ(turnRequests(), (Lines{"tutorial 0"}));
    frames(2);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::RoomScreen}));
}

TEST_F(TutorialTest, TheKeysCloseItsNoticesAsTheirOkWould) {
    const auto key = [](int code) { platform::Director::instance().keyDown(code); };
    // The fall's notice: Escape presses its OK, and the lessons start afresh.
    auto* screen = walkingLesson();
    screen->myCharacter()->resetPlayerPosition(Vector2(300, -50), Vector2(300, -38));
    frames(3);
    ASSERT_EQ(screen->tutorialDialog()->mainText()->text(), GameResources::textOf("ERROR_TUTORIAL"));
    key(platform::KeyEscape);
    frames(1);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_NE(tutorial(), screen);
}

TEST_F(TutorialTest, ReturnPressesTheClosingTextsOk) {
    auto* screen = shootingLesson();
    GlobalMessageHandler::getInstance().onDisconnected();
    frames(1);
    shootAtTarget(*screen);
    frames(2);
    ASSERT_TRUE(screen->tutorialDialog()->isShow());
    ASSERT_EQ(screen->tutorialDialog()->mainText()->text(), GameResources::textOf("TUTORIAL_DONE"));
    // Its OK tells of the lost connection.
    platform::Director::instance().keyDown(platform::KeyReturn);
    ASSERT_EQ(notices_->alerts.size(), 1u);
    EXPECT_EQ(notices_->alerts[0].message, GameResources::textOf("DISCONNECT_MESSAGE"));
}

TEST_F(TutorialTest, AHitReportsTheLessonsOnceAndTheServersClosingTextLeadsToTheRoomList) {
    auto* screen = shootingLesson();
    ASSERT_EQ(screen->nowMission(), 20);
    ASSERT_NE(screen->target(), nullptr);
    EXPECT_EQ(screen->target()->playerNameStroke()->getString(), "Vey");
    EXPECT_TRUE(screen->hud()->btnFire()->isVisible());
    turnRequests();
    shootAtTarget(*screen);
    frames(2);
    EXPECT_TRUE(screen->doneTutorial());
    EXPECT_EQ(screen->missionType(), TutorialScreen::kFinished);
    EXPECT_EQ(bubble(*screen), "Good job!");
    EXPECT_EQ(turnRequests(), (Lines{"tutorial 1"}));
    // Another hit changes nothing.
    shootAtTarget(*screen);
    frames(2);
    EXPECT_TRUE(turnRequests().empty());

    testing::deliver(testing::Msg(99).byte(2).utf("Bravo, wizard!\nThe arena awaits."));
    EXPECT_EQ(screen->tutorialDialog()->mainText()->text(), "Bravo, wizard!\nThe arena awaits.");
    frames(6 * 60);
    EXPECT_EQ(screen->tutorialDialog()->mainText()->text(), "Bravo, wizard!\nThe arena awaits.") << "no own text over it";
    press(screen->tutorialDialog()->okResultButton());
    EXPECT_FALSE(GameController::getDoTutorial());
    frames(2);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::RoomScreen}));
}

TEST_F(TutorialTest, WithoutAServerTheLessonsGoOnAndEndWithTheTutorialsOwnText) {
    auto* screen = shootingLesson();
    turnRequests();
    // The connection is lost: no notice yet, the lessons go on.
    GlobalMessageHandler::getInstance().onDisconnected();
    frames(1);
    EXPECT_EQ(tutorial(), screen);
    EXPECT_TRUE(notices_->alerts.empty());
    shootAtTarget(*screen);
    frames(2);
    EXPECT_TRUE(turnRequests().empty()) << "no server to tell";
    ASSERT_TRUE(screen->tutorialDialog()->isShow());
    EXPECT_EQ(screen->tutorialDialog()->mainText()->text(), GameResources::textOf("TUTORIAL_DONE"));
    // Its OK tells of the lost connection, which leads to the login.
    press(screen->tutorialDialog()->okResultButton());
    ASSERT_EQ(notices_->alerts.size(), 1u);
    EXPECT_EQ(notices_->alerts[0].message, GameResources::textOf("DISCONNECT_MESSAGE"));
}

TEST_F(TutorialTest, AServerThatNeverAnswersTheReportGetsTheTutorialsOwnTextAfterAWhile) {
    auto* screen = shootingLesson();
    shootAtTarget(*screen);
    frames(2);
    EXPECT_FALSE(screen->tutorialDialog()->isShow());
    frames(int(TutorialScreen::kClosingSeconds * 60) + 2);
    ASSERT_TRUE(screen->tutorialDialog()->isShow());
    EXPECT_EQ(screen->tutorialDialog()->mainText()->text(), GameResources::textOf("TUTORIAL_DONE"));
}

// A hit is a crater that reaches the target's body centre: the bundle's explosion mask is 101
// points wide, so within 50 points of it.
TEST_F(TutorialTest, AShotHitsWhenItsCraterReachesTheTargetsCentre) {
    auto* screen = shootingLesson();
    EXPECT_EQ(screen->hitReach(), 50);
    const Vector2& centre = screen->target()->player().mPosition();
    const struct {
        float dx, dy;
        bool hit;
    } cases[] = {{50, 0, true}, {0, -50, true}, {51, 0, false}, {36, 36, false}, {-35, 35, true}, {60, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(screen->hits({centre.x() + c.dx, centre.y() + c.dy}, *screen->target()), c.hit) << c.dx << "," << c.dy;
}

// A real shot that lands 60 points beyond the target: no hit, the lesson goes on, and the
// target keeps the ground under him.
TEST_F(TutorialTest, AShotSixtyPointsBeyondTheTargetHitsNothingAndLeavesItsGround) {
    auto* screen = shootingLesson();
    // The target lands on the ground first.
    float lastY = -1;
    for (int i = 0; i < 1200 && screen->target()->player().mFootPosition().y() != lastY; i += 10) {
        lastY = screen->target()->player().mFootPosition().y();
        frames(10);
    }
    const Vector2& from = screen->myCharacter()->player().mPosition();
    const Vector2 target = screen->target()->player().mPosition(), foot = screen->target()->player().mFootPosition();
    ASSERT_LT(foot.y(), 250) << "on the ground";
    // An angle and a power whose flight passes over the target and lands 60 points past him.
    int degrees = 0;
    float power = 0;
    for (int d = 45; d <= 80 && power == 0; d += 5) {
        const float c = float(std::cos(d * M_PI / 180)), s = float(std::sin(d * M_PI / 180));
        for (float p = 0.2f; p <= 1.375f && power == 0; p += 0.0005f) {
            const float speed = p * TutorialScreen::kSpeedFactor;
            const auto flight = screen->fire(c * speed, s * speed, from.x() + 14 * c, from.y() + 14 * s);
            if (!flight) continue;
            if (flight->x < target.x()) continue;
            const float distance = std::hypot(flight->x - target.x(), flight->y - target.y());
            if (distance > 59.5f && distance < 60.5f) degrees = d, power = p;
        }
    }
    ASSERT_GT(power, 0) << "no shot lands 60 points beyond the target";
    aimAt(*screen, degrees);
    screen->hud()->setFirePower(power);
    screen->doFire();
    ASSERT_EQ(screen->bullets().size(), 1u);
    const Vector2 landed = screen->bullets().front()->exPos();
    for (int i = 0; i < 600 && !screen->bullets().empty(); ++i) frames(1);
    frames(60);
    EXPECT_NEAR(std::hypot(landed.x() - target.x(), landed.y() - target.y()), 60, 0.5);
    const auto down = screen->fire(0, -50, landed.x(), landed.y() + 2);  // dropped where it landed
    ASSERT_TRUE(down);
    EXPECT_LT(down->y, landed.y() - 40) << "its crater took the ground there";
    EXPECT_EQ(screen->missionType(), TutorialScreen::kShooting) << "no hit: the lesson goes on";
    EXPECT_FALSE(screen->tutorialDialog()->isShow());
    EXPECT_EQ(screen->target()->player().mFootPosition().x(), foot.x());
    EXPECT_EQ(screen->target()->player().mFootPosition().y(), foot.y()) << "the target did not fall";
    // A shot onto the target then ends the lesson.
    aimAt(*screen, 45);
    shootAtTarget(*screen);
    frames(2);
    EXPECT_EQ(screen->missionType(), TutorialScreen::kFinished);
}

TEST_F(TutorialTest, TheShotStartsBesideTheShooterAndOneThatLeavesTheMapHitsNothing) {
    auto* screen = shootingLesson();
    aimAt(*screen, 45);
    screen->hud()->setFirePower(HUDLayer::kPowerFactor);
    screen->doFire();
    ASSERT_EQ(screen->bullets().size(), 1u);
    const auto& bullet = *screen->bullets().front();
    const Vector2& centre = screen->myCharacter()->player().mPosition();
    EXPECT_NEAR(std::hypot(bullet.shotX() - centre.x(), bullet.shotY() - centre.y()), 14, 0.01);
    EXPECT_NEAR(bullet.shotX() - centre.x(), bullet.shotY() - centre.y(), 0.01) << "along 45 degrees";
    EXPECT_EQ(bullet.delayTime(), TutorialScreen::kLaunchDelay);
    // Off the map's left edge, over no ground: no end at all.
    EXPECT_FALSE(screen->fire(-100, 0, 10, 700));
    // Straight down onto the ground: an end.
    const auto down = screen->fire(0, -50, centre.x() + 30, centre.y());
    ASSERT_TRUE(down);
    EXPECT_GT(down->duration, 0);
}

TEST_F(TutorialTest, WithoutItsMapTheTutorialDoesNotStartAndTheTownComesBack) {
    // A bundle whose tutorial map is missing: the terrain cannot be read.
    const auto bundle = fs::temp_directory_path() / ("tavix-no-tutorial-" + std::to_string(::getpid()));
    fs::create_directories(bundle);
    for (const auto& entry : fs::directory_iterator(platform::Paths::bundle()))
        if (entry.path().filename() != "tutorial") fs::create_symlink(entry.path(), bundle / entry.path().filename());
    platform::Paths::setBundle(bundle);
    GameController::openScreen(Kind::TutorialScreen);
    auto* screen = tutorial();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isBuilt());
    EXPECT_EQ(screen->tutorialDialog(), nullptr) << "no lesson is offered";
    EXPECT_EQ(notices_->toasts, (std::vector<std::string>{GameResources::textOf("BATTLE_MAP_REFUSED") + "/2"}));
    frames(2);
    EXPECT_EQ(opened_, (std::vector<Kind>{Kind::MainScreen}));
    platform::Paths::reset();
    fs::remove_all(bundle);
}

TEST_F(TutorialTest, ACharacterBelowTheMapShowsTheFallOnceAndItsOkStartsAfresh) {
    auto* screen = walkingLesson();
    auto* me = screen->myCharacter();
    me->resetPlayerPosition(Vector2(300, -50), Vector2(300, -38));
    frames(3);
    auto* dialog = screen->tutorialDialog();
    ASSERT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->mainText()->text(), GameResources::textOf("ERROR_TUTORIAL"));
    EXPECT_TRUE(dialog->okAskButton()->isHidden()) << "only the fall's OK";
    EXPECT_FALSE(screen->hud()->tutorialBubble()->isVisible()) << "the bubble wholly hidden under the dialog";
    press(dialog->okDieButton());
    frames(1);
    auto* again = tutorial();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, screen);
    EXPECT_TRUE(again->tutorialDialog()->isShow());
    EXPECT_EQ(again->tutorialDialog()->mainText()->text(), GameResources::textOf("ASK_GOTO_TUTORIAL"));
}

// Every lesson's text stands inside its bubble, in either language (the layout check of each
// picture), with paper between its letters and the bubble's rim on each row of the text, at
// either end of its lines, also where the rounded corners come in beside the first line.
TEST_F(TutorialTest, EveryLessonTextStandsInsideItsBubbleClearOfItsRim) {
    constexpr int kPaper = 4;  // pixels at the least
    const auto letter = [](platform::Color4B c) { return c.r < 110 && std::abs(c.r - c.b) < 25 && std::abs(c.g - c.b) < 25; };
    const auto rim = [](platform::Color4B c) { return c.r - c.b > 40 && c.r < 170 && c.g < 130; };  // its brown line
    auto* screen = open();
    press(screen->tutorialDialog()->okAskButton());
    for (int pair = 0; !TutorialScreen::missionText(pair).empty(); ++pair) {
        const std::string text = TutorialScreen::missionText(pair);
        screen->hud()->showChatTutorialWithContent(text);
        const auto shot = capture("tutorial-lesson-" + std::to_string(pair) + ".png");
        ASSERT_TRUE(shot) << text;
        int narrowest = kPaper, row = -1;
        for (int y = 20; y < 92; ++y) {  // the text's rows, below the bubble's top rim
            // The paper of the row: from the bubble's left rim to its right rim.
            int from = 0, to = 479;
            while (from < 480 && !rim(shot->pixelAt(from, y))) ++from;
            while (from < 480 && rim(shot->pixelAt(from, y))) ++from;
            while (to >= 0 && !rim(shot->pixelAt(to, y))) --to;
            while (to >= 0 && rim(shot->pixelAt(to, y))) --to;
            int first = -1, last = -1;
            for (int x = from; x <= to; ++x)
                if (letter(shot->pixelAt(x, y))) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first < 0) continue;
            if (const int paper = std::min(first - from, to - last); paper < narrowest) {
                narrowest = paper;
                row = y;
            }
        }
        EXPECT_EQ(row, -1) << text << ": " << narrowest << " pixels of paper on row " << row;
    }
}

}  // namespace
}  // namespace tavix::battle::test
