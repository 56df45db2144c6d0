// The shop world plus a shooter: the player object with its controller, weapon holder "Weapons", main
// camera, effect objects, a transition set, and gunFireBlock as a full-screen blocking rectangle under
// a canvas; a world tap input bound to Fire. Helpers place obstacles, targets and gems on the track.
#pragma once

#include "game/shooting/PlayerController.hpp"
#include "game/targets/Gem.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/targets/Target.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/TapInput.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/shooting/ShopWorld.hpp"

namespace shooting_test {

// Adds a player that can be moved and fired to the weapon shop world, so a test only has to put
// things in its way and run the clock. The constructor wires the player while it is inactive and
// wakes it last; Place and Station then set objects along z, and Advance steps the engine that
// moves them on. Tests reach the wired objects through the public pointers, and PlayerZ reads how
// far along the track the player is.
constexpr float kDt = 1.0f / 60.0f;

class PlayerRig : public ShopWorld {
public:
    game::PlayerController* player = nullptr;
    platform::GameObject* holder = nullptr;
    platform::GameObject* camera = nullptr;
    platform::GameObject *muzzle = nullptr, *smoke = nullptr, *hitFX = nullptr, *missFX = nullptr;
    platform::GameObject* canvas = nullptr;
    platform::GameObject* block = nullptr;
    platform::TapInput* tap = nullptr;

    PlayerRig() {
        platform::World& w = world();
        canvas = w.CreateObject("Canvas", nullptr, scene);
        canvas->AddComponent<platform::Canvas>();
        block = w.CreateObject("GunFireBlock", canvas, scene);
        auto* rect = block->AddComponent<platform::RectTransform>();
        rect->layout = platform::RectLayout::Stretch();
        rect->raycastTarget = true;

        muzzle = w.CreateObject("MuzzleFlash", nullptr, scene);
        smoke = w.CreateObject("GunSmoke", nullptr, scene);
        hitFX = w.CreateObject("ShotHit", nullptr, scene);
        missFX = w.CreateObject("ShotMissed", nullptr, scene);

        platform::GameObject* p = w.CreateObject("Player", nullptr, scene);
        // Kept inactive while its children, components and fields are filled in, so that the
        // controller is first active with its effects, block and interval already set.
        p->SetActive(false);
        holder = w.CreateObject("Weapons", p, scene);
        camera = w.CreateObject("Main Camera", p, scene);
        camera->AddComponent<platform::Camera>();
        p->AddComponent<platform::TransitionSet>();
        player = p->AddComponent<game::PlayerController>();
        // A quarter of a second is 15 steps of kDt.
        player->fireInterval = 0.25f;
        player->muzzleFlashFX = muzzle;
        player->gunSmokeFX = smoke;
        player->shotHitFX = hitFX;
        player->shotMissedFX = missFX;
        player->gunFireBlock = block;
        p->SetActive(true);

        tap = w.CreateObject("TapInput", nullptr, scene)->AddComponent<platform::TapInput>();
        platform::Binding fire;
        fire.target = p;
        // The operation is found by its text, which the compiler cannot check, so it has to change
        // along with the name the player answers to.
        fire.operation = "Fire";
        tap->onTap.push_back(fire);
    }

    // A marker with a unit box collider at (x, 0, z) unless moved.
    template <class Marker>
    platform::GameObject* Place(const char* name, float z, float x = 0.0f) {
        // Unlike Station, the object is active from the start; its position is set before the
        // collider and marker are added, so both begin at the right place.
        platform::GameObject* o = world().CreateObject(name, nullptr, scene);
        o->transform().SetPosition({x, 0.0f, z});
        o->AddComponent<platform::BoxCollider>();
        o->AddComponent<Marker>();
        return o;
    }
    // A station: Target places itself at targetDistance × station.
    game::Target* Station(int station, float life, bool final = false) {
        platform::GameObject* o = world().CreateObject("Station" + std::to_string(station), nullptr, scene);
        // Inactive until the "Obstacles" child, the collider and the station's fields exist,
        // because the place on the track depends on targetID.
        o->SetActive(false);
        world().CreateObject("Obstacles", o, scene);
        o->AddComponent<platform::BoxCollider>();
        auto* t = o->AddComponent<game::Target>();
        t->targetID = station;
        t->lifeValue = life;
        t->isFinal = final;
        o->SetActive(true);
        // Written after the wake-up, so the station has exactly `life` left whatever waking put
        // there.
        t->curLifeValue = life;
        return t;
    }
    float PlayerZ() const { return player->transform().position().z; }
    void Advance(float seconds) {
        // Rounds to the nearest whole step, since a quotient a hair under a whole number would
        // otherwise lose one: 0.25 s gives 15.5, cut to 15 steps, and 0.005 s gives 0.8, so none.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine->Step(kDt);
    }
};

}  // namespace shooting_test
