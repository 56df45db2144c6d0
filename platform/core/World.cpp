/*
 * Drives scenes, objects and components through their lifecycle, one frame phase at a time.
 * BeginFrame moves the clock, finishes unloads, performs loads and runs Start; updates, routines
 * and late updates follow, and EndFrame carries out the queued destroys. Components enter and
 * leave the walked lists through EnableComponent and DisableComponent, which store each one's list
 * index in the component. Callbacks may change nearly anything while a list is being walked, so
 * removal leaves a null in the slot, requests are queued, and flags are set before the callback
 * they guard. Code that calls into components runs under a Stepping guard.
 */
#include "platform/core/World.hpp"

#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

namespace {
// Which world runs, per thread: a world stepped on another thread never answers for this one. These
// name worlds only; everything a world holds lives in the world.
thread_local World* tRunning = nullptr;  // innermost open guard
// Stays set after the guard closes, unlike tRunning, so that Current can answer between frames.
thread_local World* tLastEntered = nullptr;
thread_local int tAlive = 0;
}  // namespace

// An open guard decides first. Without one, the last entered world counts only if it is the single
// one alive: with two alive the result is null, whichever ran last.
World* World::Current() {
    if (tRunning) return tRunning;
    return tAlive == 1 ? tLastEntered : nullptr;
}

// previous_ takes the old value before the body overwrites it, which is what lets guards nest.
World::Stepping::Stepping(World& world) : previous_(tRunning), objects_(world.objects()) {
    tRunning = &world;
    tLastEntered = &world;
}

World::Stepping::~Stepping() {
    tRunning = previous_;
}

World::World() {
    ++tAlive;
    if (!tLastEntered) tLastEntered = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0);
}

// The guard below marks this world as last entered, so the earlier value is saved first and put
// back afterwards, or cleared if it was this world.
World::~World() {
    // Going away is no reason to become the world read between frames.
    World* const last = tLastEntered;
    {
        Stepping guard(*this);
        // Tear down like a closing application: newest scenes first, the persistent one last, each
        // with its OnDisable and OnDestroy calls so components can let go of what they hold.
        while (!scenes_.empty()) {
            Scene& s = *scenes_.back();
            while (s.rootCount() > 0) DestroyNow(*s.GetRoot(s.rootCount() - 1));
            scenes_.pop_back();
        }
        while (persistent_->rootCount() > 0) DestroyNow(*persistent_->GetRoot(persistent_->rootCount() - 1));
    }
    tLastEntered = last == this ? nullptr : last;
    --tAlive;
}

// --- scenes ----------------------------------------------------------------------

Scene* World::NewScene(std::string name) {
    // Handles count up from 1 and are not reused, even after a failed load; the persistent scene
    // holds 0.
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), nextSceneHandle_++));
    return scenes_.back().get();
}

Scene* World::CreateScene(std::string name) {
    return NewScene(std::move(name));
}

Scene* World::LoadSceneNow(std::string name) {
    if (!builder_) {
        spdlog::error("scene: no scene builder set, cannot load '{}'", name);
        return nullptr;
    }
    Stepping guard(*this);
    Scene* scene = NewScene(std::move(name));
    // Up while the builder runs. Roots are refreshed only after it is down, so components wake in
    // a finished scene.
    scene->building_ = true;
    if (!builder_(*scene)) {
        // Nothing in it was ever active, so no component hears about its removal.
        scenes_.pop_back();
        return nullptr;
    }
    scene->building_ = false;
    // Roots may leave the scene while they wake (surviving objects move to the persistent scene).
    std::vector<Ref<GameObject>> roots;
    // Collected as Refs before any root wakes, because waking one may move or destroy others and
    // shift the scene's root list.
    for (std::size_t i = 0; i < scene->rootCount(); ++i) roots.emplace_back(scene->GetRoot(i));
    for (auto& root : roots)
        if (GameObject* o = root.Get()) o->RefreshActiveInHierarchy();
    return scene;
}

std::shared_ptr<SceneOperation> World::LoadSceneAdditive(std::string name) {
    auto op = std::make_shared<SceneOperation>();
    loads_.push_back({std::move(name), op});
    return op;
}

std::shared_ptr<SceneOperation> World::UnloadSceneAsync(std::string_view name) {
    for (auto& s : scenes_) {
        // Skipping scenes already on their way out lets two calls with the same name unload two
        // copies, the older one first.
        if (s->name() != name || s->unloading_) continue;
        s->unloading_ = true;
        auto op = std::make_shared<SceneOperation>();
        unloads_.push_back({s.get(), op, time_.frameCount});
        return op;
    }
    return nullptr;
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name && !s->unloading_) return s.get();
    return nullptr;
}

// Takes requests from earlier frames only: one made in frame 7 is carried out when frame 8 begins.
// A request made by a callback in here carries the current frame number and waits for the next.
void World::CompleteUnloads() {
    std::vector<PendingUnload> due;
    for (auto it = unloads_.begin(); it != unloads_.end();) {
        if (it->requestedFrame < time_.frameCount) {
            due.push_back(*it);
            it = unloads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& u : due) {
        while (u.scene->rootCount() > 0) DestroyNow(*u.scene->GetRoot(u.scene->rootCount() - 1));
        auto it =
            std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == u.scene; });
        if (it != scenes_.end()) scenes_.erase(it);
        // Set before the callback, so completed already sees a finished operation.
        u.op->isDone = true;
        if (u.op->completed) u.op->completed();
    }
}

