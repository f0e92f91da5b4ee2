#pragma once
// An alert that draws and lays out nothing of its own: only its subviews show. Nothing in the
// client makes one.

#include "platform/ui/AlertView.h"

namespace tavix {

class CustomAlertView : public platform::ui::AlertView {
public:
    using AlertView::AlertView;

    void drawContent(platform::ui::Painter&) override {}
    void layoutSubviews() override {}
};

}  // namespace tavix
