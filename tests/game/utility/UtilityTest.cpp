// The scene utility components on a headless engine at 60 Hz: the catapult's launch velocity and where
// the ball lands, a dual turret's two shots and their homing, explosions that happen once whatever
// meets in a frame, a knocked-back player, degenerate directions, missing templates and cameras, the
// camera-facing billboard, keyboard movement, start position, deactivation and the state sound.
#include <gtest/gtest.h>

#include <cmath>

#include "game/utility/DeactiveAtAwake.hpp"
#include "game/utility/LookAtCamera.hpp"
#include "game/utility/PlaySoundScript.hpp"
#include "game/utility/PositionAtAwake.hpp"
#include "game/utility/Projectile.hpp"
#include "game/utility/Turret.hpp"
#include "game/utility/WASDMovement.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/content/Tag.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "tests/platform/physics/PhysicsScene.hpp"
#include "tests/support/LogCapture.hpp"

using game::Projectile;
using game::TurretType;
using physics_test::kDt;
using platform::GameObject;
using platform::Ref;

namespace {

// Rejects NaN and both infinities, so a single bad axis is enough to fail the check.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// GoogleTest builds a new fixture object for each TEST_F, so objects do not carry over between
// tests. Tests that loop over a table share one scene across their rows and therefore clear its
// roots at the end of each pass.
struct Utility : ::testing::Test, physics_test::PhysicsScene {
    // An inactive effect template: copies are counted by name.
    GameObject* effect = nullptr;

    // The template is a root of the same scene and has the name its copies are counted by, so
    // Explosions() has to leave it out by pointer. Cleanup loops that run before another explosion
    // count must spare it too.
    void SetUp() override {
        effect = Object("Boom", {0, -50, 0});
        effect->SetActive(false);
    }
    // Walks the scene's roots, so a copy parented under another object would not be counted. A
    // copy already marked for destruction is left out even though it is still in the list.
    int Explosions() const {
        int n = 0;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            const GameObject* o = scene->GetRoot(i);
            // The condition is a bool that adds 0 or 1 to the count.
            n += o != effect && o->name() == "Boom" && !o->IsDestroyPending();
        }
        return n;
    }
    // The tag is what makes the box count as a player for projectiles: OtherTagsAreIgnored uses a
    // box with another tag and expects no reaction. The object is returned instead of the collider
    // because callers aim at it and move it.
    GameObject* Player(const std::string& name, const glm::vec3& at) {
        platform::BoxCollider* box = Box(name, at, {1, 1, 1});
        box->gameObject().AddComponent<platform::Tag>()->tag = "Player";
        return &box->gameObject();
    }
    // A projectile with a trigger sphere, aimed at `target`; activated at once.
    Projectile* Shot(TurretType type, const glm::vec3& at, GameObject* target, bool withEffect = true) {
        GameObject* go = Object("Shot", at);
        // Kept inactive until the fields are filled in, so whatever runs on activation already
        // sees the type, target and effect. Adding the parts to an active object would let that
        // code run on default values.
        go->SetActive(false);
        auto* sphere = go->AddComponent<platform::SphereCollider>(0.2f);
        sphere->isTrigger = true;
        sphere->RefreshShape();
        // The ballistic launch sets a velocity on a RigidBody, so a catapult ball needs one. The
        // other two modes are flown without it.
        if (type == TurretType::Catapult) go->AddComponent<platform::RigidBody>();
        auto* p = go->AddComponent<Projectile>();
        p->type = type;
        p->catapult = type == TurretType::Catapult;
        p->target.Set(target);
        // Ten seconds are 600 steps, longer than any test here runs a shot, so the timer ends a
        // flight only where a test shortens it.
        p->boomTimer = 10.0f;
        if (withEffect) p->explosion.Set(effect);
        // Activation comes last, but the shot does not turn or launch until the engine steps.
        // Callers can therefore still change speed, knockBack or boomTimer on the returned pointer
        // before their first Steps call.
        go->SetActive(true);
        return p;
    }
};

