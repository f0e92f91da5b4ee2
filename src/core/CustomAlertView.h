#pragma once
// An alert that draws and lays out nothing of its own: only its subviews show. The game does not
// use this class.

#include "platform/ui/AlertView.h"

namespace tavix {

class CustomAlertView : public platform::ui::AlertView {
public:
    using AlertView::AlertView;

    void drawContent(platform::ui::Painter&) override {}  // only the subviews show
    void layoutSubviews() override {}                     // they keep the frames they were given
};

}  // namespace tavix
