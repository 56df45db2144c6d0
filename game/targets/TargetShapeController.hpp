// The shape of a normal station: one child object per target skin, indexed by skin id; shows the skin
// in use for the level, plays its entrance, punches on hits and hands its break-up to ExplodeManager.
#pragma once

#include <vector>

#include "game/targets/IShotable.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace game {

class TargetShapeController : public platform::Component, public IShotable {
public:
    static constexpr float kPunch = 1.2f;

    std::vector<platform::Ref<platform::GameObject>> targetSkins;  // by skin id; entry 0 for id 0
    platform::Ref<platform::GameObject> shapeReference;            // the skin shown now

    void Fields(platform::FieldVisitor& v) override;

    // Shows the level's skin (the hub's TargetIDForTheLevel).
    void SetActiveTargetShape() override;
    // Shows `skinID`, as the hub's skin change carries it.
    void ShowSkin(int skinID);
    void ShowUpWithMotion() override;
    void Hit() override;
    void Destroy() override;

    // The entry a skin id selects; ids without an entry fall back to skin 1 (logged once).
    platform::GameObject* SkinFor(int skinID);

protected:
    void Connect(platform::Connections& links) override;

private:
    bool warnedSkin_ = false;
};

}  // namespace game
