/*
 * Keeps at most one session wait open per holder, with id 0 meaning none runs.
 */
#include "net/AnswerWait.h"

#include "net/GlobalService.h"

namespace tavix {

void AnswerWait::begin() {
    // Without this, the earlier wait's id would be overwritten and never ended.
    end();
    wait_ = GlobalService::getInstance().session().beginPlayerWait(kind_);
}

void AnswerWait::end() {
    if (wait_ != 0) GlobalService::getInstance().session().endPlayerWait(wait_);
    wait_ = 0;
}

}  // namespace tavix
