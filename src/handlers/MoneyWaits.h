#pragma once
// The requests that spend, earn or move the player's money or items wait for their answer.
// Each goes out through MoneyWaits::send: while a request of its kind waits, another is not sent
// (the screen's control that sends it stays off, and so dimmed, meanwhile, turned on again by its
// `ended` action); from the request until the companion of its answer, accepted or refused, has
// run, the player waits for the server (an AnswerWait, net/AnswerWait.h: an answer that does not
// come within the connection's time-out ends the connection, and the player takes the lost
// connection's road). A request the client refuses before it goes out (Sent, net/requests/Sent.h)
// holds no wait: its wait ends at once, its `ended` action runs, and the player is told why in
// words of the game (a toast). The waits belong to no screen, so leaving the screen that sent a
// request neither ends its wait nor lets it go out twice; a screen made while one waits keeps its
// control off until the wait ends (whenEnded). A lost connection ends every wait. Main thread.

#include "net/requests/Sent.h"

#include <functional>

namespace tavix {

enum class MoneyAction {
    shopBuy,            // the shop's purchase (46/2)
    shopSale,           // the bag's sale (46/3)
    gear,               // the bag's wear or take-off (46/5, 46/6)
    listing,            // a flea-market listing (126/53)
    withdrawal,         // a flea-market listing withdrawn (126/54)
    marketBuy,          // a flea-market purchase (126/55)
    workshop,           // a workshop action: a look or level transferred, strengthened, inlaid, reset
    tradeOffer,         // a trade offer made or withdrawn (126/62)
    tradeConfirmation,  // a trade confirmed (126/63)
    phoneCard,          // a phone card's top-up (71)
    inAppReceipts,      // in-app purchases' receipts on the way (125), each answered in turn
    exchange,           // gold and stone exchanged (79; the server refuses one with its error)
    giftPick,           // an offered gift picked (111/3)
    giftExchange,       // an event gift exchanged (111/5)
};

class MoneyWaits {
public:
    MoneyWaits() = delete;

    // Begins the action's wait and sends the request (`request` sends it and says whether it went
    // out), unless one of its kind waits already: then nothing is sent. True when the request went
    // out and waits; a refused one ends its wait at once (`ended` runs) and the player is told
    // why. `ended` runs once this wait ends.
    static bool send(MoneyAction action, const std::function<Sent()>& request, std::function<void()> ended = {});
    static bool waiting(MoneyAction action);
    // While the action waits, `ended` runs too when its wait ends (a screen made meanwhile turns
    // its control back on); true then. Nothing, and false, when none waits.
    static bool whenEnded(MoneyAction action, std::function<void()> ended);
    // Where nothing else on screen shows the wait (the control that sent it is gone), the busy
    // overlay shows until the action's wait ends. Nothing when none waits.
    static void busyWhileWaiting(MoneyAction action);
    // The action's answer has been handled (or what it waited for is gone): its wait ends, and
    // its `ended` runs. Nothing when none runs.
    static void end(MoneyAction action);
    // The server's error message: it refuses the actions that have no answer of their own to
    // refuse with (the exchange); their waits end.
    static void serverError();
    // The connection ended, or a test begins: every wait ends.
    static void endAll();
};

}  // namespace tavix
