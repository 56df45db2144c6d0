// Stations driven through the level on a fixed step, shot the way the fire ray shoots: placement and
// shapes, the order of a non-lethal and a lethal hit, life-bar values, punches, obstacles shown,
// restarted and frozen, skin changes, gems and the hit marker.
#include <gtest/gtest.h>

#include "game/targets/BossShapeController.hpp"
#include "game/targets/IShotable.hpp"
#include "game/targets/TargetShape.hpp"
#include "game/targets/TargetShapeController.hpp"
#include "platform/anim/IdleAnimation.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "tests/game/targets/TargetsFixture.hpp"

namespace targets_test {
namespace {

using game::TargetShapeController;
using platform::GameObject;

// The cast result is dereferenced unchecked, so pass only a station whose controller is a
// TargetShapeController; the tests use it for stations 1 and 2 and reach the boss's controller
// another way.
TargetShapeController& ShapeOf(game::Target& t) {
    return *dynamic_cast<TargetShapeController*>(t.shotableController());
}
GameObject& ShownSkin(game::Target& t) {
    // This follows shapeReference at the moment of the call. After a skin change it gives the new
    // skin, so a test that needs the old object must keep its pointer from before.
    return *ShapeOf(t).shapeReference;
}
game::TargetShape& ShapeModel(game::Target& t) {
    return *ShownSkin(t).GetComponentInChildren<game::TargetShape>();
}
// The entrance tween sits on the skin object itself, while punches run on the TargetShape found by
// ShapeModel, so the two are checked separately.
platform::TweenAnimation& Entrance(game::Target& t) {
    return *ShownSkin(t).GetComponent<platform::TweenAnimation>();
}

// The largest scale a punch reached and how long it ran.
struct Punch {
    // Stays 0 if the shape was not punching when RunPunch began, which fails any lower bound on
    // the peak.
    float peak = 0.0f;
    float seconds = 0.0f;
};

// Every test starts with skin 1 on the level Main, station 1 just called and no time passed since.
// From there stations 2 and 3 are reached by breaking the ones before them.
class Stations : public TargetsLevel {
protected:
    // Steps until the punch is over.
    Punch RunPunch(const game::TargetShape& shape) {
        Punch p;
        // The one-second cap ends the loop when a punch never finishes, so the test fails on its
        // numbers instead of hanging. The scale is read after each step, so the peak is the
        // largest sampled value and can lie slightly under the true one.
        while (shape.IsPunching() && p.seconds < 1.0f) {
            Advance(kDt);
            p.seconds += kDt;
            p.peak = std::max(p.peak, shape.transform().localScale().x);
        }
        return p;
    }
    void SetUp() override {
        // The base builds the engine, hub and store that StartLevel works with, so it has to run
        // first.
        TargetsLevel::SetUp();
        StartLevel();
    }
    GameObject* Bar() { return Find("/LevelManager/Levels/Main/Station1/Obstacles/Bar"); }
    GameObject* Blade() { return Find("/LevelManager/Levels/Main/Station2/Obstacles/Blade"); }
    // Station 1 (life 3) broken by three shots of power 1; station 2 is then called after its delays.
    void BreakStationOne() {
        // No step runs between the shots, so the delays for station 2 count from the return of
        // this call: its target shows after 0.5 s and its obstacles after 1 s. That is why callers
        // usually advance one second next.
        for (int i = 0; i < 3; ++i) Shoot(Station(1), 1.0f);
    }
};

TEST_F(Stations, CreationPlacesStationsAndGivesEachItsShape) {
    // Stations stand 9 units apart along z: 9, 18 and 27.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Station(n).transform().position(), glm::vec3(0, 0, 9.0f * n)) << n;
    EXPECT_EQ(ui->totalSteps, 3);  // the final station's number
    for (int n = 1; n <= 2; ++n) {
        GameObject* copy = Station(n).gameObject().Find("Target");
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeInHierarchy());
        // The controller must be the one on the station's own child, so a hit on one station
        // cannot act on the shape of another.
        EXPECT_EQ(Station(n).shotableController(), copy->GetComponent<TargetShapeController>());
    }
    EXPECT_EQ(Station(3).shotableController(),
              Station(3).gameObject().Find("Boss")->GetComponent<game::BossShapeController>());
}

TEST_F(Stations, LevelStartPreparesEveryStationAndCallsTheFirst) {
    EXPECT_EQ(Station(1).curLifeValue, 3.0f);
    EXPECT_EQ(Station(3).curLifeValue, 2.0f);
    for (int n = 1; n <= 2; ++n) {
        const auto& skins = ShapeOf(Station(n)).targetSkins;
        // The stored target id is the index into targetSkins, and StartLevel stores 1 by default.
        EXPECT_EQ(&ShownSkin(Station(n)), skins[1].Get());
        for (std::size_t i = 2; i < skins.size(); ++i) EXPECT_FALSE(skins[i]->activeSelf()) << i;
        EXPECT_TRUE(skins[1]->activeSelf());
    }
    EXPECT_TRUE(Entrance(Station(1)).IsPlaying());  // station 1 was called at once
    EXPECT_FALSE(Entrance(Station(2)).IsPlaying());
    EXPECT_TRUE(Station(1).obstacles->activeSelf());
    EXPECT_FALSE(Station(2).obstacles->activeSelf());
    // The boss model stays hidden until station 3 is called, unlike the skins of station 2, which
    // are already switched on.
    EXPECT_FALSE(Find("/LevelManager/Levels/Main/Station3/Boss/Launcher_Boss/Model")->activeSelf());
}

TEST_F(Stations, NonLethalHitsPunchAndShrinkTheLifeBarWithoutEvents) {
    // Drops what the level start logged, so the next Take holds only the events of the shot.
    Take();
    const float full = LifeBarWidth();
    ASSERT_EQ(full, kLifeBarWidth);
    Shoot(Station(1), 1.0f);
    EXPECT_EQ(Take(), (Log{"OnHitTarget"}));
    EXPECT_TRUE(ShapeModel(Station(1)).IsPunching());
    // Life 3 minus power 1 leaves 2 of 3, so the bar goes from 300 to 200; the second shot leaves
    // 100.
    EXPECT_FLOAT_EQ(LifeBarWidth(), full * 2.0f / 3.0f);
    // 16 steps outlast a punch of about 0.2 s, so the second hit lands on a resting shape. A hit
    // during a punch has its own test.
    Advance(0.25f);
    Shoot(Station(1), 1.0f);
    EXPECT_FLOAT_EQ(LifeBarWidth(), full / 3.0f);
    EXPECT_EQ(Station(1).curLifeValue, 1.0f);
    EXPECT_EQ(hub->currentTargetID, 1);
    EXPECT_TRUE(ShownSkin(Station(1)).activeSelf());
}

TEST_F(Stations, LethalHitBreaksTheShapeFreezesObstaclesHidesTheBarThenMovesOn) {
    Advance(1.0f);  // the bar is sliding
    Shoot(Station(1), 1.0f);
    Shoot(Station(1), 1.0f);
    Take();
    // What the world looks like while the hub raises the destruction: everything of the station is done.
    std::vector<std::string> seen;
    // The probe runs inside the raise, before Hit returns, so it sees the order of the work and
    // not just its final result. It stays installed for the later steps, hence the filter on the
    // event name.
    probe->seen = [&](const std::string& e) {
        if (e != "OnDestroyTarget") return;
        seen.push_back(ShownSkin(Station(1)).activeSelf() ? "skin shown" : "skin hidden");
        seen.push_back(Find("/ExplodeManager/Bullseye01/Set0")->activeSelf() ? "fragments" : "no fragments");
        seen.push_back(Bar()->GetComponent<platform::TweenAnimation>()->IsPlaying() ? "bar moving"
                                                                                    : "bar frozen");
        seen.push_back(LifeBarShown() ? "bar shown" : "bar hidden");
        // Still 1 here and 2 once the shot returns: listeners of the destruction can rely on the
        // id of the station that broke.
        seen.push_back("station " + std::to_string(hub->currentTargetID));
    };
    Shoot(Station(1), 1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"skin hidden", "fragments", "bar frozen", "bar hidden",
                                              "station 1"}));
    // OnHitTarget comes last because Shoot calls the target first and tells the hub about the hit
    // afterwards, so all events of the destruction are nested before it.
    EXPECT_EQ(Take(), (Log{"OnGameScoreUpdated", "OnDestroyTarget", "OnHitTarget"}));
    EXPECT_EQ(hub->currentTargetID, 2);  // the next station is called at once, shown after the delays
    EXPECT_EQ(Station(1).curLifeValue, 0.0f);
    EXPECT_TRUE(Bar()->activeSelf());  // frozen obstacles stay visible

    // The fixture sets 0.5 s for the target and 1 s for the obstacles, both counted from the call.
    // The first 32 steps therefore bring only the target and the next 32 the obstacles.
    Advance(0.5f);
    EXPECT_EQ(Take(), (Log{"OnShowTarget(2)"}));
    EXPECT_TRUE(Entrance(Station(2)).IsPlaying());
    EXPECT_FALSE(LifeBarShown());  // station 2 has no life: no bar
    Advance(0.5f);
    EXPECT_EQ(Take(), (Log{"OnShowObstacles(2)"}));
    EXPECT_TRUE(Station(2).obstacles->activeSelf());
}

