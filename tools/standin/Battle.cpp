// The stand-in's battles: see Battle.h. One battle per table that plays, on the world's clock;
// requests and ticks come one at a time (World), so the battles need no lock.

#include "standin/Battle.h"

#include "physics/Blast.h"
#include "physics/CollisionMapFile.h"
#include "physics/GamePlayer.h"
#include "physics/Orbit.h"
#include "physics/SkarnelPhysicSystem.h"
#include "physics/Wind.h"
#include "standin/WaitingRoom.h"
#include "support/BattleMessages.h"
#include "support/HudButtons.h"
#include "support/TableMessages.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

namespace fight = testing::fight;
using Clock = World::Clock;
using lobby::Table;
using namespace std::chrono_literals;

using lobby::kInRoom;
constexpr std::int32_t kHp = 1000, kBossHp = 1600, kStrength = 100;
constexpr float kRadius = 12, kFootLength = 12;
constexpr std::int32_t kBossType = 3;             // a boss of its own sprite set
constexpr std::int32_t kFirstBossId = 9800;       // plus the table's number
constexpr int kMostTurns = 40;                    // then the side with more hit points wins
constexpr float kUnsteadyMiss = 60;               // how much further off an unsteady hand may send a shot
constexpr std::int32_t kBlastDamage = 300, kBlastGraze = 80;  // at the centre, at the edge
constexpr auto kThinking = 1500ms;                // a computer's pause before he walks
constexpr float kReadySeconds = 1.2f;             // the replay's ready pose, queue and charge before a flight
constexpr float kAfterFlightSeconds = 1.0f;       // the explosion and a breath after it
constexpr float kNoHitFlightSeconds = 3.0f;       // a shot that leaves the map, as the replay takes it
constexpr float kWalkFrame = 1.0f / 60;

// In the language being spoken.
std::vector<std::string> bossStory() {
    return {words("The gate of the old keep stands open again.", "Cổng của tòa thành cổ lại mở ra."),
            words("Its keeper has woken, and she does not welcome visitors.",
                  "Người giữ thành đã thức giấc, và bà ta không chào đón khách lạ."),
            words("Stay together, mind the wind, and bring her down!", "Hãy đi cùng nhau, để ý hướng gió và hạ gục bà ta!")};
}

struct Fighter {
    std::int32_t id = 0;
    std::int8_t team = 0;
    bool computer = false;
    bool boss = false;
    std::int32_t hp = kHp;
    std::int32_t strength = kStrength;
    std::int32_t element = 101;
    std::unique_ptr<GamePlayer> body;
    std::map<std::int32_t, std::int32_t> cooling;  // spell id, own turns still to wait
    bool alive() const { return hp > 0; }
};

enum class Phase { Loading, Turn, Walked, Replay };

struct Fight {
    std::int32_t channel = 0, number = 0;
    float width = 0, height = 0;
    SkarnelPhysicSystem world;
    std::vector<Fighter> fighters;
    std::vector<std::size_t> order;  // the shooters' round: the two sides in turn
    std::size_t turn = 0;            // into `order`
    int turns = 0;
    float blastReach = kRadius;  // points from the explosion to a fighter's centre (physics/Blast.h)
    std::int8_t windForce = 0;
    std::int32_t windAngle = 0;
    std::set<std::int32_t> loaded;
    Phase phase = Phase::Loading;
    std::optional<Clock::time_point> since;  // when the phase began (set by the next tick)
    std::optional<Clock::time_point> due;    // when its next step is
    std::mt19937 random;

    Fighter& shooter() { return fighters[order[turn]]; }
};

std::map<std::pair<std::int32_t, std::int32_t>, Fight>& fights() {
    static std::map<std::pair<std::int32_t, std::int32_t>, Fight> all;
    return all;
}

Clock::time_point& lastTick() {
    static Clock::time_point now{};
    return now;
}

Fight* fightOf(const Session& session) {
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    if (!at) return nullptr;
    const auto found = fights().find({channel, at->number});
    return found == fights().end() ? nullptr : &found->second;
}

void tellTable(const Fight& fight, const Message& message, int except = 0) {
    if (const Table* at = lobby::findTable(fight.channel, fight.number)) lobby::tell(fight.channel, *at, message, except);
}

