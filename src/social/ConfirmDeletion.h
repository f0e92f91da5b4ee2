#pragma once
// A deletion from the social screens lasts: the player is asked first (CANCEL or OK). `remove`
// runs on OK while `owner` still lives.

#include "core/GameResources.h"
#include "platform/ui/Trackable.h"
#include "views/AlertDialog.h"

#include <functional>
#include <string>
#include <utility>

namespace tavix::social {

inline void confirmDeletion(const std::string& question, platform::ui::LifeGuard owner, std::function<void()> remove) {
    views::AlertDialog::show("", question, {GameResources::textOf("CANCEL"), GameResources::textOf("OK")},
                             [owner = std::move(owner), remove = std::move(remove)](int button) {
                                 if (button == 1 && owner.alive()) remove();
                             });
}

}  // namespace tavix::social
