#include "handlers/EventController.h"

namespace tavix {

EventController& EventController::getInstance() {
    static EventController* instance = new EventController();  // lives until the program ends
    return *instance;
}

// The part of this class's interface that only the tests use.

void EventController::reset() { getInstance() = EventController(); }

}  // namespace tavix
