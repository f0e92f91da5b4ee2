#pragma once
// The stand-in's flea market and face-to-face trade (Market.cpp). What the tests need of it.

#include "standin/Shop.h"

#include <chrono>
#include <cstdint>

namespace tavix::standin::flea_market {

// A listing priced at no more than the shop asks sells to a stand-in buyer this long after its
// seller was first seen online with it.
constexpr std::chrono::seconds kSaleDelay{20};
// The stand-in players' listings' ids, and the ids of the hats they offer in a trade (plus the
// trade's key): above every account's inventory ids (Shop.h), so a bought listing keeps its id
// and no account's item ever takes the id of a live listing.
constexpr std::int32_t kFirstStandinListing = 2'100'000'000;
constexpr std::int32_t kFirstPartnerItem = 2'120'000'000;
static_assert(kFirstStandinListing > shop::kLastAccountInventoryId);

void reset();  // tests: the stand-in players' listings made anew, every trade and pending sale forgotten

}  // namespace tavix::standin::flea_market
