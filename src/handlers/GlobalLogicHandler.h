#pragma once
// The receive side's handlers in one object: every family of server messages is a base with a
// header and a source of its own, so families grow side by side; the frame common to them all
// (HandlerFrame) is a base too. The dispatcher calls handle()
// with the name of the operation its command table routes to.

#include "net/LogicHandler.h"
#include "handlers/BattleHandlers.h"
#include "handlers/BattleEventHandlers.h"
#include "handlers/GiftHandlers.h"
#include "handlers/HandlerFrame.h"
#include "handlers/LoginHandlers.h"
#include "handlers/MailChatHandlers.h"
#include "handlers/MarketHandlers.h"
#include "handlers/PaymentHandlers.h"
#include "handlers/RoomListHandlers.h"
#include "handlers/ShopHandlers.h"
#include "handlers/SocialHandlers.h"
#include "handlers/SystemHandlers.h"
#include "handlers/WaitingRoomHandlers.h"
#include "handlers/WorkshopHandlers.h"

namespace tavix {

class GlobalLogicHandler final : public LogicHandler,
                                 public LoginHandlers,
                                 public SocialHandlers,
                                 public MailChatHandlers,
                                 public RoomListHandlers,
                                 public GiftHandlers,
                                 public BattleHandlers,
                                 public MarketHandlers,
                                 public ShopHandlers,
                                 public SystemHandlers,
                                 public WaitingRoomHandlers,
                                 public BattleEventHandlers,
                                 public WorkshopHandlers,
                                 public PaymentHandlers,
                                 public HandlerFrame {
public:
    static GlobalLogicHandler& getInstance();  // created on first use, lives until the program ends
    static void install();                     // makes it the dispatcher's handler (start-up)

    void handle(HandlerId handler, Message& message) override;  // HandlerRouting.cpp

private:
    GlobalLogicHandler() = default;
};

}  // namespace tavix
