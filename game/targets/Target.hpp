// One target station of a level: places itself on the track, owns its shape, keeps the target's life,
// shows, restarts and freezes its "Obstacles", and turns a lethal hit into the game's next step.
// The fire ray recognises a station by this component on the object its hit volume belongs to.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace game {

class IShotable;

class Target : public platform::Component {
public:
    // Designer values
    int targetID = 1;        // station number, 1-based along the track
    float lifeValue = 1.0f;  // 0 or less: no life bar, breaks at the first hit
    bool isFinal = false;
    bool isBoss = false;
    // Running state
    float curLifeValue = 0.0f;
    platform::Ref<platform::GameObject> obstacles;  // the direct child "Obstacles"

    void Fields(platform::FieldVisitor& v) override;

    // The fire ray's call, with the weapon's power.
    void Hit(float firePower);
    // The station's shape; null when the station has none (a missing "Boss" or target template).
    IShotable* shotableController() const;

    // Handlers of the hub's events
    void showTarget(int ID);
    void targetChanged();
    void showObstacles(int ID);
    void StopMotion();
    void InitTargetGP();

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    void PlaceOnTrack();
    void TakeShape();
    void Break();

    platform::Ref<platform::Component> shape_;  // the component behind shotableController()
};

}  // namespace game
