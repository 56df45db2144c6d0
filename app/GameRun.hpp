// One run of the game between frames: the engine and what drives it (bot, replay feed, recorder,
// content watch, screenshot, time limit), owned by whoever runs the loop. The desktop calls Frame() in
// a while loop (app/Run.cpp); a browser calls it from its frame callback, since a page's frame must
// return to the browser. Main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "app/FrameHashes.hpp"
#include "app/Recording.hpp"
#include "app/RunFolder.hpp"
#include "app/RunOptions.hpp"
#include "app/SceneCheck.hpp"

namespace platform {
class Engine;
class SharedParses;
}  // namespace platform

namespace app {

class Autoplay;
class ContentWatch;

// Bad content stops the program before any frame runs: the scene it starts with and the level scene
// that the loading screen builds later, whose fault would otherwise show only mid-game. False (after
// logging every problem) when either has one.
// With `parses`, the files are parsed once for the check and the game that shares them; with `levels`,
// what the check saw of the level scene.
bool CheckScenes(const std::string& scene, const std::string& contentDir,
                 const std::shared_ptr<platform::SharedParses>& parses = nullptr,
                 LevelSceneFacts* levels = nullptr);

class GameRun {
public:
    // Checks the content, opens the engine and loads the first scene; nullptr when the run cannot
    // start, with `exitCode` set (the reason is logged).
    static std::unique_ptr<GameRun> Begin(const RunOptions& options, int& exitCode);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame: window events, a step of game time, the bot and the watch, the picture, a due
    // screenshot. False once the run is over; Finish() then tells how it ended.
    bool Frame();
    // Asks the run to end at the next frame (a signal, a closed page): saves queued so far are written.
    void RequestEnd() { endRequested_ = true; }
    // The exit code, after the record/replay end line; call once, when Frame() has returned false.
    int Finish();

    platform::Engine& engine() { return *engine_; }
    // Frames drawn so far (the web page waits for the first).
    long long framesDrawn() const { return framesDrawn_; }

private:
    explicit GameRun(const RunOptions& options);
    int Setup();
    bool SetUpRecorder();
    int End(const char* why, int code);
    bool CheckFrame();
    float NextDeltaTime();
    enum class Shot { NotDue, Taken, Failed };
    Shot TakeScreenshotWhenDue();

    RunOptions options_;
    std::string watched_;  // the designer's content folder under --watch
    std::optional<RunFolder> staging_;
    std::optional<Recording> replay_;
    // Declared before the engine so they outlive it: the engine writes into them until the end.
    std::optional<RunFolder> fresh_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<HashTrace> trace_;
    std::optional<ReplayFeed> feed_;
    std::unique_ptr<ContentWatch> watch_;
    std::unique_ptr<Autoplay> bot_;
    float fixedDt_ = 0.0f;  // 0: real time between frames
    double limit_ = -1.0;   // game seconds the run may last; < 0: no limit
    bool shotTaken_ = true;
    bool endRequested_ = false;
    int errorCode_ = 0;      // set when a frame ended the run in error
    bool diverged_ = false;  // the replay drifted from its recording (said when it did)
    long long framesDrawn_ = 0;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace app
