/*
 * Start sets the mirrored scale, and Update looks the main camera up anew each frame, so a change
 * of camera is followed.
 */
#include "game/utility/LookAtCamera.hpp"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/LookAt.hpp"
#include "platform/render/Camera.hpp"

namespace game {

void LookAtCamera::Start() {
    // Replaces whatever local scale the scene gave the object.
    transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
}

void LookAtCamera::Update() {
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera) {
        if (!warned_) spdlog::warn("look-at-camera {}: no camera to face", gameObject().Path());
        // Never cleared, so each component warns once at most.
        warned_ = true;
        return;
    }
    platform::LookAt(transform(), camera->transform().position());
}

}  // namespace game
