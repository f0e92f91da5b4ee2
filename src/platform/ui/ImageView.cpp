/*
 * Shows a still image, a highlighted one or a running sequence of frames, placed within the view's
 * bounds. Images are set directly or read in the background, where a counter lets only the latest
 * request take effect. update picks the frame from the elapsed time, shownImage chooses the
 * picture, and drawContent scales and places it, if asked through a kept scaled copy.
 */
#include "platform/ui/ImageView.h"

#include "platform/engine/LayoutRecord.h"
#include "platform/engine/Texture.h"

#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>

namespace tavix::platform::ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void ImageView::setImage(Image image) {
    // Makes any read still under way out of date, so that it cannot replace this image later.
    ++imageAsks_;
    image_ = std::move(image);
}

void ImageView::readImage(const std::string& path, PicturePlace place, float pixelsPerPoint) {
    // Each request takes a new number. If a second read takes 2 while the first, 1, is under way,
    // the first result finds 1 != 2 and is dropped. Until a picture arrives, the previous one
    // stays.
    const std::uint64_t asked = ++imageAsks_;
    if (TexturePtr cached = TextureCache::cachedImage(path, place)) {
        image_ = Image::fromTexture(std::move(cached), pixelsPerPoint);
        return;
    }
    TextureCache::addImageAsync(path, place, LifeGuard(*this), [this, asked, pixelsPerPoint](TexturePtr picture) {
        if (asked != imageAsks_ || !picture) return;  // another picture asked for since, or none read
        image_ = Image::fromTexture(std::move(picture), pixelsPerPoint);
    });
}

void ImageView::startAnimating() {
    if (frames_.empty()) return;
    animating_ = true;
    elapsed_ = 0;
    frame_ = 0;
}

void ImageView::stopAnimating() {
    animating_ = false;
    frame_ = 0;
}

void ImageView::setKeepsScaledCopy(bool keep) {
    keepsScaledCopy_ = keep;
    if (!keep) scaledCopy_.reset();
}

const Image& ImageView::shownImage() const {
    // The index is limited in case the list of frames is now shorter than when it was computed.
    if (animating_ && !frames_.empty()) return frames_[std::min(frame_, frames_.size() - 1)];
    if (isHighlighted_ && !highlighted_.empty()) return highlighted_;
    return image_;
}

void ImageView::update(double dt) {
    if (!animating_ || frames_.empty()) return;
    // Without a set duration each frame lasts a thirtieth of a second, so six frames take 0.2
    // seconds.
    double whole = frameDuration_ > 0 ? frameDuration_ : double(frames_.size()) / 30.0;
    double each = whole / double(frames_.size());
    elapsed_ += dt;
    // Derived from the total time, so a long step skips frames instead of slowing the sequence.
    // The small term lets sums that round just short of a boundary reach it.
    auto step = std::size_t(std::floor(elapsed_ / each + 1e-9));
    // Six frames played twice stop at step 12, and the view goes back to its still image. A count
    // of zero or less repeats without end.
    if (repeatCount_ > 0 && step >= frames_.size() * std::size_t(repeatCount_)) {
        stopAnimating();
        return;
    }
    frame_ = step % frames_.size();
}

void ImageView::drawContent(Painter& painter) {
    const Image& image = shownImage();
    if (image.empty()) return;
    Rect b = bounds();
    Rect dst = b;
    if (mode_ != ContentMode::ScaleToFill) {
        Size s = image.size();
        if (s.empty()) return;
        // Modes other than AspectFit keep the image's own size, centred, even if it exceeds the
        // bounds. AspectFit takes the smaller ratio: 50 x 25 in 100 x 100 gives 2, so 100 x 50
        // placed 25 down.
        float scale = 1;
        if (mode_ == ContentMode::AspectFit) scale = std::min(b.size.width / s.width, b.size.height / s.height);
        Size d{s.width * scale, s.height * scale};
        dst = {b.minX() + (b.size.width - d.width) / 2, b.minY() + (b.size.height - d.height) / 2, d.width, d.height};
    }
    if (!keepsScaledCopy_) return painter.drawImage(image, dst);
    const TexturePtr picture = image.texture();
    // lock() gives null once the earlier picture is gone, so a new texture at the same address is
    // not taken for it.
    if (scaledPicture_.lock() != picture) {  // another picture shown: the copy was of the one before
        scaledCopy_.reset();
        scaledPicture_ = picture;
    }
    painter.drawImageScaledOnce(image, dst, scaledCopy_);
}

void ImageView::describeLayout(LayoutElement& element) const {
    // Reports the still image's name even while a highlight or a frame is showing, and keeps a
    // filled mark that is already set.
    element.filled = element.filled || !image_.empty() || !frames_.empty();
    if (!image_.name().empty()) element.picture = image_.name();
}

// The part of this class's interface that only the tests use.

ImageView::ImageView(Image image) : image_(std::move(image)) {
    setUserInteractionEnabled(false);
    sizeToFit();
}

void ImageView::sizeToFit() { setFrame({frame().origin, image_.size()}); }

}  // namespace tavix::platform::ui
