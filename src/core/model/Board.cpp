/*
 * Formats a board's stake on the first request without a kept text.
 */
#include "core/model/Board.h"

#include "core/Util.h"

namespace tavix::model {

const std::string& Board::getMoney() {
    if (!strMoney_) strMoney_ = Util::formatNumber(money());
    return *strMoney_;
}

}  // namespace tavix::model