TEST_F(Stations, PowerAboveTheLifeBreaksAndTheNegativeLifeStays) {
    Shoot(Station(1), 5.0f);
    // 3 - 5 = -2: the life is not clamped at zero, so code that asks whether a station is broken
    // must accept negative values.
    EXPECT_EQ(Station(1).curLifeValue, -2.0f);
    EXPECT_EQ(hub->currentTargetID, 2);
}

TEST_F(Stations, LifeBarAppearsFullWhenAStationWithLifeIsShown) {
    BreakStationOne();
    Advance(1.0f);
    Shoot(Station(2), 1.0f);  // no life: breaks at the first hit
    // Half a second is enough, since the bar comes with the target and does not wait for the
    // obstacles.
    Advance(0.5f);
    EXPECT_TRUE(LifeBarShown());  // the boss has life 2
    EXPECT_EQ(LifeBarWidth(), kLifeBarWidth);
    Shoot(Station(3), 1.0f);
    EXPECT_FLOAT_EQ(LifeBarWidth(), kLifeBarWidth / 2.0f);
}

TEST_F(Stations, APunchDuringAPunchRestartsFromTheRestingScale) {
    game::TargetShape& model = ShapeModel(Station(1));
    const platform::Transform& t = model.transform();
    const glm::vec3 rest = t.localScale();
    Shoot(Station(1), 1.0f);
    // Four steps are 0.0625 s, so the model is still in its outward 0.1 s when the second shot
    // lands.
    Advance(4 * kDt);  // well on the way out
    EXPECT_GT(t.localScale().x, rest.x + 0.5f);
    Shoot(Station(1), 1.0f);
    // The scale returns to rest within the shot itself, before any step. If the second punch took
    // the grown scale as its base, it would end there and the model would grow with each quick
    // hit.
    EXPECT_EQ(t.localScale(), rest);
    const Punch p = RunPunch(model);
    // The apex at 0.1 s falls between the samples at 6 steps (0.094 s) and 7 steps (0.109 s), so
    // the sampled peak may miss 1.2 a little and the bound is set at 1.1.
    EXPECT_GT(p.peak, rest.x + 1.1f);  // out by 1.2 in 0.1 s, back in another 0.1 s
    EXPECT_LE(p.peak, rest.x + 1.2f + 1e-4f);
    // 0.2 s is not a whole number of steps: 12 give 0.1875 s and 13 give 0.203 s, hence the
    // tolerance of one step.
    EXPECT_NEAR(p.seconds, 2 * game::TargetShape::kPunchSeconds, kDt);
    EXPECT_EQ(t.localScale(), rest);  // quick hits never leave the model grown
}

