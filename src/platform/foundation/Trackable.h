#pragma once
// Non-owning references that never dangle. Delegates, data sources and action targets are
// not owned by the views that call them; a view keeps a WeakRef (or a LifeGuard beside a
// callback) and simply stops calling once the object it points at has gone. A result that comes
// back later to the main thread (MainQueue, OffMain) is dropped the same way once its owner's
// LifeGuard says it has gone.

#include <memory>

namespace tavix::platform {

// Base of anything a view may call back without owning it. Copies get an identity of their own.
class Trackable {
public:
    Trackable() : life_(std::make_shared<char>(0)) {}
    virtual ~Trackable() = default;

    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;

public:
    // The rest of this class's interface, which the game does not use.
    Trackable(const Trackable&) : life_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
};

// Watches the life of a Trackable or of a shared object. An empty guard watches nothing and
// is always alive (for callbacks that own what they capture).
class LifeGuard {
public:
    LifeGuard() = default;
    LifeGuard(const Trackable& object) : token_(object.lifeToken()), watching_(true) {}  // NOLINT
    template <class T>
    LifeGuard(const std::shared_ptr<T>& object)  // NOLINT
        : token_(std::static_pointer_cast<const void>(std::const_pointer_cast<const T>(object))),
          watching_(object != nullptr) {}
    template <class T>
    LifeGuard(const std::weak_ptr<T>& object)  // NOLINT
        : LifeGuard(object.lock()) {}

    bool alive() const { return !watching_ || !token_.expired(); }

private:
    std::weak_ptr<const void> token_;
    bool watching_ = false;

public:
    // The rest of this class's interface, which the game does not use.
    bool watches(const LifeGuard& other) const {
        return watching_ && other.watching_ && !token_.owner_before(other.token_) &&
               !other.token_.owner_before(token_);
    }
};

// A pointer to a Trackable that reads as null once the object has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object)  // NOLINT
        : object_(object), token_(object ? object->lifeToken() : std::weak_ptr<const void>{}) {}

    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> token_;

public:
    // The rest of this class's interface, which the game does not use.
    bool operator==(const T* other) const { return get() == other; }
};

}  // namespace tavix::platform
