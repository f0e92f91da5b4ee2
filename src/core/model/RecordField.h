#pragma once
// Field declarations for the plain data records: each field gets a getter named after it,
// a setter with the prefix "set", and a member with its initial value. Getters and setters
// store and return the value and do nothing else. A field macro leaves the class in its
// public section. Records carry no locks: they are filled on the thread that builds them
// and, once shared, changed on the main thread only.

#include <utility>

// A number, flag or other small value, returned by value.
#define TAVIX_VALUE_FIELD(Type, name, setter, initial)        \
private:                                                      \
    Type name##_ = initial;                                   \
                                                              \
public:                                                       \
    Type name() const { return name##_; }                     \
    void setter(Type value) { name##_ = value; }

// A text, list or owned sub-record: read through a const reference, edited in place
// through the non-const getter, replaced whole by the setter.
#define TAVIX_OBJECT_FIELD(Type, name, setter)                \
private:                                                      \
    Type name##_{};                                           \
                                                              \
public:                                                       \
    const Type& name() const { return name##_; }              \
    Type& name() { return name##_; }                          \
    void setter(Type value) { name##_ = std::move(value); }
