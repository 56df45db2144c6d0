// A behaviour attached to one state of the animator on its object: it hears every entry into that
// state while it is enabled. Derived types say what an entry does.
#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace platform {

class Animator;

class StateBehaviour : public Component {
public:
    // The animator state this behaviour belongs to.
    std::string state;

    void Fields(FieldVisitor& v) override;

protected:
    // The animator on this object has just entered `state`.
    virtual void OnStateEnter(Animator& animator) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Animator> animator_;
    int callback_ = 0;
};

}  // namespace platform
