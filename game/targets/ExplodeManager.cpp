/*
 * Turns a broken target into flying fragments by waking a prepared set at the target's position
 * and detonating it. The hub's loading-done and skin-change events choose the list in use and
 * rewind curID; each Explode then spends one index of that list, while BossExplode picks its set
 * by boss type and leaves curID alone. A list too short for the level leaves the later breaks
 * without fragments.
 */
#include "game/targets/ExplodeManager.hpp"

#include <spdlog/spdlog.h>

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/physics/Demolition.hpp"

namespace game {

namespace {

// The set at `index`, or null when the list has no live entry there.
platform::GameObject* SetAt(const ExplodeManager::SetList& list, int index) {
    // Checked before indexing, so a negative boss type or a curID past the end gives null instead
    // of reading outside the vector.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[index].Get();
}

// Steps 1 to 3 of both explosions: switched on, moved to the target, pieces made simulated.
void Prepare(platform::GameObject& set, const platform::Transform& at) {
    set.SetActive(true);
    // Only the position is taken from the target; the set keeps its own rotation and scale.
    set.transform().SetPosition(at.position());
    if (auto* body = set.GetComponent<platform::DemolitionBody>()) body->Initialise();
}

void Detonate(platform::GameObject& set, float delay) {
    if (auto* explosion = set.GetComponent<platform::FragmentExplosion>()) explosion->Explode(delay);
}

}  // namespace

void ExplodeManager::Fields(platform::FieldVisitor& v) {
    v("bullseye01FragmentRoot", bullseye01FragmentRoot);
    v("bullseye02FragmentRoot", bullseye02FragmentRoot);
    v("bullseye03FragmentRoot", bullseye03FragmentRoot);
    v("bullseye04FragmentRoot", bullseye04FragmentRoot);
    v("hambugerFragmentRoot", hambugerFragmentRoot);
    v("cakeFragmentRoot", cakeFragmentRoot);
    v("tomatoFragmentRoot", tomatoFragmentRoot);
    v("pumpkinFragmentRoot", pumpkinFragmentRoot);
    v("icecreamFragmentRoot", icecreamFragmentRoot);
    v("bossFragmentRoot", bossFragmentRoot);
}

void ExplodeManager::Awake() {
    ClaimInstance(this);
}

// Subscribed from the level scene, so within the loading-done dispatch this runs after the start
// scene's level start has set the level's skin.
void ExplodeManager::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&ExplodeManager::ResetID>(links, hub->OnLoadingScreenDone, this);
    Subscribe<&ExplodeManager::UseSkin>(links, hub->OnTargetChange, this);
}

ExplodeManager::SetList& ExplodeManager::ListForSkin(int skinID) {
    SetList* lists[] = {&bullseye01FragmentRoot, &bullseye02FragmentRoot, &bullseye03FragmentRoot,
                        &bullseye04FragmentRoot, &hambugerFragmentRoot,   &cakeFragmentRoot,
                        &tomatoFragmentRoot,     &pumpkinFragmentRoot,    &icecreamFragmentRoot};
    // Skin ids count from 1 and the array from 0: skin 5 gives lists[4], the hambuger list, while
    // 0 or 10 falls back.
    return (skinID >= 1 && skinID <= 9) ? *lists[skinID - 1] : bullseye01FragmentRoot;
}

void ExplodeManager::ResetID() {
    const GameManager* hub = GameManager::In(world());
    UseSkin(hub ? hub->TargetIDForTheLevel : 1);
}

void ExplodeManager::UseSkin(int skinID) {
    curID = 0;
    // Copies the references, not the objects, so rewinding to the same skin does not restore sets
    // that have already exploded.
    FragmentRoot = ListForSkin(skinID);
}

void ExplodeManager::Explode(platform::Transform& targetTransform) {
    platform::GameObject* set = SetAt(FragmentRoot, curID);
    if (!set) {
        // The target still breaks; only its fragments are missing.
        if (!warnedSkinList_) {
            // One warning per manager: UseSkin does not clear the flag, so a second short list
            // stays silent.
            warnedSkinList_ = true;
            spdlog::warn(
                "targets: no fragment set {} in the list in use ({} sets); the target breaks without "
                "fragments",
                curID, FragmentRoot.size());
        }
        // A missing set still uses up its index, so with a dead entry at 2 the next break moves on
        // to set 3.
        ++curID;
        return;
    }
    Prepare(*set, targetTransform);
    Detonate(*set, kExplodeDelay);
    // The search can return the root's body as well, so it is skipped by kind and only the other
    // bodies fade.
    for (auto* body : set->GetComponentsInChildren<platform::DemolitionBody>())
        if (body->kind() != platform::BodyKind::FragmentRoot) body->StartFade();
    ++curID;
}

void ExplodeManager::BossExplode(platform::Transform& targetTransform, int bossType) {
    platform::GameObject* set = SetAt(bossFragmentRoot, bossType);
    if (!set) {
        if (!warnedBoss_) {
            warnedBoss_ = true;
            spdlog::warn(
                "targets: no boss fragment set for boss type {} ({} sets); the boss breaks without fragments",
                bossType, bossFragmentRoot.size());
        }
        return;
    }
    Prepare(*set, targetTransform);
    // The boss set waits 0.1 instead of 0.01, and no fade is started here for its pieces.
    Detonate(*set, kBossExplodeDelay);
}

}  // namespace game