// ---- the ballistic launch ------------------------------------------------------------

struct Launch {
    glm::vec3 target, origen;
    // The time is in seconds and gravityY is signed, negative pulling down.
    float time, gravityY;
    glm::vec3 velocity;
};

// With d = target - origen, the expected velocity is d / time on every axis, plus |gravityY| *
// time / 2 upward to make up for the fall. For d = (10, 4, 0) over 2 s at -10 that is 10 / 2 = 5
// along x and 4 / 2 + 10 * 2 / 2 = 12 along y.
TEST(CatapultVelocity, CarriesTheBodyToItsTargetInTheGivenTime) {
    const Launch table[] = {
        {{10, 0, 0}, {0, 0, 0}, 1, -10, {10, 5, 0}},  // same height, 10 units away
        {{0, 0, 10}, {0, 0, 0}, 1, -10, {0, 5, 10}},  // along z
        {{3, 2, -4}, {0, 0, 0}, 1, -10, {3, 7, -4}},  // (d.x, d.y + |g| / 2, d.z) for one second
        {{0, 3, 0}, {0, 0, 0}, 1, -10, {0, 8, 0}},    // straight up: no ground distance, no NaN
        {{10, 4, 0}, {0, 0, 0}, 2, -10, {5, 12, 0}},  // two seconds: half the speed along the ground
        {{12, 1, 5}, {2, 1, 5}, 1, -9.81f, {10, 4.905f, 0}},
    };
    for (const Launch& l : table) {
        const glm::vec3 v = game::CatapultVelocity(l.target, l.origen, l.time, l.gravityY);
        // A NaN component also fails here, because no comparison with NaN holds. That is what
        // covers the straight-up row, where the ground distance is zero.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], l.velocity[i], 1e-4f) << "axis " << i;
    }
}

TEST_F(Utility, CatapultBallIsLaunchedOnceAndLandsOnItsTargetAfterOneSecond) {
    // Set before the shot exists, since the launch velocity depends on gravity. With -10 and a
    // target 10 units away at the same height, the one-second launch is (10, 5, 0), the source of
    // the limits below.
    physics().SetGravity({0, -10, 0});
    GameObject* spot = Object("Spot", {10, 0, 0});
    Projectile* ball = Shot(TurretType::Catapult, {0, 0, 0}, spot);
    // The ball may explode and be destroyed during the flight. The Ref then tests false, whereas
    // the raw pointer would dangle, so every later read of the ball is guarded by it.
    Ref<Projectile> live(ball);
    auto* body = ball->gameObject().GetComponent<platform::RigidBody>();
    Steps(2);
    ASSERT_TRUE(live);
    EXPECT_FALSE(ball->lockOn) << "the launch is still pending";
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-3f);
    // Gravity takes 10 / 60, about 0.17, off the upward speed in a step. A launch repeated every
    // frame would put it back to 5, while x would stay at 10 and show nothing.
    EXPECT_LT(body->velocity().y, 5.0f) << "launched again instead of falling";
    float closest = 1e9f;
    // The flight lasts 60 steps. Two have run already, and 70 more carry the ball past its landing
    // time with some room.
    for (int i = 0; i < 70 && live; ++i) {
        Steps(1);
        if (live)
            closest = std::min(closest, glm::length(ball->transform().position() - glm::vec3(10, 0, 0)));
    }
    // Near the target the ball moves at about 11.2 units per second, or 0.19 per step, so the
    // sampled positions can straddle the target without hitting it exactly. The tolerance allows
    // for that.
    EXPECT_LT(closest, 0.35f) << "the ball did not pass through its target";
}

// ---- turrets -----------------------------------------------------------------------

struct Volley {
    TurretType type;
    int shots;
};

