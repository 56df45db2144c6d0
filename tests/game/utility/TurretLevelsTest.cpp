// The turrets on the shipped levels 3 and 4, played by the bot on the start scene: single, dual and
// catapult shots leave at the player, some of them meet the player's hitbox (which ends at height 1,
// knocked back, and drifts back to the player afterwards), each explosion leaves one burst, and both levels
// are still completed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "app/Autoplay.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/utility/Projectile.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Scene.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Seen {
    std::map<game::TurretType, int> shots;  // projectiles seen in flight, by mode
    int knockBacks = 0;
    int bursts = 0;
    std::vector<float> hitboxHeights;  // after each knock-back
    float hitboxDrift = 0;             // from its place on the player, a while after the last hit
    int levelsCompleted = 0;
};

// Objects already counted, by address while they live: a new object may take a deleted one's address
// (the web build's allocator hands it out again at once), so an entry goes with its object.
using Known = std::map<const platform::GameObject*, platform::Ref<platform::GameObject>>;

// Looks at the level scene's roots once a frame: fresh projectiles and fresh bursts.
void Look(platform::Scene& level, Known& known, Seen& seen) {
    for (auto it = known.begin(); it != known.end();)
        it = it->second.Get() == it->first ? std::next(it) : known.erase(it);
    for (std::size_t i = 0; i < level.rootCount(); ++i) {
        platform::GameObject* o = level.GetRoot(i);
        if (!o->activeSelf() || !known.emplace(o, o).second) continue;
        if (const auto* p = o->GetComponent<game::Projectile>()) ++seen.shots[p->type];
        if (o->name() == "Burst") ++seen.bursts;
    }
}

Seen PlayLevelsThreeAndFour() {
    testing_support::TempDir dir;
    platform::Engine engine({.headless = true, .dataDir = dir.str()});
    EXPECT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
    {
        platform::World::Stepping guard(engine.world());
        game::UserDataManager* store = game::UserDataManager::Instance();
        while (store->PlayerLevel() < 3) store->LevelUp();
    }
    platform::GameObject* hitbox = engine.world().FindObject("/Player/Hitbox");
    EXPECT_NE(hitbox, nullptr);
    std::FILE* out = std::tmpfile();
    app::Autoplay bot(engine, {.out = out});
    Seen seen;
    Known known;
    const glm::vec3 rest = hitbox->transform().localPosition();
    glm::vec3 local = rest;
    for (int i = 0; i < 240 * 60 && bot.levelsCompleted() < 2; ++i) {
        engine.Step(kDt);
        bot.AfterStep();
        if (platform::Scene* level = engine.world().FindScene("Scenes/LevelDesign_v2"))
            Look(*level, known, seen);
        // The hitbox rides on the player and drifts back slowly; only a knock-back jumps it.
        if (glm::distance(hitbox->transform().localPosition(), local) > 0.05f) {
            ++seen.knockBacks;
            seen.hitboxHeights.push_back(hitbox->transform().position().y);
        }
        local = hitbox->transform().localPosition();
    }
    for (int i = 0; i < 3 * 60; ++i) engine.Step(kDt);
    seen.hitboxDrift = glm::distance(hitbox->transform().localPosition(), rest);
    std::fclose(out);
    seen.levelsCompleted = bot.levelsCompleted();
    return seen;
}

TEST(TurretLevels, TurretsShootAtThePlayerKnockItBackAndTheLevelsAreStillBeaten) {
    const Seen seen = PlayLevelsThreeAndFour();
    EXPECT_EQ(seen.levelsCompleted, 2);
    for (const game::TurretType type :
         {game::TurretType::Single, game::TurretType::Dual, game::TurretType::Catapult})
        EXPECT_GT(seen.shots.count(type) ? seen.shots.at(type) : 0, 0)
            << "no shot of mode " << static_cast<int>(type);
    EXPECT_GT(seen.knockBacks, 0) << "no projectile reached the player";
    for (const float y : seen.hitboxHeights) EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_LT(seen.hitboxDrift, 1e-4f) << "the hitbox drifts away from the player hit by hit";
    int shots = 0;
    for (const auto& [type, n] : seen.shots) shots += n;
    EXPECT_GT(seen.bursts, 0);
    EXPECT_LE(seen.bursts, shots) << "a projectile burst more than once";
}

}  // namespace
