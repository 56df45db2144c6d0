// A template built once and kept as flat lists, so that each placement copies it without reading JSON:
// its objects in depth-first order with their transforms, their components' types with every field on
// one tape, and for each reference what it names (an object or component of the prototype, or a path
// left for the placement to resolve where the copy stands). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldTape.hpp"
#include "platform/content/JsonFieldReader.hpp"

namespace platform {

class GameObject;
class Scene;
class World;

class Prototype {
public:
    // Working lists of a placement, kept by the caller so that their storage is reused.
    struct Scratch {
        std::vector<Object*> made;  // the copy's objects, then its components, in the prototype's order
        std::vector<TapedRef> refs;
    };

    // Records the tree under `root`, built and never woken; `open` are its references that could not be
    // resolved inside it, in the order they were read. nullptr when the tree holds what a prototype cannot
    // keep: a component of no registered type, or a reference to something outside the tree.
    static std::unique_ptr<Prototype> Record(const GameObject& root, const std::vector<PendingRef>& open);

    // A fresh copy under `parent` (or a root of `scene`), its references inside it already pointing at
    // the copy. Its open references are appended to `open` for the caller to resolve, its components to
    // `made`. nullptr when a component's fields did not play back alike; the caller then drops the part
    // made, which nothing has woken.
    GameObject* Place(World& world, GameObject* parent, Scene* scene, std::vector<PendingRef>& open,
                      std::vector<Component*>& made, Scratch& scratch) const;

    std::size_t objectCount() const { return objects_.size(); }
    // How many levels of objects lie below the root (0 for a lone object).
    int depth() const { return depth_; }

private:
    struct ObjectEntry {
        std::string name;
        int parent;  // entry index; -1 for the root
        bool active;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
        std::size_t firstComponent, componentCount;
    };
    struct ComponentEntry {
        const ComponentRegistry::Type* type;
        bool enabled;
        FieldTape::Mark begin, end;
        std::size_t firstOpen, openCount;
    };
    // An open reference: the how-many-th reference its component visits, and the path to resolve.
    struct OpenEntry {
        std::size_t ordinal;
        std::string path;
    };

    std::vector<ObjectEntry> objects_;
    std::vector<ComponentEntry> components_;
    std::vector<OpenEntry> open_;  // grouped by component, in the order read
    // References are recorded as 0 for none, else 1 + the index of their target: objects first, then
    // components, in entry order.
    FieldTape tape_;
    int depth_ = 0;
};

}  // namespace platform
