/*
 * Looks up clip names and lengths in two tables indexed by the clip's numeric value, so both must
 * list the clips in the same order as the enum.
 */
#include "platform/audio/AudioClip.hpp"

#include <array>

namespace platform {

namespace {
// Entries left out at the end would be zero-filled without an error and read as 0 seconds. Music
// is 16 beats of 0.5 s, hence 8.
constexpr std::array<float, kAudioClipCount> kSeconds = {
    0.0f,   // none
    0.18f,  // shot
    0.12f,  // hit
    0.45f,  // break
    0.30f,  // coin
    0.04f,  // click
    0.70f,  // fail
    0.90f,  // win
    8.0f,   // music: four bars at 120 beats a minute
};
}  // namespace

const std::vector<std::string_view>& AudioClipNames() {
    static const std::vector<std::string_view> names = {"none",  "shot", "hit", "break", "coin",
                                                        "click", "fail", "win", "music"};
    return names;
}

std::string_view AudioClipName(AudioClip clip) {
    const auto i = static_cast<std::size_t>(clip);
    return i < AudioClipNames().size() ? AudioClipNames()[i] : std::string_view{};
}

// The match is exact and case-sensitive; "none" gives a clip, while an unknown name gives nullopt.
std::optional<AudioClip> AudioClipFromName(std::string_view name) {
    const auto& names = AudioClipNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<AudioClip>(i);
    return std::nullopt;
}

float AudioClipSeconds(AudioClip clip) {
    const auto i = static_cast<std::size_t>(clip);
    return i < kSeconds.size() ? kSeconds[i] : 0.0f;
}

}  // namespace platform
