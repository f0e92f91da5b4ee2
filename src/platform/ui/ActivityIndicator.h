#pragma once
// The spinning "busy" wheel: twelve spokes, the brightest turning once a second.

#include "platform/ui/View.h"

namespace tavix::platform::ui {

enum class IndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(IndicatorStyle style = IndicatorStyle::White);

    void setStyle(IndicatorStyle style);
    void startAnimating();
    void stopAnimating();

    void update(double dt) override;
    void drawContent(Painter& painter) override;

private:
    Color4B colour_{255, 255, 255, 255};
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    double elapsed_ = 0;
    int spoke_ = 0;

public:
    // The part of this class's interface that only the tests use.
    int currentSpoke() const { return spoke_; }

    // The rest of this class's interface, which the game does not use.
    void setColor(Color4B colour) { colour_ = colour; }
    bool isAnimating() const { return animating_; }
    void setHidesWhenStopped(bool on);
};

}  // namespace tavix::platform::ui