// ---- the ground

// The height a foot at (x, y) comes to rest on when it falls; below 0 when nothing is under it.
float landing(SkarnelPhysicSystem& world, float x, float y) {
    OrbitPlayer fall(true);
    fall.setupOrbit(world, Vector2(x, y), Vector2(), 0);
    return std::min(fall.y1, y);
}

void standAt(SkarnelPhysicSystem& world, Fighter& f, float x, float y) {
    f.body->setFootPosition(Vector2(x, y));
    world.setUpdirection(*f.body);
    f.body->refreshPositionCenter();
}

// After a crater: a fighter whose ground went falls to the next, or out of the world.
void fall(Fight& fight, Fighter& f) {
    const Vector2 foot = f.body->mFootPosition();
    const float rest = landing(fight.world, foot.x(), foot.y());
    if (rest < 0) {
        f.hp = 0;
        return;
    }
    if (rest != foot.y()) standAt(fight.world, f, foot.x(), rest);
}

bool loadTerrain(Fight& fight, std::int32_t mapId) {
    const auto* map = waiting_room::worldMap(mapId);
    if (!map) return false;
    fight.width = float(map->width);
    fight.height = float(map->height);
    const auto mask = CollisionMapFile::load(std::filesystem::path(TAVIX_BUNDLE_DIR) / "alphamap.bin");
    if (mask) fight.world.registerExplosion(mask->bits, mask->width, mask->height);
    fight.blastReach = blastReach(mask, kRadius);  // the crater's, so the damage goes where the ground does
    for (const auto& layer : map->layers) {
        if (layer.z != 0) continue;
        const auto file = std::filesystem::path(TAVIX_STANDIN_RESOURCES) / "object" / (std::to_string(-layer.id) + ".bin");
        const auto terrain = CollisionMapFile::load(file);
        if (!terrain) return false;
        const int index = fight.world.registerPlan(terrain->bits, terrain->width, terrain->height);
        fight.world.addPlan(index, Vector2(float(layer.x), float(layer.y)),
                            Vector2(float(terrain->width / 2), float(terrain->height / 2)));
        return true;
    }
    return false;
}

// ---- the start's places

// Where the fighters may stand at the start: on ground that is level as the client's body takes
// it, so that the aim (which the dial measures against the ground) starts at 0; at least
// kEdgeRoom from the map's ends, off the terrain's last slopes; above kLowestFoot, clear of the
// bottom buttons with the camera at the map's foot; kFighterRoom apart; and, with the camera on
// any one of them as his turn begins, nobody under the HUD's buttons (tests/support/HudButtons.h).
constexpr float kEdgeRoom = 40;
constexpr float kLowestFoot = 100;
constexpr float kLevelSlope = 0.9f;  // degrees either way: the dial, which counts whole degrees, reads 0
constexpr float kFighterRoom = 48;   // between two fighters' feet
constexpr float kColumnStep = 2;
constexpr int kMostPlacings = 200000;  // places tried for one start before the least bad is taken

struct Column {
    float x = 0, y = 0;  // the foot where it lands
    float slope = 0;     // degrees, as a client's body reckons the ground under it
};

// The slope under a foot at (x, y) in degrees, as the client's body (and its aiming dial) takes it:
// on the map, a body stands on the terrain under its foot (a new body's own plan is empty, and
// would read every ground level).
float slopeUnder(SkarnelPhysicSystem& world, float x, float y) {
    GamePlayer body(Vector2(x, y + kFootLength), kRadius, kFootLength, 60, true);
    body.setFootPosition(Vector2(x, y));
    if (const auto plan = world.planContaining(body.mFootPosition())) body.setMCurrentPlan(plan);
    world.setUpdirection(body);
    const Vector2 d = body.mDirection();
    if (d.x() == 0) return d.y() == 0 ? 0.0f : 90.0f;
    return std::atan(d.y() / d.x()) * 57.29578f;
}

// Every column the map offers to stand on, away from its ends.
std::vector<Column> standingColumns(Fight& fight) {
    std::vector<Column> out;
    for (float x = std::min(kEdgeRoom, fight.width / 2); x <= std::max(fight.width - kEdgeRoom, fight.width / 2); x += kColumnStep) {
        const float y = landing(fight.world, x, fight.height);
        if (y < 0) continue;
        out.push_back({x, y, slopeUnder(fight.world, x, y)});
    }
    return out;
}

