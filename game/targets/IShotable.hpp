// The face of a station's shape (a normal target or a boss) as its station sees it. The station is the
// only caller; the four operations come in the order the station uses them over a level.
#pragma once

namespace game {

class IShotable {
public:
    virtual ~IShotable() = default;

    // Level-start state: a normal shape shows the level's skin, a boss hides its model until called.
    virtual void SetActiveTargetShape() = 0;
    // Reveals the shape with its entrance motion.
    virtual void ShowUpWithMotion() = 0;
    // A hit that leaves the target alive: a short scale punch.
    virtual void Hit() = 0;
    // Breaks the shape into fragments and hides it.
    virtual void Destroy() = 0;
};

}  // namespace game
