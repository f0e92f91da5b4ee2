#pragma once
// The base of every screen. Screens are found through GameController::getScreen() and the
// other screen slots. A slot never owns its screen and never dangles: when the screen goes
// (its destructor, or leave() when its scene leaves), every slot naming it becomes empty.
// A screen answers a server callback by also deriving from that callback's interface;
// a handler asks with dynamic_cast and falls back when the screen does not answer.
// Main thread only.

#include <vector>

namespace tavix {

class ScreenSlotBase;

class Screen {
public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    virtual ~Screen();

    void leave();  // the screen is going: empty every slot that names it
    // The window is being closed (its close button, Alt+F4): the screen may ask the player first
    // (the battle opens its leave question); true when it did and the application goes on, false
    // to let the application quit at once.
    virtual bool askBeforeClosingIfNeeded() { return false; }

private:
    friend class ScreenSlotBase;
    std::vector<ScreenSlotBase*> slots_;  // slots naming this screen (not owned)
};

// A non-owning reference to a screen that empties itself when the screen goes.
class ScreenSlotBase {
public:
    ScreenSlotBase() = default;
    ScreenSlotBase(const ScreenSlotBase&) = delete;
    ScreenSlotBase& operator=(const ScreenSlotBase&) = delete;
    ~ScreenSlotBase();

    Screen* screen() const { return screen_; }  // nullptr when empty
    void clear() { point(nullptr); }

protected:
    void point(Screen* screen);

private:
    friend class Screen;
    Screen* screen_ = nullptr;
};

// A typed slot: get() answers the screen as T, or nullptr when empty.
template <class T = Screen>
class ScreenSlot : public ScreenSlotBase {
public:
    T* get() const { return screen() != nullptr ? typed_ : nullptr; }
    void set(T* screen) {
        typed_ = screen;
        point(screen);
    }
    ScreenSlot& operator=(T* screen) {
        set(screen);
        return *this;
    }
    explicit operator bool() const { return screen() != nullptr; }

private:
    T* typed_ = nullptr;
};

}  // namespace tavix