// A place wanted for each fighter: the x it would stand nearest, and the half of the map its
// side keeps to.
struct Wanted {
    float x = 0;
    bool leftHalf = true;
};

// The places of the start: every fighter on a level column of its own half, room between feet
// and nobody under a button whoever the camera rests on, each as near his wanted x as the others
// allow (the fighters in turn, each trying his columns from the nearest). Where no places hold
// them all, each takes the column that breaks the rules least.
std::vector<Column> startColumns(const std::vector<Column>& columns, const std::vector<Wanted>& wanted, float width,
                                 float height) {
    const auto inHalf = [width](const Column& c, const Wanted& w) { return w.leftHalf ? c.x < width / 2 : c.x > width / 2; };
    const auto clear = [width, height](const Column& camera, const Column& c) {
        return testing::hud::buttonOver(camera.x, camera.y, c.x, c.y, width, height) == nullptr;
    };
    std::vector<std::vector<const Column*>> candidates(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        for (const Column& c : columns)
            if (std::fabs(c.slope) <= kLevelSlope && c.y >= kLowestFoot && inHalf(c, wanted[i]) && clear(c, c))
                candidates[i].push_back(&c);
        std::stable_sort(candidates[i].begin(), candidates[i].end(), [&](const Column* a, const Column* b) {
            return std::fabs(a->x - wanted[i].x) < std::fabs(b->x - wanted[i].x);
        });
    }
    std::vector<Column> chosen;
    int tries = 0;
    const auto fits = [&](const Column& c) {
        return std::all_of(chosen.begin(), chosen.end(), [&](const Column& o) {
            return std::fabs(c.x - o.x) >= kFighterRoom && clear(o, c) && clear(c, o);
        });
    };
    std::function<bool(std::size_t)> place = [&](std::size_t i) {
        if (i == wanted.size()) return true;
        for (const Column* c : candidates[i]) {
            if (++tries > kMostPlacings) return false;
            if (!fits(*c)) continue;
            chosen.push_back(*c);
            if (place(i + 1)) return true;
            chosen.pop_back();
        }
        return false;
    };
    if (place(0)) return chosen;
    chosen.clear();
    for (const Wanted& w : wanted) {
        Column pick{w.x, 0, 0};
        float pickCost = std::numeric_limits<float>::max();
        for (const Column& c : columns) {
            float cost = std::fabs(c.x - w.x) / 100;
            if (std::fabs(c.slope) > kLevelSlope) cost += 10 + std::fabs(c.slope);
            if (c.y < kLowestFoot) cost += 10 + (kLowestFoot - c.y) / 10;
            if (!inHalf(c, w)) cost += 20;
            for (const Column& o : chosen) {
                if (!clear(o, c) || !clear(c, o)) cost += 10;
                if (std::fabs(c.x - o.x) < kFighterRoom) cost += 100;
            }
            if (cost < pickCost) {
                pickCost = cost;
                pick = c;
            }
        }
        chosen.push_back(pick);
    }
    return chosen;
}

// ---- shots

struct Shot {
    fight::Bullet bullet;
    bool hits = false;
    Vector2 at;
};

// The flight of a launch from the shooter under the turn's wind: where it explodes, if anywhere.
Shot flight(Fight& fight, const Fighter& shooter, Vector2 velocity) {
    fight.world.setWind(windVector(fight.windForce, fight.windAngle));
    const float speed = std::hypot(velocity.x(), velocity.y());
    Vector2 launch = shooter.body->mPosition();
    if (speed > 0) launch.addOtherY(velocity.x() / speed * (kRadius + 4), velocity.y() / speed * (kRadius + 4));
    OrbitBullet orbit;
    fight.world.setupOrbit(orbit, launch, velocity, 1.0f);
    Shot shot;
    shot.bullet.dirX = velocity.x();
    shot.bullet.dirY = velocity.y();
    shot.bullet.posX = launch.x();
    shot.bullet.posY = launch.y();
    shot.bullet.duration = orbit.mDurationMove();
    Vector2 end;
    if (fight.world.getCollisionPos(orbit, &end, nullptr)) {
        shot.hits = true;
        shot.at = end;
        shot.bullet.expX = end.x();
        shot.bullet.expY = end.y();
    } else {
        // Out of the map: the replay carves at the explosion point all the same, so it lies
        // far outside the terrain.
        shot.bullet.expX = -10000;
        shot.bullet.expY = -10000;
    }
    return shot;
}

