#include "platform/Engine.hpp"

#include <spdlog/spdlog.h>

#include <typeinfo>

#include "platform/audio/Audio.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/WorldHash.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/services/DataDir.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

namespace {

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
    dataDir_ = ResolveDataDir(config_.dataDir);
    if (!config_.headless) window_ = Window::Open(config_);
    audio_ = std::make_unique<Audio>(config_.headless || !window_);
    tweens_ = std::make_unique<TweenManager>();
    physics_ = std::make_unique<PhysicsWorld>();
    input_ = std::make_unique<Input>();
    ui_ = std::make_unique<UiSystem>(*this);
    world_ = std::make_unique<World>(this);
    physics_->WatchTransforms(*world_);
    world_->SetSceneBuilder([this](Scene& scene) { return BuildSceneFromContent(scene, config_.contentDir); });
}

Engine::~Engine() {
    // Components go first, while every subsystem they talk to still exists.
    world_.reset();
}

Renderer* Engine::renderer() { return window_ ? &window_->renderer() : nullptr; }

int Engine::screenWidth() const { return window_ ? window_->width() : config_.width; }
int Engine::screenHeight() const { return window_ ? window_->height() : config_.height; }

void Engine::Step(float deltaTime) {
    world_->BeginFrame(deltaTime);  // finished unloads, requested loads, Start calls
    input_->Dispatch(*this);        // taps reach UI controls first, the world only when no control took them
    physics_->Step(deltaTime);
    world_->RunUpdates();
    world_->RunRoutines();
    tweens_->Step(deltaTime);
    audio_->Step(deltaTime);  // clocks the silent backend's voices
    ui_->Update(*this);
    world_->RunLateUpdates();
    world_->EndFrame();  // deferred destroys
}

void Engine::Render() {
    if (!window_) return;
    Renderer& r = window_->renderer();
    r.DrawWorld(*world_);
    ui_->Draw(r);
    window_->Present();
}

void Engine::HashState(Hasher& h, HashScope scope) const {
    WorldHashOptions options;
    if (scope == HashScope::Game)
        options.leaveOutCarriersOf = IsEffect;
    else
        options.component = AddParticles;
    HashWorld(*world_, h, options);
    tweens_->HashState(h);
}

bool Engine::PollEvents() { return window_ ? window_->PollEvents(*this) : true; }

}  // namespace platform
