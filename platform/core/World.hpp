// The object world of one engine context: scenes and their objects, the component lifecycle,
// the frame clock, delayed routines, deferred destroy and scene load/unload requests, the pool its
// components live in, its objects' identity table, and the subsystems registered to serve it. Several
// worlds may exist in one process, each run by one thread at a time (worlds side by side on threads of
// their own share nothing); World::Current() names the one whose code runs on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentPool.hpp"
#include "platform/core/Connections.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routines.hpp"
#include "platform/core/Systems.hpp"
#include "platform/core/Time.hpp"

namespace platform {

class Component;
class GameObject;
class Scene;

// Result of an asynchronous scene operation; `isDone` flips on the frame the operation completes.
struct SceneOperation {
    bool isDone = false;
    bool failed = false;
    std::function<void()> completed;
};

class World {
public:
    // Builds a scene's objects from its content; returns false (after logging) when it cannot.
    using SceneBuilder = std::function<bool(Scene& scene)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- the world running now -----------------------------------------------------
    // The world whose component code runs on this thread: set by a Stepping guard, which the world
    // opens around everything that calls into components (each frame phase, scene loads, activation,
    // enabling, adding and destroying components, its own teardown) and the engine around its whole
    // frame, its drawing and its construction. Code with no world of its own reads it: the game
    // managers' static Instance().
    // Between guards (tests and tools reading managers between frames) it is the world last entered
    // (a world made while none is known counts as entered), but only while it is the one world alive
    // on this thread: with two alive and none running nothing is guessed and it is null, so a read
    // that names no world fails loudly instead of reading the wrong one. Open a guard, or ask the
    // world itself (Singleton<T>::In(world)).
    static World* Current();
    // Makes `world` the current one for the guard's scope; the one before it comes back after, so
    // guards nest (a world stepped from inside another's callback).
    class Stepping {
    public:
        explicit Stepping(World& world);
        ~Stepping();
        Stepping(const Stepping&) = delete;
        Stepping& operator=(const Stepping&) = delete;

    private:
        World* previous_;
        // Objects made meanwhile on this thread join this world.
        ObjectTable::Scope objects_;
    };

    // The subsystems serving this world, registered by type (see Systems).
    Systems& systems() { return systems_; }
    const Systems& systems() const { return systems_; }
    // Where this world's components are drawn from (see ComponentPool).
    ComponentPool& componentPool() { return pool_; }
    // The identity table its objects and components take their slots in.
    ObjectTable& objects() const { return objects_.table(); }
    const Time& time() const { return time_; }
    // Goes up whenever any object's transform or parent changes: a cheap "has anything moved?" for
    // systems that mirror poses (physics skips its sync when it has not).
    std::uint64_t transformChanges() const { return transformChanges_; }
    // Counts one change and returns the new count, which the changed transform keeps as its stamp.
    std::uint64_t NoteTransformChange() { return ++transformChanges_; }

    // --- scenes -------------------------------------------------------------
    void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    // An empty scene built by code (tests, tools); active at once.
    Scene* CreateScene(std::string name);
    // Builds a fresh copy from content at the start of the next frame, after pending unloads finish.
    std::shared_ptr<SceneOperation> LoadSceneAdditive(std::string name);
    // Builds a fresh copy now (start-up, tools). nullptr when the builder refuses it.
    Scene* LoadSceneNow(std::string name);
    // Destroys the oldest loaded scene of that name on a later frame; nullptr when none is loaded.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
    // Loaded scenes, not counting the persistent one; scenes being unloaded count until they are gone.
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetScene(int i) const { return scenes_[i].get(); }
    Scene* FindScene(std::string_view name) const;
    // Where objects that survive scene changes live.
    Scene& persistentScene() { return *persistent_; }
    const Scene& persistentScene() const { return *persistent_; }

    // --- objects ------------------------------------------------------------
    // New active object under `parent`, or a root of `scene` (the first loaded scene when null).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
    // Deferred: the object (with its subtree) or component goes at the end of this frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Finds an object by "/Root/Child" path in any scene (persistent first); nullptr when missing.
    GameObject* FindObject(std::string_view path) const;

    // --- routines -----------------------------------------------------------
    void Invoke(Component& owner, float seconds, std::function<void()> fn);
    const Routines& routines() const { return routines_; }

    // --- frame phases, called in this order by the frame loop -------------------
    void BeginFrame(float deltaTime);  // clock, finished unloads, pending loads, Start calls
    void RunUpdates();
    void RunRoutines();
    void RunLateUpdates();
    void EndFrame();  // deferred destroys
    // Runs the four core phases; for worlds used without a full engine (tests, tools).
    void Step(float deltaTime);

    // Components walked by Update each frame.
    std::size_t updatingComponentCount() const { return updateList_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    // Lifecycle edges, called by objects and components.
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeAndEnable(Component& c);
    void ConnectComponent(Component& c);
    void DisconnectComponent(Component& c);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void CompleteUnloads();
    void PerformLoads();
    void RunStarts();
    void Compact(std::vector<Component*>& list, int Component::*slot);
    void JoinFrameWalks(Component& c);
    Scene* NewScene(std::string name);

    // First, so they go last: every object is gone before its table and every component before its
    // pool, and teardown callbacks still find the world's systems and state.
    ObjectTable::Lease objects_;
    ComponentPool pool_;
    Systems systems_;
    Time time_;
    std::uint64_t transformChanges_ = 0;
    Routines routines_;
    // Links of live components whose Connect made any; declared before the scenes so it outlives them.
    std::unordered_map<const Component*, Connections> connections_;
    SceneBuilder builder_;
    int nextSceneHandle_ = 1;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;

    struct PendingLoad {
        std::string name;
        std::shared_ptr<SceneOperation> op;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<SceneOperation> op;
        std::int64_t requestedFrame;
    };
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;

    // Components waiting for Start, and the ones that get Update; slots go null on removal and are
    // compacted after the walk, so the order stays the order components went live.
    std::vector<Component*> startList_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;
    bool updateListDirty_ = false;
    std::vector<Ref<GameObject>> destroyRefs_;
    std::vector<Ref<Component>> destroyComponentRefs_;
};

}  // namespace platform