TEST_F(Stations, BossPunchesByATenthAndBreaksWithItsEffect) {
    BreakStationOne();
    Advance(1.0f);
    Shoot(Station(2), 1.0f);
    Advance(1.0f);
    GameObject* boss = Find("/LevelManager/Levels/Main/Station3/Boss");
    GameObject* model = boss->Find("Launcher_Boss/Model");
    EXPECT_TRUE(model->activeSelf());
    auto* controller = boss->GetComponent<game::BossShapeController>();
    ASSERT_EQ(controller->tws.size(), 2u);
    EXPECT_TRUE(controller->tws[0]->IsPlaying());
    // Without this offset the position checks below could not tell the boss object's place from
    // the model's.
    Advance(0.3f);  // the sway carries the model away from the boss object's own place
    Shoot(Station(3), 1.0f);
    auto* shape = model->GetComponent<game::TargetShape>();
    const Punch p = RunPunch(*shape);
    // The model rests at scale 1, so a punch by a tenth peaks at 1.1; the lower bound again allows
    // for sampling between steps.
    EXPECT_GT(p.peak, 1.09f);
    EXPECT_LE(p.peak, 1.1f + 1e-4f);
    EXPECT_EQ(model->transform().localScale(), glm::vec3(1.0f));

    Take();
    Shoot(Station(3), 1.0f);
    // The second shot uses up the boss's life of 2. OnLevelComplete is raised inside the target's
    // Hit, and so before the OnHitTarget of the same shot.
    EXPECT_EQ(Take(), (Log{"OnGameScoreUpdated", "OnDestroyTarget", "OnLevelComplete", "OnHitTarget"}));
    EXPECT_FALSE(boss->activeSelf());
    // The tweens are killed, not paused as the obstacles of a broken station are.
    for (auto& t : controller->tws) EXPECT_TRUE(t->IsKilled());
    GameObject* fx = Find("/LevelManager/Levels/Main/Station3/BossFX");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->transform().position(), boss->transform().position());
    GameObject* set = Find("/ExplodeManager/Bosses/Boss0");
    EXPECT_TRUE(set->activeSelf());
    EXPECT_EQ(set->transform().position(), boss->transform().position());
    EXPECT_EQ(hub->currentTargetID, 3);  // the level is over: no further station called
}