TEST_F(Utility, ADualTurretFiresTwoShotsSideBySideAndTheOthersOne) {
    for (const Volley v :
         {Volley{TurretType::Single, 1}, Volley{TurretType::Dual, 2}, Volley{TurretType::Catapult, 1}}) {
        SCOPED_TRACE(static_cast<int>(v.type));
        GameObject* templ = Object("Shell", {0, 0, 0});
        // The template carries a Projectile itself, so it stays inactive to keep it from flying or
        // exploding on its own.
        templ->SetActive(false);
        templ->AddComponent<Projectile>();
        GameObject* post = Object("Post", {0, 0, 10});
        post->transform().SetEulerAngles({0, 180, 0});
        auto* turret = post->AddComponent<game::Turret>();
        turret->type = v.type;
        turret->projectile.Set(templ);
        GameObject* player = Player("Hero", {0, 1, 0});
        // Taken after the template, post and player have been made. New roots are appended, so the
        // indices from here on are exactly the shots that Fire creates.
        const std::size_t before = scene->rootCount();
        EXPECT_EQ(turret->Fire(*player), v.shots);
        ASSERT_EQ(scene->rootCount(), before + static_cast<std::size_t>(v.shots));
        std::vector<glm::vec3> at;
        for (std::size_t i = before; i < scene->rootCount(); ++i) {
            auto* p = scene->GetRoot(i)->GetComponent<Projectile>();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->type, v.type);
            EXPECT_EQ(p->target.Get(), player);
            EXPECT_EQ(p->catapult, v.type == TurretType::Catapult);
            // The template is inactive, so Fire has to switch its copies on.
            EXPECT_TRUE(p->gameObject().activeSelf());
            at.push_back(p->transform().position());
        }
        if (v.shots == 2) {
            // Both shots leave in the same call and no step has run since, so their distance is
            // still the gap between the barrels.
            EXPECT_NEAR(glm::distance(at[0], at[1]), turret->barrelSpacing, 1e-4f);
        }
        // The index loop relies on Destroy leaving the roots in place until the next step. It
        // takes the effect template as well, which this test does not use.
        for (std::size_t i = 0; i < scene->rootCount(); ++i) engine.world().Destroy(scene->GetRoot(i));
        Steps(1);
    }
}

// The turret stands at z = 10 facing -z, and the player is placed in turn 40 units ahead of it, 5
// units behind it and 7 units ahead of it. No shot is spent in the first two places, so the turret
// is ready when the third is reached.
TEST_F(Utility, TurretFiresOnlyAtAPlayerInFrontAndWithinRange) {
    GameObject* templ = Object("Shell", {0, 0, 0});
    templ->SetActive(false);
    templ->AddComponent<Projectile>()->boomTimer = 0.05f;
    GameObject* post = Object("Post", {0, 0, 10});
    post->transform().SetEulerAngles({0, 180, 0});  // facing -z
    auto* turret = post->AddComponent<game::Turret>();
    turret->projectile.Set(templ);
    // 0.1 s is 6 steps, well inside the first 30. The silence checked after them is therefore due
    // to the range and not to the delay.
    turret->firstDelay = 0.1f;
    turret->interval = 0.5f;
    GameObject* player = Player("Hero", {0, 1, -30});  // in front, out of range
    // The template is a root with a Projectile too, so it is left out by pointer.
    auto shells = [&] {
        int n = 0;
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            n += scene->GetRoot(i) != templ && scene->GetRoot(i)->GetComponent<Projectile>() != nullptr;
        return n;
    };
    Steps(30);
    EXPECT_EQ(shells(), 0) << "fired at a player out of range";
    player->transform().SetPosition({0, 1, 15});  // in range, but behind
    Steps(30);
    EXPECT_EQ(shells(), 0) << "fired at a player behind it";
    player->transform().SetPosition({0, 1, 3});
    // A single step is much shorter than the 0.5 s interval, so the shot can come only from a
    // turret that was already waiting to fire.
    Steps(1);
    EXPECT_EQ(shells(), 1) << "a turret kept ready fires the frame the player steps in";
}

