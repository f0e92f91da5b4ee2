#pragma once
// The per-frame scheduler and the action manager the director ticks once per frame.
// Targets are nodes, never owned; a node removes its entries when it is cleaned up or goes.
// Entries of a node that is not in the running scene wait (paused) until it enters.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavix::platform {

class Node;
class Action;

class Scheduler {
public:
    static Scheduler& instance();

    void tick(double dt);

    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    // Fires every `interval` seconds (0: every frame) after `delay`; `repeat` is how many more
    // times after the first (0: once). Scheduling a key again replaces the earlier entry.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                  double interval, unsigned repeat, double delay);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(Node* target, const std::string& key) const;
    void unscheduleAllForTarget(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void reset();                    // tests: forget everything

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double elapsed = 0;
        double delay = 0;
        bool useDelay = false;
        unsigned repeat = 0;
        unsigned times = 0;
        bool removed = false;
    };
    struct Update {
        Node* target = nullptr;
        int priority = 0;
        std::uint64_t order = 0;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::unordered_set<Node*> paused_;
    std::uint64_t nextOrder_ = 0;
    void compact();

public:
    // The part of this class's interface that only the tests use.
    std::size_t entryCount() const;  // live timers and updates

    // The rest of this class's interface, which the game does not use.
    bool isTargetPaused(Node* target) const;
};

class ActionManager {
public:
    static ActionManager& instance();

    void tick(double dt);
    void addAction(std::shared_ptr<Action> action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    std::size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void reset();

private:
    struct Entry {
        std::vector<std::shared_ptr<Action>> actions;
        bool paused = false;
        std::uint64_t order = 0;
    };
    std::unordered_map<Node*, Entry> targets_;
    std::uint64_t nextOrder_ = 0;

public:
    // The part of this class's interface that only the tests use.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t actionCount() const;  // running actions of all targets, paused ones too
};

}  // namespace tavix::platform
