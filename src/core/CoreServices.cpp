/*
 * Keeps the installed services in one process-wide record and hands them out as shared pointers.
 * Each getter and setter names its slot by a member pointer and goes through get() or put(), which
 * hold the record's mutex just for the copy or the move. A caller therefore owns a share of what
 * it received and can go on using it after another thread installs a replacement.
 */
#include "core/CoreServices.h"

#include <mutex>

namespace tavix {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<ServerRequests> requests;
    std::shared_ptr<ChatWindow> chat;
    std::shared_ptr<SoundOutput> sound;
    std::shared_ptr<PaymentObserver> payments;
};

Installed& installed() {
    static Installed instance;
    return instance;
}

// The pointer is copied while the lock is held and used after it is released, so a service may
// itself call CoreServices without blocking on this mutex.
template <class T>
std::shared_ptr<T> get(std::shared_ptr<T> Installed::*member) {
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    return i.*member;
}

template <class T>
void put(std::shared_ptr<T> Installed::*member, std::shared_ptr<T> value) {
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    // If this was the last share of the replaced service, it is destroyed here with the mutex
    // still held, so its destructor must not call back into CoreServices.
    i.*member = std::move(value);
}

}  // namespace

std::shared_ptr<ServerRequests> CoreServices::serverRequests() { return get(&Installed::requests); }
void CoreServices::setServerRequests(std::shared_ptr<ServerRequests> r) { put(&Installed::requests, std::move(r)); }
std::shared_ptr<ChatWindow> CoreServices::chatWindow() { return get(&Installed::chat); }
void CoreServices::setChatWindow(std::shared_ptr<ChatWindow> c) { put(&Installed::chat, std::move(c)); }
std::shared_ptr<SoundOutput> CoreServices::soundOutput() { return get(&Installed::sound); }
void CoreServices::setSoundOutput(std::shared_ptr<SoundOutput> s) { put(&Installed::sound, std::move(s)); }
std::shared_ptr<PaymentObserver> CoreServices::paymentObserver() { return get(&Installed::payments); }
void CoreServices::setPaymentObserver(std::shared_ptr<PaymentObserver> p) { put(&Installed::payments, std::move(p)); }

// The part of this class's interface that only the tests use.

void CoreServices::reset() {
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    i.requests.reset();
    i.chat.reset();
    i.sound.reset();
    i.payments.reset();
}

}  // namespace tavix
