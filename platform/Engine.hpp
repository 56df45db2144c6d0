// The top-level assembly of one engine context: the object world plus every subsystem serving it
// (tweens, physics, input, UI, audio, window and renderer, run context), each registered in the world
// by type so components reach them through their world, never through this class. Included by app/,
// tests and benches only; two may exist in one process, each with its own world, component pool and
// manager slots: Step, Render and PollEvents make their world the current one (World::Stepping) while
// they run. The frame order is written out in Step(). The renderer always exists: over GL when a window
// opened, over the null backend otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Pause.hpp"
#include "platform/core/World.hpp"
#include "platform/run/RunContext.hpp"
#include "platform/services/OpenUrl.hpp"
#include "platform/window/PlayArea.hpp"
#include "platform/window/WindowHost.hpp"

namespace platform {

class Audio;
class Hasher;
class Registry;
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
    // The data directory is a folder the run made for itself and removes at its end (the bot's and the
    // report's temporaries): its saves skip the flushes to disk. Never for a player's folder.
    bool scratchData = false;
    // Root of scene and template files.
    std::string contentDir = RL_CONTENT_DIR;
    int width = 540;
    int height = 960;
    std::uint32_t seed = 1;
    // Width / height of the play area the world and UI are drawn in, centred in a wider window with the
    // sky beside it; 0 uses the whole window.
    float playAspect = 0.0f;
    // Opens the window at the size kept in the data directory's settings file and keeps it there.
    bool rememberWindowSize = false;
    // A window losing the keyboard focus pauses the game (not wanted for scripted or recorded runs).
    bool pauseOnFocusLoss = true;
    // This key (an SDL keycode; 0 for none) presses like a pointer at the play area's centre.
    int tapKey = ' ';
    // The GL context a window asks for: the build's own (WebGL2's ES 3.0 in a browser) unless a test
    // wants the other.
    GlContextKind glContext = HostGlContext();
};

// What a state hash covers. Game: the world (clock, objects, routines) and the tween clocks, with effect
// objects (those carrying a particle emitter) left out: their particles follow EngineConfig::seed, and
// they switch themselves off when the last one dies, which is looks rather than play. Full: all of that
// plus the effect objects and every live particle, so it changes with the seed.
// Hands every engine room's component types and operations to `r`, bottom up; the program calls it once,
// before its first world.
void RegisterEngineTypes(Registry& r);

enum class HashScope : std::uint8_t { Game, Full };
// The parts of the engine's state, hashed apart so two runs that drift apart say where first: physics
// (every body's pose and motion in the solver), tweens (their clocks), objects (the world: clock,
// objects, routines).
enum class StatePart : std::uint8_t { Physics, Tweens, Objects };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    World& world() { return *world_; }
    const World& world() const { return *world_; }
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    Audio& audio() { return *audio_; }
    // Null in headless runs: no window and no GL context exist then.
    Window* window() { return window_.get(); }
    Renderer& renderer() { return *renderer_; }
    // The data directory, created when missing, without a trailing separator.
    const std::string& dataDir() const { return run_.dataDir; }
    Clock& clock() { return run_.clock; }
    // The window's logical size (the configured one when headless).
    int screenWidth() const;
    int screenHeight() const;
    // Where the world and UI are drawn inside that, in logical window pixels.
    PlayArea playArea() const;
    Pause& pause() { return pause_; }
    // Frames of the loop so far, paused ones too (the world's frame count stands still while paused):
    // a recording keys its input by it, so a replay routes each event on the same frame.
    const std::int64_t& stepCount() const { return steps_; }

    // One frame of game logic: see the order inside. While paused only input runs (the UI takes
    // clicks, a world tap resumes instead of firing) and a hold's tick; game time stands still.
    void Step(float deltaTime);
    // Draws the current state into the window. A no-op when headless: nothing would be seen, and the
    // bot runs many times faster than real time; tests that want the draw list ask renderer() for it.
    void Render();
    // Pumps window events into input; false once the window was asked to close. The focus loss they carry
    // pauses.
    bool PollEvents();

    // The engine's part of a run's state hash, read between frames; the game adds its own after it.
    void HashState(Hasher& h, HashScope scope = HashScope::Game) const;
    // One part of it on its own (physics is in no HashState: the objects carry the bodies' poses).
    std::uint64_t PartHash(StatePart part, HashScope scope = HashScope::Game) const;

private:
    void SaveWindowSize() const;

    EngineConfig config_;
    RunContext run_;
    UrlOpener opener_;
    std::int64_t steps_ = 0;
    Pause pause_;
    // Declared in teardown order's reverse: the world goes first, so components can still reach the
    // subsystems from their OnDisable and OnDestroy.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;  // its GL objects go while the window's context still exists
    std::unique_ptr<Audio> audio_;
    Subscription pauseSound_;  // pauses the audio with the game; cut before the audio goes
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<World> world_;
};

}  // namespace platform