TEST_F(Stations, ObstaclesRestartWithTheirDelayAndFreezeOnFailure) {
    GameObject* bar = Bar();
    const glm::vec3 start = bar->transform().localPosition();
    // 31 steps, one short of the delay. The step inside StartLevel ran before the level was
    // started, so it does not count towards the delay.
    Advance(0.5f - kDt);  // the start delay of 0.5 s
    EXPECT_EQ(bar->transform().localPosition(), start);
    Advance(0.5f);
    const glm::vec3 moving = bar->transform().localPosition();
    EXPECT_GT(moving.x, start.x);

    hub->LevelFailed();
    // Read after the failure and compared twice: with the place one second later to prove the
    // stop, and with the start to prove there was no rewind.
    const glm::vec3 frozen = bar->transform().localPosition();
    Advance(1.0f);
    EXPECT_EQ(bar->transform().localPosition(), frozen);  // paused, not rewound
    EXPECT_NE(frozen, start);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(Blade()->activeInHierarchy());  // an uncalled station has nothing to pause
    EXPECT_EQ(Station(1).curLifeValue, 3.0f);    // failure touches neither life nor shape
    EXPECT_TRUE(ShownSkin(Station(1)).activeSelf());
}

TEST_F(Stations, CalledObstaclesPlayAgainFromTheStartAfterTheirDelay) {
    BreakStationOne();
    GameObject* blade = Blade();
    const glm::quat start = blade->transform().localRotation();
    Advance(1.0f);
    ASSERT_TRUE(blade->activeInHierarchy());
    // The blade's delay counts from when its obstacles are shown, one second after the break, and
    // not from the level start. 15 steps later it must still be at rest.
    Advance(0.25f - kDt);  // its start delay is 0.25 s
    EXPECT_EQ(blade->transform().localRotation(), start);
    Advance(0.25f);
    EXPECT_NE(blade->transform().localRotation(), start);
}

TEST_F(Stations, FinalStationRaisesReachFinalRightAfterItsObstacles) {
    BreakStationOne();
    Advance(1.0f);
    Take();
    Shoot(Station(2), 1.0f);
    Advance(1.0f);
    // OnShowTarget(3) falls at 0.5 s, and OnShowObstacles(3) and OnReachFinalTarget both at 1 s.
    // Station 3 is final because it equals the total of 3 steps.
    EXPECT_EQ(Take(), (Log{"OnGameScoreUpdated", "OnDestroyTarget", "OnHitTarget", "OnShowTarget(3)",
                           "OnShowObstacles(3)", "OnReachFinalTarget"}));
}

TEST_F(Stations, ACallForANumberNoStationCarriesChangesNothing) {
    GameObject* skin2 = &ShownSkin(Station(2));
    // Raised directly on the hub's events, so its own count of stations is bypassed and only the
    // listeners' check of the number is tested.
    hub->OnShowObstacles.Raise(7);
    hub->OnShowTarget.Raise(7);
    EXPECT_FALSE(Station(2).obstacles->activeSelf());
    EXPECT_FALSE(Entrance(Station(2)).IsPlaying());
    EXPECT_TRUE(skin2->activeSelf());
}

