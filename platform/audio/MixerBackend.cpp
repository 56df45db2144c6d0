#include "platform/audio/MixerBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/audio/AudioHost.hpp"
#include "platform/audio/Synth.hpp"

namespace platform {

namespace {
constexpr int kRate = 44100;

int MixerVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The sound libraries below SDL write their own complaints straight to stderr (a machine without a
// sound card gets a screen of them) before SDL reports one error. While opening the device, stderr
// goes to a scratch file; its lines are logged at debug level afterwards, and the caller says once
// what happened.
class StderrToDebugLog {
public:
    StderrToDebugLog() {
        std::fflush(stderr);
        scratch_ = std::tmpfile();
        saved_ = scratch_ ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0) dup2(fileno(scratch_), STDERR_FILENO);
    }
    ~StderrToDebugLog() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        if (!scratch_) return;
        std::rewind(scratch_);
        char line[512];
        while (std::fgets(line, sizeof line, scratch_)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty()) spdlog::debug("audio: {}", text);
        }
        std::fclose(scratch_);
    }
    StderrToDebugLog(const StderrToDebugLog&) = delete;
    StderrToDebugLog& operator=(const StderrToDebugLog&) = delete;

private:
    std::FILE* scratch_ = nullptr;
    int saved_ = -1;
};
}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open() {
    std::string failure;
    {
        StderrToDebugLog quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = fmt::format("no audio driver ({})", SDL_GetError());
        } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            failure = fmt::format("cannot open the sound device ({})", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        spdlog::warn("audio: {}; playing silently", failure);
        return nullptr;
    }
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    Mix_AllocateChannels(kChannels);
    if (!backend->LoadClips()) return nullptr;  // the destructor closes the device again
    WatchAudioHost();
    return backend;
}

bool MixerBackend::LoadClips() {
    for (int i = 1; i < kAudioClipCount; ++i) {
        const auto clip = static_cast<AudioClip>(i);
        const std::vector<std::uint8_t> wav = EncodeWav(Synthesize(clip, kRate));
        // The mixer converts to the device format and keeps its own copy, so `wav` may go.
        chunks_[static_cast<std::size_t>(i)] =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunks_[static_cast<std::size_t>(i)]) {
            spdlog::warn("audio: cannot load clip '{}' ({}); playing silently", AudioClipName(clip),
                         Mix_GetError());
            return false;
        }
    }
    return true;
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& c : chunks_)
        if (c) Mix_FreeChunk(std::exchange(c, nullptr));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerBackend::Start(AudioClip clip, float gain, bool loop) {
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(clip)];
    if (!chunk) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_Playing(ch)) continue;
        // Volume first, so the clip never starts at the channel's previous level.
        Mix_Volume(ch, MixerVolume(gain));
        return Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
    }
    return -1;
}

void MixerBackend::Stop(int channel) {
    if (channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
}

bool MixerBackend::IsPlaying(int channel) const {
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

void MixerBackend::SetGain(int channel, float gain) {
    if (channel >= 0 && channel < kChannels) Mix_Volume(channel, MixerVolume(gain));
}

void MixerBackend::SetMasterGain(float gain) {
    Mix_MasterVolume(MixerVolume(gain));
}

void MixerBackend::PauseAll(bool paused) {
    // A paused channel still counts as playing, so Start leaves it alone until it resumes.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool MixerBackend::IsPaused(int channel) const {
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0 && Mix_Paused(channel) != 0;
}

}  // namespace platform