// Fires the shot: the crater, the blast's damage, the falls it causes, and the message.
float fire(Fight& fight, Fighter& shooter, Vector2 velocity) {
    Shot shot = flight(fight, shooter, velocity);
    if (shot.hits) {
        fight.world.processExplosion(0, shot.at, Vector2());
        for (auto& f : fight.fighters) {
            if (!f.alive()) continue;
            const Vector2& centre = f.body->mPosition();
            const float distance = std::hypot(centre.x() - shot.at.x(), centre.y() - shot.at.y());
            if (distance > fight.blastReach) continue;
            const auto damage =
                std::int32_t(std::lround(kBlastGraze + (kBlastDamage - kBlastGraze) * (1 - distance / fight.blastReach)));
            f.hp = std::max(0, f.hp - damage);
            shot.bullet.damage.emplace_back(f.id, damage);
        }
        // A fall out of the world takes all he has left: the message says so, as damage of this
        // shot, or the clients would see him stand on with his hit points while he counts as dead.
        for (auto& f : fight.fighters) {
            if (!f.alive()) continue;
            const std::int32_t left = f.hp;
            fall(fight, f);
            if (f.alive()) continue;
            auto& pairs = shot.bullet.damage;
            const auto hit = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == f.id; });
            if (hit != pairs.end()) {
                hit->second += left;
            } else {
                pairs.emplace_back(f.id, left);
            }
        }
    }
    tellTable(fight, fight::fire(fight.channel, fight.number, shooter.id, {shot.bullet}));
    const float flightSeconds = shot.bullet.duration > 0 ? shot.bullet.duration : kNoHitFlightSeconds;
    return kReadySeconds + flightSeconds + kAfterFlightSeconds;
}

const Fighter* nearestEnemy(Fight& fight, const Fighter& shooter) {
    const Fighter* best = nullptr;
    for (const auto& f : fight.fighters) {
        if (!f.alive() || f.team == shooter.team) continue;
        const float distance = std::abs(f.body->mFootPosition().x() - shooter.body->mFootPosition().x());
        if (!best || distance < std::abs(best->body->mFootPosition().x() - shooter.body->mFootPosition().x())) best = &f;
    }
    return best;
}

// The launch that lands nearest the enemy's feet, with a little of a hand's unsteadiness (never
// more than kUnsteadyMiss points further off than the steady launch).
Vector2 aim(Fight& fight, const Fighter& shooter, const Fighter& target) {
    const Vector2 goal = target.body->mFootPosition();
    const float side = goal.x() >= shooter.body->mFootPosition().x() ? 1.0f : -1.0f;
    Vector2 best(side * 200, 200);
    float bestMiss = 1e9f;
    for (int degrees = 20; degrees <= 80; degrees += 5) {
        const float radians = float(degrees) * 3.14159265f / 180;
        for (float speed = 150; speed <= 700; speed += 10) {
            const Vector2 velocity(side * std::cos(radians) * speed, std::sin(radians) * speed);
            const Shot shot = flight(fight, shooter, velocity);
            if (!shot.hits) continue;
            const float miss = std::hypot(shot.at.x() - goal.x(), shot.at.y() - goal.y());
            if (miss < bestMiss) bestMiss = miss, best = velocity;
        }
    }
    std::uniform_real_distribution<float> unsteady(0.96f, 1.04f);
    const float by = unsteady(fight.random);
    // An unsteady hand that would send the shot over a ridge, far from the enemy, holds steady.
    const Vector2 shaken(best.x() * by, best.y() * by);
    const Shot tried = flight(fight, shooter, shaken);
    if (tried.hits && std::hypot(tried.at.x() - goal.x(), tried.at.y() - goal.y()) <= bestMiss + kUnsteadyMiss) return shaken;
    return best;
}

// ---- walks

