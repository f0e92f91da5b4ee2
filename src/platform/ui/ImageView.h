#pragma once
// A still image, or a sequence of images shown one after another. Takes no touches unless
// told to.

#include "platform/ui/View.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::platform::ui {

enum class ContentMode { ScaleToFill, AspectFit, Center };

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);

    void setImage(Image image);  // a picture still being read for the view (readImage) then never shows
    // Shows the picture file at `path` read for a place off the main thread
    // (TextureCache::addImageAsync), at `pixelsPerPoint`: at once when the cache holds it, else
    // once read. Until then, and when it cannot be read, the view shows what it showed. A later
    // setImage or readImage wins over a read still on its way.
    void readImage(const std::string& path, PicturePlace place, float pixelsPerPoint = 2);
    const Image& image() const { return image_; }
    // Drawn upright at another size than its picture's, the view keeps a copy of the picture
    // scaled to the pixels it covers and draws that: the picture is scaled once, and again only
    // when that size changes (the window's), rather than in every frame. For a big picture drawn
    // at a steady size (the town's); as Sprite::setKeepsScaledCopy, only where the renderer
    // scales in software.
    void setKeepsScaledCopy(bool keep);

    // The sequence: each image for duration / count seconds; `repeatCount` 0 repeats forever.
    void setAnimationImages(std::vector<Image> images) { frames_ = std::move(images); }
    void setAnimationDuration(double seconds) { frameDuration_ = seconds; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // The picture drawn now.
    const Image& shownImage() const;

    void update(double dt) override;
    void drawContent(Painter& painter) override;
    void describeLayout(LayoutElement& element) const override;

private:
    Image image_;
    Image highlighted_;
    bool isHighlighted_ = false;
    ContentMode mode_ = ContentMode::ScaleToFill;
    std::vector<Image> frames_;
    double frameDuration_ = 0;  // the whole sequence; 0 = 1/30 s per image
    int repeatCount_ = 0;
    bool animating_ = false;
    double elapsed_ = 0;
    std::size_t frame_ = 0;
    std::uint64_t imageAsks_ = 0;  // the images set or asked for so far: a read answers only the last
    bool keepsScaledCopy_ = false;
    TexturePtr scaledCopy_;                  // while keepsScaledCopy_
    std::weak_ptr<Texture> scaledPicture_;  // the picture it was made from

public:
    // The part of this class's interface that only the tests use.
    explicit ImageView(Image image);  // sized to the image, at (0, 0)

    bool keepsScaledCopy() const { return keepsScaledCopy_; }
    void sizeToFit();
    const std::vector<Image>& animationImages() const { return frames_; }

    // The rest of this class's interface, which the game does not use.
    const Image& highlightedImage() const { return highlighted_; }
    void setHighlightedImage(Image image) { highlighted_ = std::move(image); }
    bool isHighlighted() const { return isHighlighted_; }
    void setHighlighted(bool on) { isHighlighted_ = on; }
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode) { mode_ = mode; }
    std::size_t currentFrame() const { return frame_; }
};

}  // namespace tavix::platform::ui
