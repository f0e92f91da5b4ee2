#pragma once
// Handlers of the workshop messages: the network halves the command table routes to (reader
// thread) read a typed value (handlers/ItemMessages.h) and hand it to their companion, which
// merges the changed item into the owned copy, keeps the worn totals in step, takes the
// spent stone and gold, uses up a card where one was spent, and then tells the workshop in
// its slot (GameController::getUpgradeScreen) through handlers/ItemCallbacks.h. The records
// change whether or not the workshop is still open. The four cost tables wait for their
// companion. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "core/model/ItemInfo.h"
#include "net/Message.h"

namespace tavix {

struct WorkshopAnswer;
struct ResetAnswer;
struct CostTable;
struct MagicCostTable;
class LevelCost;

class WorkshopHandlers {
public:
    // ---- network halves (the command table routes here)
    void onTransformItem(Message& message);         // 46/14 transfer clothes, 46/15 transfer level
    void onIncreaseStats(Message& message);         // 46/16
    void onAddMagic(Message& message);              // 46/17
    void onTransformClothesCost(Message& message);  // 46/18
    void onTransformLevelCost(Message& message);    // 46/19
    void onIncreaseItemStatCost(Message& message);  // 46/20
    void onAddMagicCost(Message& message);          // 46/21
    void onResetItem(Message& message);             // 46/22
    void onResetItemPreview(Message& message);      // 46/23

    // ---- main-thread companions
    // Transfer and increase stats: merge on success (no magic), then the money, then the
    // operation's success or failure companion.
    static void onTransformResultController(const WorkshopAnswer& answer, void (*success)(),
                                            void (*fail)(const std::string& reason));
    // Add magic: the card when one was sent and no money was taken, the merge (with magic) on
    // success, the money, then its success or failure companion.
    static void onAddMagicController(const WorkshopAnswer& answer, std::int32_t sentCard);
    static void onResetItemController(const ResetAnswer& answer);         // the card and the merge on success
    static void onResetItemPreviewController(const ResetAnswer& answer);
    // The success and failure companions: the workshop's result pop-up with the success text or
    // the server's reason; the preview's success gives the pop-up the item as a reset would leave it.
    static void onTransformItemSuccessController();
    static void onTransformItemFailController(const std::string& reason);
    static void onIncreaseStatSuccessController();
    static void onIncreaseStatFailController(const std::string& reason);
    static void onAddMagicSuccessController();
    static void onAddMagicFailController(const std::string& reason);
    static void onResetItemSuccessController();
    static void onResetItemFailController(const std::string& reason);
    static void onPreviewItemSuccessController(const std::shared_ptr<ItemInfo>& item);
    static void onPreviewItemFailController(const std::string& reason);
    // The cost tables, to the workshop in its slot.
    static void onLoadTransformClothesCostController(const LevelCost& cost);
    static void onLoadTransformLevelCostController(const CostTable& table);
    static void onLoadIncreaseItemStatCostController(const CostTable& table);
    static void onLoadAddMagicCostController(const MagicCostTable& table);

    // The changed item into the owned copy with its inventory id: the worn copy's old stats
    // and extras leave the player's totals and its new ones enter them; the magic fields
    // only with updateMagicPoint. An item not owned changes nothing.
    static void updateWithTransformItem(const ItemInfo& changed, bool updateMagicPoint);
};

}  // namespace tavix