void World::PerformLoads() {
    std::vector<PendingLoad> due;
    // Swapped out first, so a load requested from a completed callback joins the next frame's
    // batch instead of growing the list being walked.
    due.swap(loads_);
    for (auto& l : due) {
        // completed runs after a failed load too; callers must look at failed to tell the two
        // apart.
        l.op->failed = LoadSceneNow(l.name) == nullptr;
        l.op->isDone = true;
        if (l.op->completed) l.op->completed();
    }
}

// --- objects ---------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent, Scene* scene) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // A parent decides the scene as well, so the scene argument is ignored when both are given.
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(object));
    } else {
        if (!scene) scene = scenes_.empty() ? persistent_.get() : scenes_.front().get();
        scene->AddRoot(std::move(object));
    }
    // Only once the object is attached, since its callbacks may look at its parent or scene.
    raw->RefreshActiveInHierarchy();
    return raw;
}

// Also searches scenes that are being unloaded, which FindScene leaves out.
GameObject* World::FindObject(std::string_view path) const {
    if (GameObject* o = persistent_->Find(path)) return o;
    for (const auto& s : scenes_)
        if (GameObject* o = s->Find(path)) return o;
    return nullptr;
}

// Flags the whole subtree at once, so its components get no further Update this frame, but queues
// only the top object, whose teardown takes the rest along. A second call on anything flagged does
// nothing.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    destroyRefs_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    destroyComponentRefs_.emplace_back(component);
}

void World::EndFrame() {
    Stepping guard(*this);
    FlushDestroyed();
}

void World::FlushDestroyed() {
    // Destroy callbacks may destroy more; keep going until nothing is queued.
    while (!destroyComponentRefs_.empty() || !destroyRefs_.empty()) {
        std::vector<Ref<Component>> components;
        // The queue is emptied before the walk, so requests made by callbacks land in a fresh list
        // and are picked up by the next round of the loop.
        components.swap(destroyComponentRefs_);
        for (auto& ref : components)
            if (Component* c = ref.Get(); c && !c->owner_->destroyPending_) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyRefs_);
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    if (updateListDirty_) {
        Compact(updateList_, &Component::updateSlot_);
        Compact(lateList_, &Component::lateSlot_);
        updateListDirty_ = false;
    }
}

// OnDisable comes before OnDestroy, and a component that never woke gets no OnDestroy. Its place
// is looked up after the callbacks, because they may have changed the list.
void World::DestroyComponentNow(Component& c) {
    if (c.live_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject& object) {
    object.destroyPending_ = true;
    // Done for the whole subtree first, so all its active components have had OnDisable before the
    // first OnDestroy runs.
    if (object.activeInHierarchy_) Deactivate(object);
    // OnDestroy over the subtree, parents before children, for components that were ever awake.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyPending_ = true;
            if (c->live_) DisableComponent(*c);
            if (c->awoken_) {
                // Cleared before the call, so OnDestroy can't run twice for one component.
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
        // Pushed in reverse because the stack pops the last one first: children A, B, C are
        // visited as A, B, C.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    // Detach and delete; the unique_ptr going out of scope frees the subtree.
    std::unique_ptr<GameObject> owned;
    if (object.parent_) {
        auto& list = object.parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else if (object.scene_) {
        owned = object.scene_->TakeRoot(&object);
    }
}

// --- lifecycle -------------------------------------------------------------------

void World::Activate(GameObject& object) {
    Stepping guard(*this);
    if (object.pending_) object.BuildPendingChildren();
    object.activeInHierarchy_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a callback switched the object off again
        Component& c = *object.components_[i];
        if (!c.destroyPending_) AwakeAndEnable(c);
    }
    if (object.children_.empty()) return;
    // Children may be moved or added by the callbacks they trigger: walk the list as it was.
    std::vector<Ref<GameObject>> children;
    children.reserve(object.children_.size());
    for (auto& child : object.children_) children.emplace_back(child.get());
    for (auto& ref : children) {
        if (!object.activeInHierarchy_) return;
        GameObject* child = ref.Get();
        // An earlier callback may have destroyed this child, moved it, switched it off or already
        // activated it; each case is skipped.
        if (child && child->parent_ == &object && child->activeSelf_ && !child->activeInHierarchy_)
            Activate(*child);
    }
}

// Leaves awoken_ and started_ alone, so a later activation brings OnEnable but no second Awake or
// Start.
void World::Deactivate(GameObject& object) {
    Stepping guard(*this);
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.live_) DisableComponent(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeInHierarchy_) Deactivate(child);
    }
}

