#pragma once
// The stand-in's flea market and face-to-face trade (Market.cpp). What the tests need of it.

#include <chrono>
#include <cstdint>

namespace tavix::standin::flea_market {

// A listing priced at no more than the shop asks sells to a stand-in buyer this long after its
// seller was first seen online with it.
constexpr std::chrono::seconds kSaleDelay{20};
constexpr std::int32_t kFirstStandinListing = 90000;  // the stand-in players' listings' ids

void reset();  // tests: the stand-in players' listings made anew, every trade and pending sale forgotten

}  // namespace tavix::standin::flea_market
