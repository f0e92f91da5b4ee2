#include "handlers/WorkshopHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void WorkshopHandlers::onTransformItem(Message& message) { HandlerFrame::notYetHandled("onTransformItem"); }
void WorkshopHandlers::onIncreaseStats(Message& message) { HandlerFrame::notYetHandled("onIncreaseStats"); }
void WorkshopHandlers::onAddMagic(Message& message) { HandlerFrame::notYetHandled("onAddMagic"); }
void WorkshopHandlers::onTransformClothesCost(Message& message) { HandlerFrame::notYetHandled("onTransformClothesCost"); }
void WorkshopHandlers::onTransformLevelCost(Message& message) { HandlerFrame::notYetHandled("onTransformLevelCost"); }
void WorkshopHandlers::onIncreaseItemStatCost(Message& message) { HandlerFrame::notYetHandled("onIncreaseItemStatCost"); }
void WorkshopHandlers::onAddMagicCost(Message& message) { HandlerFrame::notYetHandled("onAddMagicCost"); }
void WorkshopHandlers::onResetItem(Message& message) { HandlerFrame::notYetHandled("onResetItem"); }
void WorkshopHandlers::onResetItemPreview(Message& message) { HandlerFrame::notYetHandled("onResetItemPreview"); }

}  // namespace tavix
