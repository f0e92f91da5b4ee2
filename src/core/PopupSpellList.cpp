#include "core/PopupSpellList.h"

namespace tavix {

namespace {
PopupSpellList::Maker& installedMaker() {
    static PopupSpellList::Maker maker;
    return maker;
}
}  // namespace

void PopupSpellList::install(Maker maker) { installedMaker() = std::move(maker); }

bool PopupSpellList::installed() { return static_cast<bool>(installedMaker()); }

std::shared_ptr<PopupSpellList> PopupSpellList::initWithTargetClose(std::function<void()> close) {
    const Maker& maker = installedMaker();
    return maker ? maker(std::move(close)) : nullptr;
}

}  // namespace tavix
