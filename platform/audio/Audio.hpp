// Placeholder until the audio module lands: a silent device in headless runs.
#pragma once

namespace platform {

class Audio {
public:
    explicit Audio(bool /*headless*/) {}
};

}  // namespace platform
