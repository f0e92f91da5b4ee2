/*
 * Checks that a ScreenSlot never keeps pointing at a screen that has left or been destroyed. A
 * slot follows the screen it was last given, and the tests end the two in either order: screen
 * first or slot first. The last test shows how a caller finds out through a slot whether the
 * current screen offers a certain callback.
 */
#include "core/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavix {
namespace {

struct ErrorCallback {
    virtual ~ErrorCallback() = default;
    virtual void showErrorMessage(const std::string& text) = 0;
};

class PlainScreen : public Screen {};
class AnsweringScreen : public Screen, public ErrorCallback {
public:
    void showErrorMessage(const std::string& text) override { last = text; }
    std::string last;
};

TEST(ScreenSlotTest, SlotsEmptyThemselvesWhenTheScreenGoes) {
    ScreenSlot<> current;
    ScreenSlot<AnsweringScreen> social;
    {
        auto screen = std::make_unique<AnsweringScreen>();
        current = screen.get();
        social = screen.get();
        EXPECT_EQ(current.get(), screen.get());
        EXPECT_EQ(social.get(), screen.get());
    }
    EXPECT_EQ(current.get(), nullptr);
    EXPECT_EQ(social.get(), nullptr);
}

TEST(ScreenSlotTest, LeaveEmptiesSlotsBeforeDestructionAndRepointingUnhooks) {
    auto first = std::make_unique<PlainScreen>();
    auto second = std::make_unique<PlainScreen>();
    ScreenSlot<> slot;
    slot = first.get();
    slot = second.get();  // the slot no longer follows the first screen
    first.reset();
    EXPECT_EQ(slot.get(), second.get());
    // The screen object still exists here, so it is leave() that empties the slot, not the
    // destructor.
    second->leave();
    EXPECT_FALSE(slot);
    {
        ScreenSlot<> shortLived;
        shortLived = second.get();
    }  // a slot that goes first unhooks itself, so the screen's going touches nothing
    second.reset();
    EXPECT_EQ(slot.get(), nullptr);
}

TEST(ScreenSlotTest, HandlersAskWhetherTheScreenAnswersACallback) {
    PlainScreen plain;
    AnsweringScreen answering;
    ScreenSlot<> slot;
    slot = &plain;
    EXPECT_EQ(dynamic_cast<ErrorCallback*>(slot.get()), nullptr);
    slot = &answering;
    // The slot holds a Screen pointer, and ErrorCallback is a separate base. Only a dynamic_cast
    // can cross from one to the other, and it gives null for the plain screen.
    auto* callback = dynamic_cast<ErrorCallback*>(slot.get());
    ASSERT_NE(callback, nullptr);
    callback->showErrorMessage("x");
    EXPECT_EQ(answering.last, "x");
}

}  // namespace
}  // namespace tavix
