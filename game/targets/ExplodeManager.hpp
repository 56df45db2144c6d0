// Holds the level's prepared fragment sets (one list per target skin, one set per boss type), knows
// which set breaks next and brings a set to life through the demolition kit. One per level copy: the
// sets are used up by the level and come back fresh with the next copy of the level scene.
#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Singleton.hpp"

namespace platform {
class Transform;
}

namespace game {

class ExplodeManager : public platform::Component, public platform::Singleton<ExplodeManager> {
public:
    using SetList = std::vector<platform::Ref<platform::GameObject>>;

    static constexpr float kExplodeDelay = 0.01f;
    static constexpr float kBossExplodeDelay = 0.1f;

    int curID = 0;  // index in FragmentRoot of the set the next Explode uses
    SetList bullseye01FragmentRoot;
    SetList bullseye02FragmentRoot;
    SetList bullseye03FragmentRoot;
    SetList bullseye04FragmentRoot;
    SetList hambugerFragmentRoot;
    SetList cakeFragmentRoot;
    SetList tomatoFragmentRoot;
    SetList pumpkinFragmentRoot;
    SetList icecreamFragmentRoot;
    SetList bossFragmentRoot;  // by boss type
    SetList FragmentRoot;      // the list in use

    void Fields(platform::FieldVisitor& v) override;

    void Explode(platform::Transform& targetTransform);
    void BossExplode(platform::Transform& targetTransform, int bossType);
    // Back to the first fragment set of the level's skin, read from the hub: on OnLoadingScreenDone the
    // level start that sets it runs in the same dispatch, before this handler.
    void ResetID();
    // The same for `skinID`, as the hub's skin change carries it.
    void UseSkin(int skinID);

    // The list serving a skin id (bullseye 1 for any id outside 1..9).
    SetList& ListForSkin(int skinID);

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    bool warnedSkinList_ = false;
    bool warnedBoss_ = false;
};

}  // namespace game