// Up to `steps` steps in a direction (1 left, 2 right) through the walking physics; the steps
// taken (a step that starts a fall is the last, and counts).
std::int32_t walk(Fight& fight, Fighter& f, std::int8_t direction, int steps) {
    std::int32_t taken = 0;
    while (taken < steps && f.strength > 0) {
        const int result = fight.world.move(*f.body, direction == 2 ? 1.0f : -1.0f);
        if (result == 0) break;
        ++taken;
        --f.strength;
        if (result == -1) {
            fall(fight, f);
            break;
        }
        fight.world.setUpdirection(*f.body);
        f.body->refreshPositionCenter();
    }
    return taken;
}

// ---- turns

void startTurn(Fight& fight, Clock::time_point now) {
    fight.phase = Phase::Turn;
    fight.since = now;
    fight.due = fight.shooter().computer ? now + kThinking : now + std::chrono::seconds(battle::kTurnSeconds);
}

std::int32_t hitPoints(const Fight& fight, std::int8_t team) {
    std::int32_t sum = 0;
    for (const auto& f : fight.fighters)
        if (f.team == team) sum += f.hp;
    return sum;
}

// The winning side once one side has nobody left (or the battle has gone on too long).
std::optional<std::int8_t> winner(const Fight& fight) {
    const bool left = hitPoints(fight, 0) > 0, right = hitPoints(fight, 1) > 0;
    if (left && right) {
        if (fight.turns < kMostTurns) return std::nullopt;
        return std::int8_t(hitPoints(fight, 0) >= hitPoints(fight, 1) ? 0 : 1);
    }
    return std::int8_t(left ? 0 : 1);
}

// Ends the battle; false while it goes on.
bool over(Fight& fight) {
    const auto won = winner(fight);
    if (!won) return false;
    const std::int32_t channel = fight.channel, number = fight.number;
    fights().erase({channel, number});
    if (Table* at = lobby::findTable(channel, number)) waiting_room::battleOver(channel, *at, *won);
    return true;
}

void nextTurn(Fight& fight, Clock::time_point now) {
    if (over(fight)) return;
    // The turn that ends counts for the spells its shooter cools.
    auto& cooling = fight.shooter().cooling;
    for (auto it = cooling.begin(); it != cooling.end();) it = --it->second <= 0 ? cooling.erase(it) : std::next(it);
    ++fight.turns;
    do {
        fight.turn = (fight.turn + 1) % fight.order.size();
    } while (!fight.shooter().alive());
    std::uniform_int_distribution<int> force(0, 8), angle(0, 359);
    fight.windForce = std::int8_t(force(fight.random));
    fight.windAngle = angle(fight.random);
    std::vector<fight::State> states;
    for (auto& f : fight.fighters) {
        f.strength = kStrength;
        const Vector2 foot = f.body->mFootPosition(), centre = f.body->mPosition();
        states.push_back({f.id, foot.x(), foot.y(), centre.x(), centre.y(), f.hp, f.strength, ""});
    }
    tellTable(fight, fight::nextTurn(fight.channel, fight.number, fight.shooter().id, fight.windForce, fight.windAngle, states));
    startTurn(fight, now);
}

// A computer's turn: think, walk toward his enemy, fire at him.
void computerStep(Fight& fight, Clock::time_point now) {
    Fighter& shooter = fight.shooter();
    const Fighter* target = nearestEnemy(fight, shooter);
    if (!target) return nextTurn(fight, now);
    if (fight.phase == Phase::Turn) {
        const float distance = target->body->mFootPosition().x() - shooter.body->mFootPosition().x();
        std::uniform_int_distribution<int> steps(0, 25);
        const std::int8_t direction = distance >= 0 ? 2 : 1;
        const int wanted = std::abs(distance) > 200 ? steps(fight.random) : 0;
        const std::int32_t taken = walk(fight, shooter, direction, wanted);
        if (taken > 0) {
            const Vector2 foot = shooter.body->mFootPosition();
            tellTable(fight, fight::move(fight.channel, fight.number, shooter.id, foot.x(), foot.y(), {{direction, taken}}));
        }
        fight.phase = Phase::Walked;
        fight.due = now + std::chrono::milliseconds(400 + int(float(taken) * kWalkFrame * 1000));
        if (!shooter.alive()) nextTurn(fight, now);  // walked off the world
        return;
    }
    const float replay = fire(fight, shooter, aim(fight, shooter, *target));
    fight.phase = Phase::Replay;
    fight.due = now + std::chrono::milliseconds(int(replay * 1000));
}

