#pragma once
// The sound output on the platform's sound player; vibration is the platform's (none here).

#include "core/CoreServices.h"

namespace tavix {

class MediaSoundOutput final : public SoundOutput {
public:
    void playEffect(std::string_view file) override;
    void preloadEffect(std::string_view file) override;
    void playMusic(std::string_view file, bool loop) override;
    void preloadMusic(std::string_view file) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void vibrate() override;
};

}  // namespace tavix
