#include "handlers/GiftHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void GiftHandlers::onChoseGifts(Message& message) { HandlerFrame::notYetHandled("onChoseGifts"); }
void GiftHandlers::onGiftExchangeInfo(Message& message) { HandlerFrame::notYetHandled("onGiftExchangeInfo"); }
void GiftHandlers::onExchangeGift(Message& message) { HandlerFrame::notYetHandled("onExchangeGift"); }

}  // namespace tavix
