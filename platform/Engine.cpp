#include "platform/Engine.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/anim/Register.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/Register.hpp"
#include "platform/content/Register.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/WorldHash.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/fx/Register.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Register.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Register.hpp"
#include "platform/render/NullBackend.hpp"
#include "platform/render/Register.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/gl/GlBackend.hpp"
#include "platform/run/DataDir.hpp"
#include "platform/services/SettingsFile.hpp"
#include "platform/tween/Register.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Register.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/window/Window.hpp"

namespace platform {

namespace {

// GL when a window (and so a context) exists, else the null backend sized like the configured screen.
std::unique_ptr<Renderer> MakeRenderer(const Window* window, const EngineConfig& config) {
    if (!window) {
        auto renderer = std::make_unique<Renderer>(std::make_unique<NullBackend>());
        renderer->SetDrawableSize(config.width, config.height);
        return renderer;
    }
    auto gl = std::make_unique<GlBackend>();
    if (!gl->ok()) spdlog::error("render: shaders failed to build; the world will not be drawn");
    auto renderer = std::make_unique<Renderer>(std::move(gl));
    renderer->SetDrawableSize(window->drawableWidth(), window->drawableHeight());
    return renderer;
}

bool IsEffect(const std::type_info& type) {
    return type == typeid(ParticleEmitter);
}

void AddParticles(const Component& c, Hasher& h) {
    if (typeid(c) != typeid(ParticleEmitter)) return;
    const auto* emitter = static_cast<const ParticleEmitter*>(&c);
    h.Add(static_cast<std::uint64_t>(emitter->liveCount()));
    for (const Particle& p : emitter->particles()) {
        for (int i = 0; i < 3; ++i) {
            h.Add(p.position[i]);
            h.Add(p.velocity[i]);
        }
        for (int i = 0; i < 4; ++i) h.Add(p.color[i]);
        for (const float v : {p.size, p.angle, p.spin, p.age, p.lifetime, p.startAlpha}) h.Add(v);
    }
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    run_.dataDir = ResolveDataDir(config_.dataDir);
    run_.seed = config_.seed;
    if (config_.scratchData) run_.saves = files::Durability::Scratch;
    // A headless run has no one to see a browser: the store link is only logged.
    opener_.logOnly = config_.headless;
    if (!config_.headless) {
        WindowDesc desc{.width = config_.width, .height = config_.height, .context = config_.glContext};
        if (config_.rememberWindowSize && !run_.dataDir.empty())
            if (const auto size = SettingsFile::Load(run_.dataDir).windowSize()) {
                desc.width = size->x;
                desc.height = size->y;
            }
        window_ = Window::Open(desc);
    }
    renderer_ = MakeRenderer(window_.get(), config_);
    audio_ = std::make_unique<Audio>(config_.headless || !window_);
    tweens_ = std::make_unique<TweenManager>();
    physics_ = std::make_unique<PhysicsWorld>();
    input_ = std::make_unique<Input>();
    world_ = std::make_unique<World>();
    // What the UI and the systems set up may already reach components of this world.
    World::Stepping guard(*world_);
    // The UI lays out in the play area, not the whole window: its corners are the play area's.
    ui_ = std::make_unique<UiSystem>(*world_, config_.contentDir, [this] { return playArea().size; });
    ui_->SetScreenOrigin([this] { return playArea().origin; });
    input_->SetPressLayer(ui_.get());
    // A paused game takes no shot: the first tap that would fire resumes it instead.
    input_->SetWorldGate([this] {
        if (!pause_.paused()) return true;
        pause_.End();
        return false;
    });
    // Music and sounds stop where they are while the game is paused, and go on from there.
    pauseSound_ = pause_.AddListener([this](bool paused) { audio_->SetPaused(paused); });
    input_->SetFocusListener([this](bool focused) {
        if (!focused && config_.pauseOnFocusLoss) pause_.Begin(Pause::Reason::FocusLost);
    });
    // The sky beside the play area of a wide window is no place to shoot at.
    input_->SetWorldArea([this](glm::vec2 p) { return playArea().Contains(p); });
    if (config_.tapKey != 0)
        input_->SetTapKey(config_.tapKey, [this] {
            const PlayArea area = playArea();
            return area.origin + area.size * 0.5f;
        });
    physics_->WatchTransforms(*world_);
    Systems& systems = world_->systems();
    systems.Set(&run_);
    systems.Set(&opener_);
    systems.Set(&pause_);
    systems.Set(audio_.get());
    systems.Set(tweens_.get());
    systems.Set(physics_.get());
    systems.Set(input_.get());
    systems.Set(ui_.get());
    world_->SetSceneBuilder(
        [this](Scene& scene) { return BuildSceneFromContent(scene, config_.contentDir); });
}

Engine::~Engine() {
    // Components go first, while every subsystem they talk to still exists.
    world_.reset();
    SaveWindowSize();
}

void Engine::SaveWindowSize() const {
    if (!window_ || !config_.rememberWindowSize || run_.dataDir.empty()) return;
    // Read again: whatever else keeps its preferences there may have written since the start.
    SettingsFile settings = SettingsFile::Load(run_.dataDir);
    if (settings.windowSize() == window_->windowedSize()) return;
    settings.SetWindowSize(window_->windowedSize());
    settings.Save();
}

PlayArea Engine::playArea() const {
    return FitPlayArea({screenWidth(), screenHeight()}, config_.playAspect);
}

int Engine::screenWidth() const {
    return window_ ? window_->width() : config_.width;
}
int Engine::screenHeight() const {
    return window_ ? window_->height() : config_.height;
}

void Engine::Step(float deltaTime) {
    // The systems between the world's phases call into its components too.
    World::Stepping guard(*world_);
    ++steps_;
    if (pause_.paused()) {
        input_->Dispatch(world_->time().time);
        pause_.TickHold(deltaTime);  // a full-screen ad's countdown runs on while the game waits
        return;
    }
    world_->BeginFrame(deltaTime);  // finished unloads, requested loads, Start calls
    input_->Dispatch(
        world_->time().time);  // taps reach UI controls first, the world only when none took them
    physics_->Step(deltaTime);
    world_->RunUpdates();
    world_->RunRoutines();
    tweens_->Step(deltaTime);
    audio_->Step(deltaTime);  // clocks the silent backend's voices
    ui_->Update();
    world_->RunLateUpdates();
    world_->EndFrame();  // deferred destroys
}

void Engine::Render() {
    if (!window_) return;
    World::Stepping guard(*world_);
    renderer_->SetDrawableSize(window_->drawableWidth(), window_->drawableHeight());
    // The play area in drawable pixels (more than logical ones on high-DPI screens), GL's origin
    // bottom-left.
    const PlayArea area = playArea();
    const float sx =
        static_cast<float>(window_->drawableWidth()) / static_cast<float>(std::max(screenWidth(), 1));
    const float sy =
        static_cast<float>(window_->drawableHeight()) / static_cast<float>(std::max(screenHeight(), 1));
    const int x = static_cast<int>(std::lround(area.origin.x * sx));
    const int w = static_cast<int>(std::lround(area.size.x * sx));
    const int h = static_cast<int>(std::lround(area.size.y * sy));
    const int y = window_->drawableHeight() - static_cast<int>(std::lround(area.origin.y * sy)) - h;
    renderer_->SetViewport(x, y, w, h);
    renderer_->DrawWorld(*world_);
    if (UiPainter* painter = renderer_->uiPainter()) ui_->Paint(*painter);
    window_->Present();
}

namespace {

WorldHashOptions OptionsFor(HashScope scope) {
    WorldHashOptions options;
    if (scope == HashScope::Game)
        options.leaveOutCarriersOf = IsEffect;
    else
        options.component = AddParticles;
    return options;
}

}  // namespace

void Engine::HashState(Hasher& h, HashScope scope) const {
    HashWorld(*world_, h, OptionsFor(scope));
    tweens_->HashState(h);
}

std::uint64_t Engine::PartHash(StatePart part, HashScope scope) const {
    Hasher h;
    switch (part) {
        case StatePart::Physics:
            physics_->HashState(h);
            break;
        case StatePart::Tweens:
            tweens_->HashState(h);
            break;
        case StatePart::Objects:
            HashWorld(*world_, h, OptionsFor(scope));
            break;
    }
    return h.value();
}

bool Engine::PollEvents() {
    if (!window_) return true;
    World::Stepping guard(*world_);
    return window_->PollEvents(*input_);
}

void RegisterEngineTypes(Registry& r) {
    content::Register(r);
    tween::Register(r);
    audio::Register(r);
    input::Register(r);
    physics::Register(r);
    ui::Register(r);
    anim::Register(r);
    fx::Register(r);
    render::Register(r);
}

}  // namespace platform
