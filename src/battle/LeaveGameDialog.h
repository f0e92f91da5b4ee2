#pragma once
// The question before the player leaves a running battle: "LEAVEGAME_CONFIRM", Cancel and OK.
// OK hands the decision to the HUD's leave target (the battle queues the leave behind the replay
// under way); Cancel or a touch outside only closes it and the battle goes on. The HUD makes it
// on the first use of its back button and shows it again on each later use. Main thread.

#include "core/GameResources.h"
#include "views/ConfirmDialog.h"

namespace tavix::battle {

class LeaveGameDialog final : public views::ConfirmDialog {
public:
    using ConfirmDialog::ConfirmDialog;  // initWithTarget:actionOk:
    void show() { showWithText(GameResources::textOf("LEAVEGAME_CONFIRM")); }
};

}  // namespace tavix::battle
