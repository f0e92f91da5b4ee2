#pragma once
// The looks the flea market and the trade view share: the font and the ink of texts on the paper.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"

namespace tavix::market {

inline const platform::Font kTextFont{"Windsor", 11};
inline const platform::Font kPriceFont{"Windsor", 10};  // a listing's prices on their plates
inline constexpr platform::Color4B kInk{70, 42, 20, 255};

}  // namespace tavix::market