struct TemplateCase {
    const char* name;
    TurretType type;
    // With projectile false no template is assigned at all, and the other two flags are not looked
    // at.
    bool projectile, trigger, body;
    // A part of the expected message, matched with find, so the rest of the wording may change
    // freely.
    const char* problem;  // nullptr: no problem
};

TEST_F(Utility, ATurretWhoseTemplateCannotHitOrFlyIsReportedByItsCheck) {
    const TemplateCase table[] = {
        {"sound", TurretType::Single, true, true, false, nullptr},
        {"catapult", TurretType::Catapult, true, true, true, nullptr},
        {"no template", TurretType::Single, false, false, false, "needs a projectile template"},
        {"no trigger", TurretType::Dual, true, false, false, "needs a trigger collider"},
        {"ball without body", TurretType::Catapult, true, true, false, "needs a RigidBody"},
    };
    for (const TemplateCase& c : table) {
        SCOPED_TRACE(c.name);
        auto* turret = Object("Post", {0, 0, 10})->AddComponent<game::Turret>();
        turret->type = c.type;
        if (c.projectile) {
            GameObject* templ = Object("Shell", {0, 0, 0});
            templ->SetActive(false);
            templ->AddComponent<Projectile>();
            templ->AddComponent<platform::SphereCollider>(0.2f)->isTrigger = c.trigger;
            if (c.body) templ->AddComponent<platform::RigidBody>();
            turret->projectile.Set(templ);
        }
        platform::ContentErrors problems;
        // Called directly and without a step, so the table tests the check itself and no turret
        // gets to fire.
        turret->Validate(problems);
        // Exactly one problem is expected per faulty row. A missing template must not also be
        // reported as a missing trigger or body.
        ASSERT_EQ(problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
        }
    }
}

// ---- flight --------------------------------------------------------------------------

TEST_F(Utility, SingleShotFliesStraightAtTwiceItsSpeedAndDualTurnsTowardItsTarget) {
    GameObject* target = Object("Target", {0, 0, 10});
    Projectile* single = Shot(TurretType::Single, {0, 0, 0}, target);
    single->speed = 3.0f;
    Steps(1);  // Start turns it toward the target
    // Measured from after the first step, so the turn in Start and the distance of that step do
    // not count. The next 30 steps are 0.5 s: 3 * 2 * 0.5 = 3 units along z.
    const glm::vec3 start = single->transform().position();
    Steps(30);
    EXPECT_NEAR(single->transform().position().z - start.z, 3.0f * 2.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(single->transform().position().x, 0.0f, 1e-5f);

    GameObject* side = Object("Side", {10, 0, 0});
    Projectile* dual = Shot(TurretType::Dual, {0, 0, 0}, side);  // faces +z, target along +x
    // In radians per second, so a step may turn the shot by at most 1 / 60, about 0.0167.
    dual->turnSpeed = 1.0f;
    Steps(1);
    glm::vec3 facing = dual->transform().forward();
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        const glm::vec3 now = dual->transform().forward();
        // Rounding can push the dot product of two unit vectors slightly above 1, where acos
        // returns NaN, hence the clamp. The 1e-4 on the right absorbs the remaining error.
        EXPECT_LE(std::acos(glm::clamp(glm::dot(now, facing), -1.0f, 1.0f)), 1.0f * kDt + 1e-4f)
            << "turned faster than turnSpeed";
        facing = now;
    }
    // About 30 steps at 1 / 60 radian turn the shot by half a radian, and sin(0.5) is about 0.48,
    // so 0.4 leaves some room.
    EXPECT_GT(facing.x, 0.4f) << "a dual shot does not home in";
    // Repeated small turns could let the rotation lose its unit length, which would show up as a
    // longer or shorter forward vector.
    EXPECT_NEAR(glm::length(facing), 1.0f, 1e-4f);
}

