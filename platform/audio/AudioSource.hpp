// A component that plays one clip through its engine's Audio: clip, volume, loop and play-on-enable
// are designer fields. Disabling the component (or its object) stops its sound. Main thread only.
#pragma once

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

namespace platform {

class AudioSource : public Component {
public:
    AudioClip clip = AudioClip::None;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // plays each time the source becomes enabled

    void Fields(FieldVisitor& v) override;

    // Starts the clip from its beginning (stopping this source's previous sound). Does nothing while
    // the source is disabled or inactive, or in a world without an engine.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Playing, but held where it is by the game's pause.
    bool isPaused() const;
    // Also changes the sound that is playing now.
    void SetVolume(float v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Audio* audio() const;

    AudioVoice voice_ = 0;
};

}  // namespace platform
