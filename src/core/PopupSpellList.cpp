/*
 * Holds one process-wide maker in a function-local static, built at its first use, so install()
 * works even while other statics are being initialised; without a maker initWithTargetClose()
 * answers nullptr.
 */
#include "core/PopupSpellList.h"

namespace tavix {

namespace {
PopupSpellList::Maker& spellListMaker() {
    static PopupSpellList::Maker maker;
    return maker;
}
}  // namespace

void PopupSpellList::install(Maker maker) { spellListMaker() = std::move(maker); }

bool PopupSpellList::installed() { return static_cast<bool>(spellListMaker()); }

std::shared_ptr<PopupSpellList> PopupSpellList::initWithTargetClose(std::function<void()> close) {
    const Maker& maker = spellListMaker();
    return maker ? maker(std::move(close)) : nullptr;
}

}  // namespace tavix