void begin(Fight& fight, Clock::time_point now) {
    tellTable(fight, fight::doneLoading());
    startTurn(fight, now);
}

// Players who got up are out of the battle; a battle nobody watches any more ends.
bool dropLeavers(Fight& fight) {
    const Table* at = lobby::findTable(fight.channel, fight.number);
    bool watched = false;
    for (auto& f : fight.fighters) {
        if (f.computer || f.boss) continue;
        const bool seated = at && std::any_of(at->players.begin(), at->players.end(), [&](const auto& s) { return s.id == f.id; });
        if (!seated) f.hp = 0;
        watched = watched || seated;
    }
    if (watched) return false;
    const std::int32_t channel = fight.channel, number = fight.number;
    fights().erase({channel, number});
    if (Table* table = lobby::findTable(channel, number)) waiting_room::battleOver(channel, *table, 1);
    return true;
}

void battleTick(Clock::time_point now) {
    lastTick() = now;
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    for (const auto& [key, fight] : fights()) keys.push_back(key);
    for (const auto& key : keys) {
        auto found = fights().find(key);
        if (found == fights().end()) continue;
        Fight& fight = found->second;
        if (!fight.since) fight.since = now;
        if (dropLeavers(fight) || over(fight)) continue;
        if (fight.phase == Phase::Loading) {
            if (now - *fight.since >= battle::kLoadingAtMost) begin(fight, now);
            continue;
        }
        if (!fight.due || now < *fight.due) continue;
        if (!fight.shooter().alive() || fight.phase == Phase::Replay) {
            nextTurn(fight, now);
        } else if (fight.shooter().computer) {
            computerStep(fight, now);
        } else {
            nextTurn(fight, now);  // the player's time ran out
        }
    }
}

// ---- the players' requests

void doneLoading(Session& session, Message&) {
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    Fight* fight = fightOf(session);
    if (!at || !fight || fight->phase != Phase::Loading) return;
    fight->loaded.insert(session.player);
    for (const Session* seated : lobby::sessionsAt(channel, *at))
        if (!fight->loaded.count(seated->player)) return;
    begin(*fight, lastTick());
}

void fireRequest(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::int32_t angle = request.readInt();
    const float power = request.readFloat();
    Fight* fight = fightOf(session);
    if (!fight || fight->phase != Phase::Turn || fight->shooter().id != session.player) return;
    const float radians = float(angle) * 3.14159265f / 180;
    const float speed = power * battle::kSpeedPerPower;
    const float replay = fire(*fight, fight->shooter(), Vector2(std::cos(radians) * speed, std::sin(radians) * speed));
    fight->phase = Phase::Replay;
    fight->due = lastTick() + std::chrono::milliseconds(int(replay * 1000));
}

void moveRequest(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::int32_t who = request.readInt();
    const float x = request.readFloat(), y = request.readFloat();
    std::vector<std::pair<std::int8_t, std::int32_t>> stretches;
    while (request.available()) {
        const std::int8_t direction = request.readByte();
        stretches.emplace_back(direction, request.readInt());
    }
    Fight* fight = fightOf(session);
    if (!fight || fight->phase != Phase::Turn || fight->shooter().id != session.player || who != session.player) return;
    // The walker's own client walked it: his report is where he stands, within the map.
    Fighter& walker = fight->shooter();
    standAt(fight->world, walker, std::clamp(x, 0.0f, fight->width), std::clamp(y, 0.0f, fight->height));
    tellTable(*fight, fight::move(fight->channel, fight->number, who, x, y, stretches), session.number());
}

const Area battleArea([](World& world) {
    world.on(kInRoom, 30, doneLoading);
    world.on(kInRoom, 4, fireRequest);
    world.on(kInRoom, 2, moveRequest);
    world.onTick(battleTick);
});

}  // namespace