TEST_F(Stations, EquippingASkinSwitchesEveryShapeAndReplaysOnlyStationOne) {
    // Only a finished entrance makes IsPlaying below proof of a replay.
    Advance(1.0f);  // entrances over
    ASSERT_FALSE(Entrance(Station(1)).IsPlaying());
    // The new id is stored before the hub announces the change. Index 6 is the cake, and the
    // explosion's fragments must switch along with the shapes.
    store->UpdateTargetID(6);
    hub->SetUsingTarget(0);
    hub->TargetChanged();
    for (int n = 1; n <= 2; ++n) {
        const auto& skins = ShapeOf(Station(n)).targetSkins;
        EXPECT_EQ(&ShownSkin(Station(n)), skins[6].Get());
        for (std::size_t i = 0; i < skins.size(); ++i) EXPECT_EQ(skins[i]->activeSelf(), i == 6) << i;
    }
    EXPECT_EQ(ShownSkin(Station(1)).name(), "Cake");
    EXPECT_TRUE(Entrance(Station(1)).IsPlaying());
    EXPECT_FALSE(Entrance(Station(2)).IsPlaying());
    EXPECT_EQ(explode().curID, 0);
    EXPECT_EQ(explode().FragmentRoot, explode().cakeFragmentRoot);
}

TEST_F(Stations, FinalShotPaysOutBeforeItsGemIsCounted) {
    BreakStationOne();
    Advance(1.0f);
    Shoot(Station(2), 1.0f, GemOf(2));  // a gem on the way to station 2
    EXPECT_EQ(hub->gemCollected, 1);
    Advance(1.0f);
    Shoot(Station(3), 1.0f);
    Take();
    std::vector<std::string> seen;
    // The probe does not listen to the score event, so the list below has four entries where the
    // log would have five.
    probe->seen = [&](const std::string& e) {
        seen.push_back(e + " money " + std::to_string(store->Money()) + " gems " +
                       std::to_string(hub->gemCollected));
    };
    game::Gem* gem = GemOf(3);
    const int money = store->Money();
    const std::string before = " money " + std::to_string(money),
                      after = " money " + std::to_string(money + 1);
    Shoot(Station(3), 1.0f, gem);
    // Money rises by 1 between the destruction and the completion, paying for the one gem counted
    // so far. Shoot hits the gem last, so it raises the gem count to 2 after the payout and leaves
    // the money alone.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "OnDestroyTarget" + before + " gems 1", "OnLevelComplete" + after + " gems 1",
                        "OnHitTarget" + after + " gems 1", "OnGemHit" + after + " gems 2"}));
    EXPECT_EQ(store->Money(), money + 1);  // the last gem came after the payout
    EXPECT_EQ(store->GemHit(), 2);
    EXPECT_FALSE(gem->gameObject().activeSelf());
    EXPECT_FALSE(gem->gameObject().Find("Visual")->GetComponent<platform::IdleAnimation>()->enabled());
}

TEST_F(Stations, AGemPlaysItsPickupSoundAndIsGoneForGood) {
    engine->audio().ClearPlayLog();
    game::Gem* gem = GemOf(2);
    gem->Hit();
    ASSERT_EQ(engine->audio().playLog().size(), 1u);
    EXPECT_EQ(engine->audio().playLog()[0].clip, platform::AudioClip::Coin);
    EXPECT_EQ(hub->gemCollected, 1);
    // Only the last event is compared, because the log still holds those from the level start.
    EXPECT_EQ(Take().back(), "OnGemHit");
    EXPECT_FALSE(gem->gameObject().activeInHierarchy());
}

TEST_F(Stations, TheHitMarkerPlaysOnEveryHitLethalOrNot) {
    auto* transitions = marker->GetComponent<platform::TransitionSet>();
    EXPECT_FALSE(transitions->IsPlaying());
    Shoot(Station(1), 1.0f);
    EXPECT_TRUE(transitions->IsPlaying());
    // The marker's pop lasts 0.25 s, so half a second surely ends it and the second shot has to
    // start it anew.
    Advance(0.5f);
    EXPECT_FALSE(transitions->IsPlaying());
    Shoot(Station(1), 5.0f);
    EXPECT_TRUE(transitions->IsPlaying());
}

}  // namespace
}  // namespace targets_test
