#pragma once
// One value of a property list: a dictionary, array, text, integer, real, bool or data,
// or none (what a failed read or a missing key gives). Lookups never fail: a missing key,
// an index out of range or a lookup in a value of another kind yields none, and the
// as...() readers convert leniently (a numeric text reads as a number, a number as text).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavix::platform {

class PlistValue {
public:
    using Dictionary = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;
    using Data = std::vector<std::uint8_t>;
    enum class Type { None, Dictionary, Array, String, Integer, Real, Bool, Data };

    PlistValue() = default;                                     // none
    PlistValue(Dictionary value) : value_(std::move(value)) {}
    PlistValue(Array value) : value_(std::move(value)) {}
    PlistValue(std::string value) : value_(std::move(value)) {}
    PlistValue(std::int64_t value) : value_(value) {}
    PlistValue(double value) : value_(value) {}
    PlistValue(bool value) : value_(value) {}
    PlistValue(Data value) : value_(std::move(value)) {}

    const PlistValue& operator[](std::string_view key) const;  // none when absent or not a dictionary
    const PlistValue* find(std::string_view key) const;        // nullptr when absent or not a dictionary

    std::string asString(std::string_view fallback = {}) const;   // text; a number or bool as its text
    std::int64_t asInt(std::int64_t fallback = 0) const;          // integer, real (truncated), bool, numeric text
    double asReal(double fallback = 0) const;                     // real, integer, bool, numeric text
    bool asBool(bool fallback = false) const;                     // bool, non-zero number, text "YES"/"true"/non-zero

private:
    std::variant<std::monostate, Dictionary, Array, std::string, std::int64_t, double, bool, Data> value_;

public:
    // The part of this class's interface that only the tests use.
    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    const PlistValue& operator[](std::size_t index) const;     // none when out of range or not an array
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const;                                  // entries of a dictionary or array, else 0

    const Dictionary& dictionary() const;                      // empty when not a dictionary
    const Data& data() const;                                  // empty when not data

    // The rest of this class's interface, which the game does not use.
    PlistValue(const char* value) : value_(std::string(value)) {}
    PlistValue(int value) : value_(std::int64_t{value}) {}
    bool isArray() const { return type() == Type::Array; }
    const Array& array() const;                                // empty when not an array
};

}  // namespace tavix::platform