namespace battle {

bool useSpell(const Session& session, std::int32_t itemId, std::int32_t strengthCost, std::int32_t cooldown) {
    Fight* fight = fightOf(session);
    if (!fight || fight->phase != Phase::Turn || fight->shooter().id != session.player) return false;
    Fighter& user = fight->shooter();
    if (user.strength < strengthCost || user.cooling.count(itemId) > 0) return false;
    user.strength -= strengthCost;
    if (cooldown > 0) user.cooling[itemId] = cooldown;
    tellTable(*fight, fight::itemUse(fight->channel, fight->number, user.id, itemId, true, strengthCost, std::int8_t(cooldown)));
    return true;
}

void start(std::int32_t channel, Table& at) {
    fights().erase({channel, at.number});
    Fight& fight = fights()[{channel, at.number}];
    fight.channel = channel;
    fight.number = at.number;
    fight.random.seed(std::uint32_t(channel * 1000 + at.number));
    if (!loadTerrain(fight, at.mapId)) platform::consoleWarning("tavix-standin: map " + std::to_string(at.mapId) + " has no terrain to fight on");

    // The seats, each side from its own end of the map; in the boss channel a boss faces them.
    std::vector<std::size_t> sides[2];
    std::vector<Wanted> wanted;
    const auto seatFighter = [&](std::int32_t id, std::int8_t team, bool computer, bool boss) {
        Fighter f;
        f.id = id;
        f.team = team;
        f.computer = computer;
        f.boss = boss;
        f.hp = boss ? kBossHp : kHp;
        f.element = 101 + std::abs(id) % 5;
        const std::size_t rank = sides[team].size();
        const float across = fight.width * (0.12f + 0.1f * float(rank));
        wanted.push_back({team == 0 ? across : fight.width - across, team == 0});
        sides[team].push_back(fight.fighters.size());
        fight.fighters.push_back(std::move(f));
    };
    const bool bossTable = channel == lobby::kBossChannel;
    for (const auto& seat : at.players) seatFighter(seat.id, bossTable ? 0 : seat.team, seat.computer(), false);
    if (bossTable) seatFighter(kFirstBossId + at.number, 1, true, true);
    const std::vector<Column> places = startColumns(standingColumns(fight), wanted, fight.width, fight.height);
    for (std::size_t i = 0; i < fight.fighters.size(); ++i) {
        Fighter& f = fight.fighters[i];
        const float x = places[i].x;
        const float y = std::max(0.0f, landing(fight.world, x, fight.height));
        f.body = std::make_unique<GamePlayer>(Vector2(x, y + kFootLength), kRadius, kFootLength, 60, true);
        standAt(fight.world, f, x, y);
    }
    for (std::size_t i = 0; i < std::max(sides[0].size(), sides[1].size()); ++i)
        for (const auto& side : sides)
            if (i < side.size()) fight.order.push_back(side[i]);

    fight::Settings settings;
    settings.timeInTurn = battle::kTurnSeconds;
    settings.whoFire = fight.shooter().id;
    std::vector<fight::Fighter> told;
    for (const auto& f : fight.fighters) {
        fight::Fighter t;
        t.id = f.id;
        t.x = f.body->mFootPosition().x();
        t.y = f.body->mFootPosition().y();
        t.radius = kRadius;
        t.footLength = kFootLength;
        t.hp = f.hp;
        t.strength = f.strength;
        t.element = f.element;
        if (f.boss) {
            t.bossType = kBossType;
            t.bossName = "Keeper";  // named in each player's language as the start is told
            t.team = f.team;
        }
        told.push_back(t);
    }
    // The table's map with its layers (the join named only its id), the stage's story, the start.
    if (waiting_room::worldMap(at.mapId))
        lobby::tellEach(channel, at, [&] {
            const auto* map = waiting_room::worldMap(at.mapId);  // named in each player's language
            return testing::table::chosenMap(channel, at.number, map->entry, map->width, map->height, map->layers);
        });
    if (bossTable) lobby::tellEach(channel, at, [] { return fight::story(bossStory()); });
    lobby::tellEach(channel, at, [&] {
        auto named = told;
        for (auto& t : named)
            if (!t.bossName.empty()) t.bossName = words("Keeper", "Người Giữ Thành");
        return fight::start(channel, at.number, settings, named);
    });
}

bool running(std::int32_t channel, std::int32_t number) { return fights().count({channel, number}) > 0; }

void reset() {
    fights().clear();
    lastTick() = {};
}

}  // namespace battle
}  // namespace tavix::standin