// With no distance to the target there is no direction, and normalizing a zero vector divides by
// zero. A NaN in the rotation would spread to the position through the forward vector and stay
// there, so looking after five steps is enough to catch it.
TEST_F(Utility, ATargetAtTheShotsOwnPositionGivesNoNaN) {
    for (const TurretType type : {TurretType::Single, TurretType::Dual}) {
        GameObject* target = Object("Here", {1, 1, 1});
        Projectile* p = Shot(type, {1, 1, 1}, target);
        Ref<Projectile> live(p);
        Steps(5);
        // The shot has to survive as well: p is read directly below, and a destroyed shot would
        // leave it dangling.
        ASSERT_TRUE(live);
        EXPECT_TRUE(Finite(p->transform().position()));
        EXPECT_TRUE(Finite(p->transform().rotation()));
        engine.world().Destroy(&p->gameObject());
        Steps(1);
    }
}

// ---- explosions ------------------------------------------------------------------------

TEST_F(Utility, ExplodesOnceWhateverMeetsInOneFrame) {
    struct Case {
        const char* what;
        // Runs after the projectile's first step, so it changes a shot that has already started.
        // It gets the fixture in order to add players or destroy the target.
        std::function<void(Utility&, Projectile&)> arrange;
    };
    const Case cases[] = {
        {"two players touch it in the same step",
         [](Utility& u, Projectile& p) {
             u.Player("A", p.transform().position() + glm::vec3(0.3f, 0, 0));
             u.Player("B", p.transform().position() - glm::vec3(0.3f, 0, 0));
         }},
        {"below the ground and out of time together",
         [](Utility&, Projectile& p) {
             // Both causes fall into the same step: the shot is moved below the ground, and 0.001
             // s is less than one step of 1 / 60 s.
             p.transform().SetPosition({0, -1, 0});
             p.boomTimer = 0.001f;
         }},
        {"its target is gone", [](Utility& u, Projectile& p) { u.engine.world().Destroy(p.target.Get()); }},
        {"its timer runs out", [](Utility&, Projectile& p) { p.boomTimer = 0.001f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = Object("Far", {0, 1, 50});
        Projectile* p = Shot(TurretType::Single, {0, 1, 0}, target);
        // Without speed the shot stays where it was placed, so the players put at 0.3 units on
        // either side still overlap it in the next step.
        p->speed = 0.0f;
        Steps(1);
        // Taken while the shot is alive. After the steps below p must not be used any more, and
        // this Ref tells whether the object is gone.
        const Ref<GameObject> shot(&p->gameObject());
        c.arrange(*this, *p);
        // More than the one step the explosion needs, so that a second one in a following frame
        // would be counted too.
        Steps(3);
        EXPECT_EQ(Explosions(), 1);
        EXPECT_FALSE(shot) << "the projectile outlived its explosion";
        // Removes the bursts as well, so the next row counts from zero, but keeps the template
        // that the next shot copies.
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            if (scene->GetRoot(i) != effect) engine.world().Destroy(scene->GetRoot(i));
        Steps(1);
    }
}

TEST_F(Utility, ATouchedPlayerIsPushedAwayAndEndsAtHeightOne) {
    struct Push {
        glm::vec3 player;
        glm::vec3 expected;
    };
    const Push table[] = {
        {{0, 1.5f, 0.3f}, {0, 1, 0.3f + 0.5f * 0.3f / glm::length(glm::vec3(0, 0.5f, 0.3f))}},
        {{0.3f, 0.6f, 0}, {0.3f + 0.5f * 0.3f / 0.5f, 1, 0}},
        {{0, 1, 0}, {0, 1, 0}},  // on the projectile itself: no direction to push along
    };
    for (const Push& t : table) {
        GameObject* player = Player("Hero", t.player);
        Projectile* p = Shot(TurretType::Single, {0, 1, 0}, Object("Far", {0, 1, 50}));
        // The shot must stay at (0, 1, 0), because the expected values measure the push from that
        // point.
        p->speed = 0.0f;
        p->knockBack = 0.5f;
        Steps(2);
        const glm::vec3 at = player->transform().position();
        // The third row has a zero offset, where normalizing would give NaN. The player is
        // expected to stay where it is.
        EXPECT_TRUE(Finite(at));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], t.expected[i], 1e-4f) << "axis " << i;
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            if (scene->GetRoot(i) != effect) engine.world().Destroy(scene->GetRoot(i));
        Steps(1);
    }
}