// Awake runs once, even for a component that is not enabled; enabled_ matters only for the second
// half.
void World::AwakeAndEnable(Component& c) {
    Stepping guard(*this);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have destroyed the component or switched its object off, and EnableComponent does
    // not check the hierarchy itself.
    if (c.destroyPending_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_ && !c.live_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.live_ || c.destroyPending_) return;
    Stepping guard(*this);
    c.live_ = true;
    // A component that has not had Start waits in startList_ and joins the frame walks from
    // RunStarts. One that has is appended right away, so switching it off and on moves it to the
    // end of the update order.
    if (!c.started_) {
        c.startSlot_ = static_cast<int>(startList_.size());
        startList_.push_back(&c);
    } else {
        JoinFrameWalks(c);
    }
    ConnectComponent(c);
    c.OnEnable();
}

// live_ drops first, so a nested call returns at once. Slots are set to null rather than erased,
// because a walk may be in progress and the other components' stored indices must stay right.
void World::DisableComponent(Component& c) {
    if (!c.live_) return;
    Stepping guard(*this);
    c.live_ = false;
    if (c.startSlot_ >= 0) {
        // No dirty mark is needed here, as RunStarts clears the whole list. started_ is still
        // false, so the next enable queues the component again.
        startList_[c.startSlot_] = nullptr;
        c.startSlot_ = -1;
    }
    if (c.updateSlot_ >= 0) {
        updateList_[c.updateSlot_] = nullptr;
        c.updateSlot_ = -1;
        updateListDirty_ = true;
    }
    if (c.lateSlot_ >= 0) {
        lateList_[c.lateSlot_] = nullptr;
        c.lateSlot_ = -1;
        updateListDirty_ = true;
    }
    DisconnectComponent(c);
    c.OnDisable();
}

// Made before OnEnable and cut before OnDisable, so a component that switches itself back inside
// either call holds exactly the links of its latest live span.
void World::ConnectComponent(Component& c) {
    Connections links;
    c.Connect(links);
    assert(c.live_ && "Connect only declares links; switch objects and components in OnEnable");
    // A component without links gets no map entry and leaves connected_ false, which spares
    // DisconnectComponent the lookup.
    if (links.empty() || !c.live_) return;
    [[maybe_unused]] const bool fresh = connections_.try_emplace(&c, std::move(links)).second;
    assert(fresh && "a component goes live only after its last links were cut");
    c.connected_ = true;
}

void World::DisconnectComponent(Component& c) {
    if (!c.connected_) return;
    c.connected_ = false;
    // Taken out of the map before cutting, so a component that goes live again finds its key free.
    auto node = connections_.extract(&c);
    if (node) node.mapped().CutAll();
}

// Closes the gaps in place and rewrites the stored indices: A, null, B, null, C becomes A, B, C
// with slots 0, 1, 2.
void World::Compact(std::vector<Component*>& list, int Component::*slot) {
    std::size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
}

void World::JoinFrameWalks(Component& c) {
    if (c.hasUpdate_) {
        c.updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (c.hasLateUpdate_) {
        c.lateSlot_ = static_cast<int>(lateList_.size());
        lateList_.push_back(&c);
    }
}

// --- frame -----------------------------------------------------------------------

void World::BeginFrame(float deltaTime) {
    Stepping guard(*this);
    time_.deltaTime = deltaTime;
    time_.time += deltaTime;
    ++time_.frameCount;
    // Follows the frame count, which decides what is due, and precedes the loads, so unloading and
    // reloading a scene in one frame removes the old copy first. Starts come last to include the
    // components just loaded.
    CompleteUnloads();
    PerformLoads();
    RunStarts();
}

void World::RunStarts() {
    // Components that go live during a Start call get theirs in the same pass.
    for (std::size_t i = 0; i < startList_.size(); ++i) {
        Component* c = startList_[i];
        if (!c) continue;
        startList_[i] = nullptr;
        c->startSlot_ = -1;
        c->started_ = true;
        // Joined before Start is called, so a Start that disables its own component finds the
        // slots to clear.
        JoinFrameWalks(*c);
        c->Start();
    }
    startList_.clear();
}

void World::RunUpdates() {
    Stepping guard(*this);
    // Fixed up front: a component that joins during the walk gets its first Update next frame.
    // Indexing stays valid even if an append reallocates the list.
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = updateList_[i]; c && !c->destroyPending_) c->Update();
}

void World::RunLateUpdates() {
    Stepping guard(*this);
    const std::size_t n = lateList_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = lateList_[i]; c && !c->destroyPending_) c->LateUpdate();
}

void World::RunRoutines() {
    Stepping guard(*this);
    routines_.RunDue(time_.time);
}

void World::Invoke(Component& owner, float seconds, std::function<void()> fn) {
    // Counted in game time, which moves only in BeginFrame: with the clock at 10, a delay of 2
    // seconds is due at 12, wherever in the frame it was asked for.
    routines_.Start(owner, time_.time + seconds, std::move(fn));
}

void World::Step(float deltaTime) {
    // Each phase makes this world the current one itself.
    BeginFrame(deltaTime);
    RunUpdates();
    RunRoutines();
    RunLateUpdates();
    EndFrame();
}

}  // namespace platform
