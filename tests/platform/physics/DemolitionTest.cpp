// The demolition kit: a prepared fragment set becomes bodies, explodes (now or deferred) and fades away;
// its pieces pass each other in flight but not while the set breaks, nor when one of them lies still.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/Demolition.hpp"
#include "tests/platform/physics/PhysicsScene.hpp"
#include "tests/support/Recorder.hpp"

namespace {

using namespace physics_test;
using platform::BodyKind;
using platform::FragmentExplosion;
using platform::FragmentPiece;
using platform::FragmentRoot;
using platform::GameObject;
using platform::RigidBody;

constexpr int kPieces = 6;

class DemolitionTest : public ::testing::Test, protected PhysicsScene {
protected:
    GameObject* set = nullptr;
    FragmentRoot* root = nullptr;
    FragmentExplosion* explosion = nullptr;
    std::vector<GameObject*> pieces;

    void SetUp() override {
        Box("Ground", {0, -1.5f, 0}, {40, 1, 40});
        // As prepared in a level: an inactive set whose children are the pieces of a model.
        set = Object("Fragments", {0, 0, 9});
        set->SetActive(false);
        root = set->AddComponent<FragmentRoot>();
        root->fadeDelay = 0.5f;
        root->fadeTime = 1.0f;
        root->pieceSize = glm::vec3(0.2f);
        explosion = set->AddComponent<FragmentExplosion>();
        explosion->force = 6.0f;
        explosion->radius = 2.0f;
        explosion->upwardBias = 0.0f;
        for (int i = 0; i < kPieces; ++i) {
            const float a = 6.2832f * static_cast<float>(i) / kPieces;
            GameObject* piece = engine.world().CreateObject("Piece" + std::to_string(i), set, scene);
            piece->transform().SetLocalPosition({0.3f * std::cos(a), 0.0f, 0.3f * std::sin(a)});
            piece->AddComponent<AlphaProbe>();
            pieces.push_back(piece);
        }
        // One piece comes with its own hull, as a modelled shard would.
        pieces[0]->AddComponent<platform::ConvexCollider>()->points = {
            {-0.1f, -0.1f, -0.1f}, {0.1f, -0.1f, -0.1f}, {0, 0.1f, -0.1f}, {0, 0, 0.1f}};
    }

