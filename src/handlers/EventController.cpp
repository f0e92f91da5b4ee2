#include "handlers/EventController.h"

namespace tavix {

EventController& EventController::getInstance() {
    static EventController* instance = new EventController();  // lives until the program ends
    return *instance;
}

void EventController::reset() { getInstance() = EventController(); }

}  // namespace tavix
