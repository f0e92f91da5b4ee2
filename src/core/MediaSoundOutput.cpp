/*
 * Passes each sound request straight on to the platform's static sound player, and vibration to
 * the platform's vibration call. The class keeps no state and does not look at the sound or
 * vibrate settings, so callers must check those before calling.
 */
#include "core/MediaSoundOutput.h"

#include "platform/media/SoundPlayer.h"
#include "platform/media/Vibration.h"

namespace tavix {
using platform::SoundPlayer;

void MediaSoundOutput::playEffect(std::string_view file) { SoundPlayer::playEffect(file); }
void MediaSoundOutput::preloadEffect(std::string_view file) { SoundPlayer::preloadEffect(file); }
void MediaSoundOutput::playMusic(std::string_view file, bool loop) { SoundPlayer::playMusic(file, loop); }
void MediaSoundOutput::preloadMusic(std::string_view file) { SoundPlayer::preloadMusic(file); }
void MediaSoundOutput::stopMusic() { SoundPlayer::stopMusic(); }
void MediaSoundOutput::pauseMusic() { SoundPlayer::pauseMusic(); }
void MediaSoundOutput::resumeMusic() { SoundPlayer::resumeMusic(); }
void MediaSoundOutput::vibrate() { platform::Vibration::vibrate(); }

}  // namespace tavix
