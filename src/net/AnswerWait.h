#pragma once
// One wait of the player's for the game server, held by what keeps him waiting (the busy
// overlay, a grid's spinner, a choice whose answer he must have): begun when the request goes
// (or the wait begins), ended when the answer has been handled or the holder goes. While it
// runs the connection must answer within its time-out, or it closes and the player takes the
// lost connection's road (IMobileClient, PlayerWait). Main thread.

#include "net/IMobileClient.h"

#include <cstdint>

namespace tavix {

class AnswerWait {
public:
    explicit AnswerWait(PlayerWait kind = PlayerWait::forAnswer) : kind_(kind) {}
    ~AnswerWait() { end(); }
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;

    void begin();                                // from now (a wait under way begins again)
    void end();                                  // nothing when none runs

private:
    PlayerWait kind_;
    std::uint64_t wait_ = 0;

public:
    // The part of this class's interface that only the tests use.
    bool waiting() const { return wait_ != 0; }  // begun (on a connection that keeps such waits) and not ended
};

}  // namespace tavix
