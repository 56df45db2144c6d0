// A loaded scene: a name and the root objects it owns. While a scene is being built its objects stay
// inactive; Activate() then wakes them root by root, in file order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    World& world() const { return *world_; }

    // A new root object at the end of the root list.
    GameObject* CreateRoot(std::string name);
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(std::size_t i) const { return roots_[i].get(); }
    // "Root/Child/Leaf" from this scene's roots; nullptr when nothing is there.
    GameObject* Find(std::string_view path) const;

    bool isBuilding() const { return building_; }
    // A scene outside the world's list whose objects stay inactive: copies are built in one and then
    // moved to their place, where they wake up.
    static std::unique_ptr<Scene> MakeStaging(World& world);
    bool isUnloading() const { return unloading_; }

private:
    friend class World;
    friend class GameObject;

    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);

    World* world_;
    std::string name_;
    int handle_;
    bool building_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace platform
