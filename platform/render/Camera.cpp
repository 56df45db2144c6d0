#include "platform/render/Camera.hpp"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/PortableMath.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SceneWalk.hpp"

namespace platform {

void Camera::Fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClip", nearClip);
    v("farClip", farClip);
    v("clearColor", clearColor);
    v("mainCamera", mainCamera);
}

// The inverse of the camera's unscaled pose. No axis is flipped: view space keeps the world's
// handedness (x right, y up, z forward), which is also the handedness of GL's clip space.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearZ = std::max(nearClip, 1e-4f);
    const float farZ = std::max(farClip, nearZ * 1.001f);
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    // glm::perspectiveLH_NO's matrix, with our own tangent: what the camera sees places things in the
    // world (a coin flies from where a gem stood on screen), so no C library's rounding may enter it.
    const float tanHalf = pm::Tan(fov * 0.5f);
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (std::max(aspect, 1e-4f) * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = (farZ + nearZ) / (farZ - nearZ);
    m[2][3] = 1.0f;
    m[3][2] = -(2.0f * farZ * nearZ) / (farZ - nearZ);
    return m;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * view;
    if (clip.w == 0.0f) return {0.0f, 0.0f, 0.0f};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, view.z};
}

namespace {
// The cameras live now in one world; with just one, main() need not walk the scene for it.
struct LiveCameras {
    std::vector<Camera*> list;
};
}  // namespace

void Camera::OnEnable() {
    world().systems().Own<LiveCameras>().list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(world().systems().Own<LiveCameras>().list, this);
}

Camera* Camera::main(World& world) {
    // The usual case, one camera: no walk (the shot ray asks for the main camera at every shot).
    const LiveCameras* live = world.systems().FindOwn<LiveCameras>();
    if (!live || live->list.empty()) return nullptr;
    if (live->list.size() == 1) return live->list.front();
    Camera* first = nullptr;
    Camera* marked = nullptr;
    ForEachActiveObject(world, [&](GameObject& o) {
        if (marked) return;
        auto* c = o.GetComponent<Camera>();
        if (!c || !c->isActiveAndEnabled()) return;
        if (!first) first = c;
        if (c->mainCamera) marked = c;
    });
    return marked ? marked : first;
}

}  // namespace platform
