// What a component implements to hear about trigger volumes touching its object's colliders. Both
// objects of a touching pair are told, when either collider is a trigger. Only enabled components on
// active objects are called, right after the physics step that saw the change.
#pragma once

namespace platform {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // `other` is the collider on the other object of the pair.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

}  // namespace platform
