#pragma once
// The login road's waits: the requests whose answer the client waits for (behind the busy
// overlay) and what each answer does to the wait. Each wait must end within the connection's
// answer time-out, or the connection closes (MobileClient::awaitAnswer). The login success is
// the answer after which a time-out is a lost connection rather than a failed one.

#include <cstdint>

namespace tavix::login_road {

// Login, registration, character creation and the game type await their answers.
constexpr bool awaitsAnswer(std::int8_t request) { return request == 1 || request == 102 || request == 21 || request == 61; }

enum class Answer {
    none,             // not an answer of the login road
    ends,             // the wait is over
    endsAndAwaitsNext // the login accepted: the character answer follows it unasked
};

constexpr Answer answerOf(std::int8_t command) {
    switch (command) {
        case -36:  // the client information: the end of connecting
        case 4:    // login refused
        case 102:  // registration
        case 21:   // the character
        case 61:   // the game type
            return Answer::ends;
        case 3: return Answer::endsAndAwaitsNext;  // the login accepted
        default: return Answer::none;
    }
}

}  // namespace tavix::login_road
