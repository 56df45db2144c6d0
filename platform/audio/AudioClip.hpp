// The engine's sound clips: every clip is synthesized in code, so a clip is named by this enum and
// scene files name it by its lower-case string ("shot", "music"). No state; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

enum class AudioClip : std::uint8_t { None, Shot, Hit, Break, Coin, Click, Fail, Win, Music };

inline constexpr int kAudioClipCount = static_cast<int>(AudioClip::Music) + 1;

// Scene-file names in enum order ("none" first), for FieldVisitor::Enum.
const std::vector<std::string_view>& AudioClipNames();
std::string_view AudioClipName(AudioClip clip);
std::optional<AudioClip> AudioClipFromName(std::string_view name);

// Length of the synthesized clip in seconds (0 for None); the silent backend times voices with it.
float AudioClipSeconds(AudioClip clip);

}  // namespace platform