// The crate sits 0.2 units from the shot, as near as a player that would set it off, so the tag
// alone makes the difference. It must neither be pushed nor end the flight.
TEST_F(Utility, OtherTagsAreIgnored) {
    platform::BoxCollider* crate = Box("Crate", {0, 1, 0.2f});
    crate->gameObject().AddComponent<platform::Tag>()->tag = "Crate";
    Projectile* p = Shot(TurretType::Single, {0, 1, 0}, Object("Far", {0, 1, 50}));
    p->speed = 0.0f;
    Steps(3);
    EXPECT_FALSE(p->exploded());
    EXPECT_NEAR(crate->transform().position().z, 0.2f, 1e-6f);
}

TEST_F(Utility, MissingExplosionTemplateOrCameraIsANoOpWithOneWarning) {
    testing_support::LogCapture log;
    // A null target makes the shot explode straight away, just as a destroyed target does, which
    // leads it to the absent template. The shot must still be removed.
    Projectile* p = Shot(TurretType::Single, {0, 1, 0}, nullptr, /*withEffect=*/false);
    const Ref<GameObject> shot(&p->gameObject());
    Steps(3);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Explosions(), 0);
    auto warnings = [&](const char* text) {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so this is a test for the
        // prefix.
        for (const std::string& l : log.Lines())
            n += l.rfind("warning", 0) == 0 && l.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(warnings("no explosion template"), 1);

    // The scene has no camera here. Ten steps give the component ten chances to repeat its
    // warning, and one is expected.
    auto* sign = Object("Sign", {0, 0, 5})->AddComponent<game::LookAtCamera>();
    const glm::quat before = sign->transform().rotation();
    Steps(10);
    EXPECT_EQ(warnings("no camera"), 1);
    EXPECT_EQ(sign->transform().rotation(), before);
}

// ---- the small behaviours ------------------------------------------------------------------

TEST_F(Utility, BillboardFacesTheCameraAfterItMovesAndStaysMirrored) {
    GameObject* eye = Object("Camera", {0, 0, -10});
    eye->AddComponent<platform::Camera>();
    auto* sign = Object("Sign", {0, 0, 0})->AddComponent<game::LookAtCamera>();
    for (const glm::vec3 at : {glm::vec3(0, 0, -10), glm::vec3(7, 2, 3), glm::vec3(-4, 0, 0.5f)}) {
        // Moved before the step, so one step has to be enough for the sign to follow.
        eye->transform().SetPosition(at);
        Steps(1);
        const glm::vec3 toCamera = glm::normalize(at - sign->transform().position());
        // A dot product of 0.9999 corresponds to an angle of about 0.8 degrees.
        EXPECT_GT(glm::dot(sign->transform().forward(), toCamera), 0.9999f)
            << at.x << "," << at.y << "," << at.z;
        // Checked on every pass because the mirroring must be a fixed value. Negating x each frame
        // would bring it back to 1 on the second pass.
        EXPECT_EQ(sign->transform().localScale(), glm::vec3(-1, 1, 1));
    }
}

