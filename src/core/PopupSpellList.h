#pragma once
// The spell chooser: the battle screens' dialog in which the player marks the spells his
// character carries into battle, up to the number of spell slots, with the details of the last
// touched spell. The shop and the bag open it with their spell button and send the chosen
// spells when it closes; the battle screens' library installs its maker at start-up. Main
// thread.

#include "core/model/ItemInfo.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavix {

class PopupSpellList : public platform::ui::View {
public:
    using platform::ui::View::View;

    virtual void setMaxActiveItem(std::int32_t count) = 0;                      // how many may be chosen
    virtual void setUserSpellList(const std::vector<std::int32_t>& spellIds) = 0;  // chosen already
    virtual void addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) = 0;  // the spells offered
    virtual std::vector<std::int32_t> getChooseSpells() const = 0;              // the chosen spell ids, in order
    virtual void show(bool shown) = 0;  // shown over the game view; hidden, it is kept for reuse

    // A new chooser that runs `close` when the player touches outside it (it hides itself then).
    using Maker = std::function<std::shared_ptr<PopupSpellList>(std::function<void()> close)>;
    static void install(Maker maker);  // an empty maker uninstalls
    static bool installed();
    // nullptr while no battle screens are installed.
    static std::shared_ptr<PopupSpellList> initWithTargetClose(std::function<void()> close);
};

}  // namespace tavix