    // Bring the set to life where a target stood, as the target breaking does.
    void Break(const glm::vec3& at) {
        set->SetActive(true);
        set->transform().SetPosition(at);
        root->Initialise();
    }
    // Horizontal speed of the piece away from the set's centre (negative: towards it).
    float OutwardSpeed(GameObject* piece) const {
        glm::vec3 out = piece->transform().position() - set->transform().position();
        out.y = 0.0f;
        const glm::vec3 v = piece->GetComponent<RigidBody>()->velocity();
        return glm::dot(glm::normalize(out), glm::vec3(v.x, 0.0f, v.z));
    }
};

TEST_F(DemolitionTest, InitialiseMakesEveryPieceABodyOfItsOwn) {
    Break({0, 0, 9});
    EXPECT_EQ(physics().bodyCount(), static_cast<std::size_t>(kPieces));
    EXPECT_EQ(platform::KindOf(*set), BodyKind::FragmentRoot);
    for (GameObject* piece : pieces) {
        const RigidBody* rb = piece->GetComponent<RigidBody>();
        ASSERT_NE(rb, nullptr) << piece->name();
        EXPECT_TRUE(rb->inWorld());
        EXPECT_EQ(rb->kind(), BodyKind::Fragment);
        EXPECT_EQ(platform::KindOf(*piece), BodyKind::Fragment);
    }
    EXPECT_NE(dynamic_cast<platform::ConvexCollider*>(pieces[0]->GetComponent<RigidBody>()->collider()),
              nullptr)
        << "a piece's own collider is kept";
    EXPECT_NE(pieces[1]->GetComponent<platform::BoxCollider>(), nullptr);
    Steps(1);
    EXPECT_LT(pieces[2]->transform().position().y, 0.0f) << "pieces fall at once";
}

TEST_F(DemolitionTest, DeferredExplosionWaitsPastTheStepThatAskedForIt) {
    // Asked from inside a frame, the way a target breaking asks for it.
    auto* driver = Object("Driver", {0, 0, 0})->AddComponent<testing_support::Recorder>();
    bool asked = false;
    driver->onUpdate = [&](testing_support::Recorder&) {
        if (asked) return;
        asked = true;
        Break({0, 0, 9});
        explosion->Explode(0.01f);
    };
    Steps(1);
    ASSERT_TRUE(asked);
    for (GameObject* piece : pieces) EXPECT_NEAR(OutwardSpeed(piece), 0.0f, 1e-4f) << piece->name();
    Steps(1);
    for (GameObject* piece : pieces) EXPECT_GT(OutwardSpeed(piece), 2.0f) << piece->name();
}

TEST_F(DemolitionTest, ExplosionWithoutDelayPushesAtOnce) {
    Break({0, 0, 9});
    explosion->Explode(0.0f);
    // 6 at the centre, falling to zero at radius 2: pieces 0.3 out get 6 * (1 - 0.15).
    for (GameObject* piece : pieces) EXPECT_NEAR(OutwardSpeed(piece), 5.1f, 1e-2f) << piece->name();
}

TEST_F(DemolitionTest, FadeDrivesAlphaDownThenSwitchesPiecesOff) {
    Break({0, 0, 9});
    explosion->Explode(0.01f);
    // As the game asks: every demolition body of the set but its root.
    for (auto* body : set->GetComponentsInChildren<platform::DemolitionBody>())
        if (body->kind() != BodyKind::FragmentRoot) body->StartFade();
    Steps(24);  // 0.4 s: still inside the delay
    for (GameObject* piece : pieces)
        for (float a : piece->GetComponent<AlphaProbe>()->alphas) EXPECT_EQ(a, 1.0f);
    Steps(36);  // 1.0 s: half way through the fade
    const std::vector<float>& halfWay = pieces[1]->GetComponent<AlphaProbe>()->alphas;
    ASSERT_FALSE(halfWay.empty());
    EXPECT_NEAR(halfWay.back(), 0.5f, 0.02f);
    Steps(36);  // 1.6 s
    for (GameObject* piece : pieces) {
        EXPECT_FALSE(piece->activeSelf()) << piece->name();
        const auto& alphas = piece->GetComponent<AlphaProbe>()->alphas;
        ASSERT_FALSE(alphas.empty());
        EXPECT_EQ(alphas.back(), 0.0f);
        for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
    }
    EXPECT_TRUE(set->activeSelf()) << "the root is not faded";
    EXPECT_EQ(physics().bodyCount(), 0u) << "pieces switched off leave the world";
}

TEST_F(DemolitionTest, PiecesLandOnTheGround) {
    Break({0, 0, 9});
    explosion->Explode(0.0f);
    Steps(180);
    for (GameObject* piece : pieces) {
        const float y = piece->transform().position().y;
        EXPECT_GT(y, -1.05f) << piece->name() << " stays on the ground top at -1";
        EXPECT_LT(y, -0.8f) << piece->name();
    }
}

TEST_F(DemolitionTest, InitialisingAgainReassemblesTheSetWhereItNowStands) {
    Break({0, 0, 9});
    explosion->Explode(0.0f);
    root->FadePieces();
    Steps(120);
    ASSERT_FALSE(pieces[3]->activeSelf());
    // A second boss of the same type: the set moves to it and breaks again.
    Break({4, 0, 18});
    for (GameObject* piece : pieces) {
        EXPECT_TRUE(piece->activeSelf());
        EXPECT_EQ(piece->GetComponent<AlphaProbe>()->alphas.back(), 1.0f);
        EXPECT_EQ(glm::length(piece->GetComponent<RigidBody>()->velocity()), 0.0f);
        EXPECT_NEAR(glm::length(piece->transform().position() - glm::vec3(4, 0, 18)), 0.3f, 1e-4f);
    }
    EXPECT_EQ(physics().bodyCount(), static_cast<std::size_t>(kPieces));
    Steps(1);
    EXPECT_NEAR(pieces[3]->transform().position().z, 18.0f + 0.3f * std::sin(6.2832f * 3 / kPieces), 1e-3f)
        << "the bodies moved with their objects";
}

// Pieces that came down lie still and sleep well before a plain body would (which waits Bullet's two
// seconds), so a heap left by a boss costs nothing to step; an explosion wakes them again.
TEST_F(DemolitionTest, PiecesAtRestSleepSoonAndAnExplosionWakesThem) {
    platform::GameObject* crate = Object("Crate", {3, -0.7f, 9});
    crate->AddComponent<platform::BoxCollider>(glm::vec3(0.4f));
    auto* crateBody = crate->AddComponent<RigidBody>();
    Break({0, -0.7f, 9});
    auto sleeping = [&] {
        int n = 0;
        for (GameObject* piece : pieces) n += piece->GetComponent<RigidBody>()->isSleeping();
        return n;
    };
    Steps(20);
    EXPECT_EQ(sleeping(), 0) << "still falling or just landed";
    Steps(70);
    EXPECT_EQ(sleeping(), kPieces);
    EXPECT_FALSE(crateBody->isSleeping()) << "a body that is not a fragment keeps Bullet's rest time";
    const glm::vec3 rest = pieces[2]->transform().position();
    Steps(30);
    EXPECT_EQ(pieces[2]->transform().position(), rest) << "asleep means not moved";

    explosion->Explode(0.0f);
    Steps(1);
    EXPECT_EQ(sleeping(), 0);
    EXPECT_NE(pieces[2]->transform().position(), rest);
}

// Pieces of one set push each other apart while it breaks, pass through each other once both fly, and
// touch again when one of them is slow.
struct SiblingCase {
    const char* name;
    bool sameSet;
    int stepsBeforeThrow;  // the set breaks at step 0; its pieces touch for the first 0.25 s (15 steps)
    bool passThrough;
    // With two sets: the left piece is moved into the right one's set once both are in the world.
    bool leftJoinsRight = false;
    friend void PrintTo(const SiblingCase& c, std::ostream* os) { *os << c.name; }
};

class SiblingScene : protected PhysicsScene {
protected:
    // A fragment set of 0.2 m pieces at the given local positions, broken where it stands.
    std::vector<GameObject*> Broken(const std::string& name, const std::vector<glm::vec3>& at) {
        GameObject* set = Object(name, {0, 0, 20});
        auto* root = set->AddComponent<FragmentRoot>();
        root->pieceSize = glm::vec3(0.2f);
        std::vector<GameObject*> made;
        for (std::size_t i = 0; i < at.size(); ++i) {
            made.push_back(engine.world().CreateObject(name + std::to_string(i), set, scene));
            made.back()->transform().SetLocalPosition(at[i]);
        }
        root->Initialise();
        return made;
    }
};

class SiblingContactTest : public ::testing::TestWithParam<SiblingCase>, protected SiblingScene {};
class SiblingLandingTest : public ::testing::Test, protected SiblingScene {};

TEST_P(SiblingContactTest, TwoPiecesThrownAtEachOther) {
    const SiblingCase& c = GetParam();
    std::vector<GameObject*> pair;
    if (c.sameSet) {
        pair = Broken("Set", {{-0.5f, 0, 0}, {0.5f, 0, 0}});
    } else {
        pair = Broken("Left", {{-0.5f, 0, 0}});
        pair.push_back(Broken("Right", {{0.5f, 0, 0}})[0]);
        if (c.leftJoinsRight) {
            Steps(1);
            pair[0]->SetParent(pair[1]->parent());
        }
    }
    RigidBody* left = pair[0]->GetComponent<RigidBody>();
    RigidBody* right = pair[1]->GetComponent<RigidBody>();
    left->SetUseGravity(false);
    right->SetUseGravity(false);
    Steps(c.stepsBeforeThrow);
    // They meet 0.08 s (5 steps) later.
    left->SetVelocity({5, 0, 0});
    right->SetVelocity({-5, 0, 0});
    Steps(30);
    const bool passed = pair[0]->transform().position().x > pair[1]->transform().position().x;
    EXPECT_EQ(passed, c.passThrough);
}

INSTANTIATE_TEST_SUITE_P(Pieces, SiblingContactTest,
                         ::testing::Values(SiblingCase{"OneSetWhileItBreaks", true, 0, false},
                                           SiblingCase{"OneSetInFlight", true, 20, true},
                                           SiblingCase{"TwoSetsInFlight", false, 20, false},
                                           SiblingCase{"MovedIntoTheOtherSetInFlight", false, 20, true,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiblingLandingTest, APieceComingDownOnAnotherAtRestLandsOnIt) {
    Box("Ground", {0, -1.5f, 20}, {40, 1, 40});
    // The lower piece lies on the ground; the upper one falls 1.7 m onto it, long after the break.
    std::vector<GameObject*> pieces = Broken("Set", {{0, -0.9f, 0}, {0, 1.0f, 0}});
    Steps(120);
    EXPECT_NEAR(pieces[0]->transform().position().y, -0.9f, 0.02f);
    EXPECT_NEAR(pieces[1]->transform().position().y, -0.7f, 0.03f) << "it rests on top, not inside";
}

}  // namespace
