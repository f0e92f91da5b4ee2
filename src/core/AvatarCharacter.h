#pragma once
// A player's dressed avatar at a table, as the room handlers and the object store see it.
// The common views implement it and install the factory at start-up; tests install fakes.
// Avatars are views: made, changed and released on the main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix {

class AvatarCharacter {
public:
    virtual ~AvatarCharacter() = default;

    virtual std::int32_t playerID() const = 0;                          // the player the view was built for
    virtual void resetAvatarLayout(const std::string& avatarString) = 0;  // redraw from a new avatar string
    virtual void setGender(std::int8_t gender) = 0;                      // 1 male, 0 female
    virtual void showOwnerKey(bool show) = 0;                            // the table owner's mark

    // Builds an avatar through the installed factory; nullptr when none is installed.
    // The balances stay 64-bit.
    static std::shared_ptr<AvatarCharacter> initWithAvataString(const std::string& avatarString,
                                                                std::int32_t playerID,
                                                                const std::string& playerName,
                                                                std::int32_t level, std::int64_t gold,
                                                                std::int64_t stone);
    using Factory = std::function<std::shared_ptr<AvatarCharacter>(
        const std::string& avatarString, std::int32_t playerID, const std::string& playerName,
        std::int32_t level, std::int64_t gold, std::int64_t stone)>;
    static void setFactory(Factory factory);  // an empty factory uninstalls
};

}  // namespace tavix
