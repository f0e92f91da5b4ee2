#pragma once
// Handlers of the event gift messages (111/3 .. 111/5): the network halves the command table
// routes to (reader thread) read a typed value (handlers/ItemMessages.h) and hand it to their
// companion (main thread). A gift list waits in GameController until the main menu or a
// waiting room shows it; a granted gift goes straight into the signed-in player's record; the
// exchange list fills EventController. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

#include <string>

namespace tavix {

struct GiftMessage;
struct GiftExchangeList;
struct GiftExchangeAnswer;

class GiftHandlers {
public:
    // ---- network halves (the command table routes here)
    void onChoseGifts(Message& message);        // 111/3: a list, the granted gift or a refusal
    void onGiftExchangeInfo(Message& message);  // 111/4
    void onExchangeGift(Message& message);      // 111/5

    // ---- main-thread companions
    static void onReceiveGiftsList(const GiftMessage& gifts);     // keeps the offer, shows it when it can
    static void onReceiveGiftsSuccess(const GiftMessage& gift);   // books the gift, ends the offer
    static void onReceiveGiftsError(const std::string& reason);   // ends the offer, toast
    static void onGiftExchangeInfoController(const GiftExchangeList& list);  // replaces the list
    static void onExchangeGiftController(const GiftExchangeAnswer& answer);
    static void onExchangeGiftFailController(const std::string& reason);  // the reason as a toast
};

}  // namespace tavix
