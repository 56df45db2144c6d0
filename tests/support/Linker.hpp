// A test component holding references of each kind, to check loading and copying of references.
#pragma once

#include <string>
#include <vector>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/support/Recorder.hpp"

namespace testing_support {

// Covers three shapes of reference: to an object, to a component, and a vector of object
// references, next to plain values.
class Linker : public platform::Component {
public:
    platform::Ref<platform::GameObject> target;
    platform::Ref<Recorder> recorder;
    std::vector<platform::Ref<platform::GameObject>> list;
    float speed = 1.0f;
    float delay = 0.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 color{1.0f};
    int mode = 0;

    // Hands each member to the visitor under a string key. A member added to the class must be
    // listed here too, or visitors never see it; renaming a key changes the name they see.
    void Fields(platform::FieldVisitor& v) override {
        v("target", target);
        v("recorder", recorder);
        v("list", list);
        v("speed", speed);
        v("delay", delay, platform::kSeconds);
        v("count", count, platform::kCount);
        v("flag", flag);
        v("label", label);
        v("offset", offset);
        v("color", color);
        v.Enum("mode", mode, {"Slow", "Fast"});
    }
};

}  // namespace testing_support
