#pragma once
// The spinning "busy" wheel: twelve spokes, the brightest turning once a second.

#include "platform/ui/View.h"

namespace tavix::platform::ui {

enum class IndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(IndicatorStyle style = IndicatorStyle::White);

    void setStyle(IndicatorStyle style);
    void setColor(Color4B colour) { colour_ = colour; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    void setHidesWhenStopped(bool on);
    int currentSpoke() const { return spoke_; }

    void update(double dt) override;
    void drawContent(Painter& painter) override;

private:
    Color4B colour_{255, 255, 255, 255};
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    double elapsed_ = 0;
    int spoke_ = 0;
};

}  // namespace tavix::platform::ui
