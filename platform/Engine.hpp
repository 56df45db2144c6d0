// One engine context: the object world plus every subsystem the game reaches (tweens, physics, input,
// UI, audio, window and renderer, services). Owned by main (or a test) and passed down; two may exist
// in one process. The frame order is written out in Step().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/World.hpp"
#include "platform/services/Clock.hpp"

namespace platform {

class Audio;
class Hasher;
class Input;
class PhysicsWorld;
class Renderer;
class TweenManager;
class UiSystem;
class Window;

struct EngineConfig {
    bool headless = true;
    // Where the player's files live; empty means the platform's per-user app data directory.
    std::string dataDir{};
    // Root of scene and template files.
    std::string contentDir = RL_CONTENT_DIR;
    int width = 540;
    int height = 960;
    std::uint32_t seed = 1;
    // Analytics and other services read this for test-only switches (e.g. forcing a failed check).
    bool forceServiceFailure = false;
};

// What a state hash covers. Game: the world (clock, objects, routines) and the tween clocks, with effect
// objects (those carrying a particle emitter) left out: their particles follow EngineConfig::seed, and
// they switch themselves off when the last one dies, which is looks rather than play. Full: all of that
// plus the effect objects and every live particle, so it changes with the seed.
enum class HashScope : std::uint8_t { Game, Full };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    World& world() { return *world_; }
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    Audio& audio() { return *audio_; }
    // Null in headless runs: no window and no GL context exist then.
    Window* window() { return window_.get(); }
    Renderer* renderer();
    // The data directory, created when missing, without a trailing separator.
    const std::string& dataDir() const { return dataDir_; }
    Clock& clock() { return clock_; }
    int screenWidth() const;
    int screenHeight() const;

    // One frame of game logic: see the order inside.
    void Step(float deltaTime);
    // Draws the current state into the window (no-op when headless).
    void Render();
    // Pumps window events into input; false once the window was asked to close.
    bool PollEvents();

    // The engine's part of a run's state hash, read between frames; the game adds its own after it.
    void HashState(Hasher& h, HashScope scope = HashScope::Game) const;

private:
    EngineConfig config_;
    std::string dataDir_;
    Clock clock_;
    // Declared in teardown order's reverse: the world goes first, so components can still reach the
    // subsystems from their OnDisable and OnDestroy.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<World> world_;
};

}  // namespace platform