// The speed is 20 units per second on each axis, and 60 steps make one second. Two keys at a right
// angle are not scaled down to a common speed: W and D together give (20, 0, 20), about 28 units
// of distance.
TEST_F(Utility, KeysMoveAlongTheGroundAndOppositeKeysCancel) {
    struct Keys {
        std::vector<int> held;
        glm::vec3 moved;
    };
    const Keys table[] = {
        {{'w', 'd'}, {20, 0, 20}}, {{'s'}, {0, 0, -20}},          {{'a'}, {-20, 0, 0}},
        {{'w', 's'}, {0, 0, 0}},   {{'a', 'd', 'w'}, {0, 0, 20}},
    };
    for (const Keys& k : table) {
        auto* mover = Object("Mover", {1, 2, 3})->AddComponent<game::WASDMovement>();
        for (int key : k.held) engine.input().KeyDown(key);
        Steps(60);
        for (int key : k.held) engine.input().KeyUp(key);
        // Lets the release take effect before the next row presses its keys. The move is measured
        // after this step, so a key that still counted as held would add 20 / 60, about 0.33
        // units, and fail the row.
        Steps(1);
        const glm::vec3 moved = mover->transform().position() - glm::vec3(1, 2, 3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved[i], k.moved[i], 1e-3f) << "axis " << i;
        engine.world().Destroy(&mover->gameObject());
        Steps(1);
    }
}

TEST_F(Utility, PositionAndDeactivationHappenOnCreation) {
    GameObject* parent = Object("Parent", {10, 0, 0});
    GameObject* placed = engine.world().CreateObject("Placed", parent, scene);
    placed->SetActive(false);
    placed->AddComponent<game::PositionAtAwake>()->position = {1, 2, 3};
    // A position different from the expected one, so the result can come only from the component
    // at activation.
    placed->transform().SetLocalPosition({7, 7, 7});
    placed->SetActive(true);
    // No step has run yet: the position is applied inside SetActive itself. It is a local one, so
    // the parent at x = 10 puts the object at x = 11 in the world.
    EXPECT_EQ(placed->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(placed->transform().position(), glm::vec3(11, 2, 3));

    GameObject* hidden = Object("Hidden", {0, 0, 0});
    hidden->SetActive(false);
    hidden->AddComponent<game::DeactiveAtAwake>();
    // The component switches the object off again during this very call, which is why it is
    // already inactive on the next line.
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->activeSelf());
    Steps(2);
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(Utility, EnteringTheStatePlaysTheClipOnTheAnimatorsSource) {
    GameObject* drum = Object("Drum", {0, 0, 0});
    // Inactive while the states and the sound script are set up, so the animator does not start
    // before its data is there.
    drum->SetActive(false);
    auto* source = drum->AddComponent<platform::AudioSource>();
    auto* animator = drum->AddComponent<platform::Animator>();
    platform::AnimatorState rest;
    rest.name = "Rest";
    rest.transitions.push_back({.trigger = "Hit", .to = "Beat"});
    platform::AnimatorState beat;
    beat.name = "Beat";
    animator->states = {rest, beat};
    auto* sound = drum->AddComponent<game::PlaySoundScript>();
    sound->state = "Beat";
    sound->soundClip = platform::AudioClip::Coin;
    drum->SetActive(true);
    Steps(3);
    // By now the animator has entered Rest, its first state, so the script has seen an entry that
    // does not match its own state.
    EXPECT_FALSE(source->isPlaying()) << "played on entering another state";
    animator->SetTrigger("Hit");
    Steps(1);
    EXPECT_EQ(source->clip, platform::AudioClip::Coin);
    EXPECT_TRUE(source->isPlaying());
}

// No step runs between the calls, so a change of activity has to count at once. A is found while
// both are live, B takes over once A is inactive, and A's tag stops counting although the
// component is still on it.
TEST_F(Utility, TagsAreFoundWhileLiveOnly) {
    GameObject* a = Player("A", {0, 0, 0});
    GameObject* b = Player("B", {5, 0, 0});
    EXPECT_EQ(platform::Tag::FindWithTag(engine.world(), "Player"), a);
    a->SetActive(false);
    EXPECT_EQ(platform::Tag::FindWithTag(engine.world(), "Player"), b);
    EXPECT_FALSE(platform::Tag::Has(*a, "Player"));
    EXPECT_TRUE(platform::Tag::Has(*b, "Player"));
    EXPECT_EQ(platform::Tag::FindWithTag(engine.world(), "Enemy"), nullptr);
}

}  // namespace
