/*
 * Formats the price through Util, in the device's grouping style.
 */
#include "core/model/Avatar.h"

#include "core/Util.h"

namespace tavix::model {

std::string Avatar::getPriceString() const { return Util::formatNumber(price()); }

}  // namespace tavix::model
