/*
 * Flattens a built object tree into index-linked lists and rebuilds copies from them. Recording
 * walks the tree to fix an order, numbers the objects and then the components, tapes the
 * components' fields, and rewrites each taped reference as its target's number. Placement goes
 * through the same lists in the same order, fills a table by number, and assigns references once
 * the whole copy exists. The two halves must agree on that order and on the order in which a
 * component visits its references.
 */
#include "platform/content/Prototype.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

// Where a recorded reference sits: its component's entry and how many references came before it there.
struct RefPlace {
    std::size_t component;
    std::size_t ordinal;
};

// Appends an object before its children, so a parent's index is always lower than its children's,
// which lets Place find the parent already made. A root with children A (holding B) and C gives
// the order root, A, B, C, the parents -1, 0, 1, 0 and a deepest level of 2.
void CollectDepthFirst(const GameObject& o, int parent, int depth, std::vector<const GameObject*>& order,
                       std::vector<int>& parents, int& deepest) {
    const int self = static_cast<int>(order.size());
    order.push_back(&o);
    parents.push_back(parent);
    deepest = std::max(deepest, depth);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        CollectDepthFirst(*o.GetChild(i), self, depth + 1, order, parents, deepest);
}

}  // namespace

std::unique_ptr<Prototype> Prototype::Record(const GameObject& root, const std::vector<PendingRef>& open) {
    auto p = std::make_unique<Prototype>();
    std::vector<const GameObject*> order;
    std::vector<int> parents;
    CollectDepthFirst(root, -1, 0, order, parents, p->depth_);

    // Every object and component gets its word first, so that references may point forwards.
    std::unordered_map<const Object*, FieldTape::RefWord> words;
    // Zero is kept for "no target". Two objects and three components get the words 1 to 2 and 3 to
    // 5.
    FieldTape::RefWord next = 1;
    for (const GameObject* o : order) words.emplace(o, next++);
    for (const GameObject* o : order)
        for (std::size_t i = 0; i < o->componentCount(); ++i) words.emplace(o->GetComponentAt(i), next++);

    std::vector<TapedRefSite> sites;
    // An open reference can be matched to its taped site only by its field's address, so the tree
    // must stay as it was read until recording ends.
    std::unordered_map<const void*, RefPlace> placeOfHandle;
    FieldTapeRecorder recorder(p->tape_, FieldTapeRecorder::Lists::Copied, &sites);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const GameObject& o = *order[i];
        const Transform& t = o.transform();
        // The component count is taken before this object's own are added, so it is the index of
        // its first one.
        p->objects_.push_back({o.name(), parents[i], o.activeSelf(), t.localPosition(), t.localRotation(),
                               t.localScale(), p->components_.size(), o.componentCount()});
        for (std::size_t k = 0; k < o.componentCount(); ++k) {
            Component& c = *o.GetComponentAt(k);
            const ComponentRegistry::Type* type = ComponentRegistry::Get().TypeOf(c);
            if (!type) return nullptr;
            const std::size_t firstSite = sites.size();
            const FieldTape::Mark begin = p->tape_.End();
            c.Fields(recorder);
            for (std::size_t s = firstSite; s < sites.size(); ++s)
                placeOfHandle[sites[s].handle] = {p->components_.size(), s - firstSite};
            p->components_.push_back({type, c.enabled(), begin, p->tape_.End(), 0, 0});
        }
    }
    // Until this pass the tape holds the original targets; a target without a number lies outside
    // the tree and ends the recording.
    for (const TapedRefSite& s : sites) {
        const Object* target = ObjectOf(p->tape_.RefWordAt(s.byte));
        if (!target) continue;
        const auto it = words.find(target);
        if (it == words.end()) return nullptr;
        p->tape_.SetRefWord(s.byte, it->second);
    }

    std::vector<std::pair<RefPlace, const std::string*>> opens;
    for (const PendingRef& r : open) {
        const auto it = placeOfHandle.find(r.ref.address());
        if (it == placeOfHandle.end()) return nullptr;
        opens.push_back({it->second, &r.path});
    }
    // Grouped by component for the placement; references to one field keep the order they were read in.
    std::stable_sort(opens.begin(), opens.end(),
                     [](const auto& a, const auto& b) { return a.first.component < b.first.component; });
    for (const auto& [place, path] : opens) {
        ComponentEntry& c = p->components_[place.component];
        // Sorting made each component's references adjacent, so a start and a count suffice:
        // components 0, 2, 2 give component 2 the start 1 and the count 2.
        if (c.openCount == 0) c.firstOpen = p->open_.size();
        ++c.openCount;
        p->open_.push_back({place.ordinal, *path});
    }
    return p;
}

GameObject* Prototype::Place(World& world, GameObject* parent, Scene* scene, std::vector<PendingRef>& open,
                             std::vector<Component*>& made, Scratch& scratch) const {
    scratch.made.assign(objects_.size() + components_.size(), nullptr);
    scratch.refs.clear();
    FieldTapePlayer player(tape_, scratch.refs);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const ObjectEntry& e = objects_[i];
        GameObject* up = e.parent < 0 ? parent : static_cast<GameObject*>(scratch.made[e.parent]);
        GameObject* o = world.CreateObject(e.name, up, up ? nullptr : scene);
        scratch.made[i] = o;
        o->transform().SetLocalPosition(e.position);
        o->transform().SetLocalRotation(e.rotation);
        o->transform().SetLocalScale(e.scale);
        o->SetActive(e.active);
        for (std::size_t k = e.firstComponent; k < e.firstComponent + e.componentCount; ++k) {
            const ComponentEntry& ce = components_[k];
            auto fresh = ComponentRegistry::Get().Create(*ce.type, world);
            fresh->SetEnabled(ce.enabled);
            Component* c = o->Attach(std::move(fresh));
            scratch.made[objects_.size() + k] = c;
            made.push_back(c);
            // Ordinals count from here: with 5 references already played, ordinal 2 is refs[7].
            const std::size_t firstRef = scratch.refs.size();
            if (!player.Play(*c, ce.begin, ce.end)) return nullptr;
            for (std::size_t r = ce.firstOpen; r < ce.firstOpen + ce.openCount; ++r) {
                const OpenEntry& oe = open_[r];
                open.push_back({.ref = scratch.refs[firstRef + oe.ordinal].field,
                                .owner = o,
                                .path = oe.path,
                                .copySlot = -1,
                                .where = {}});
            }
        }
    }
    // Waits until all objects and components exist, since a reference may point forwards. With 3
    // objects, word 4 is made[3], the first component.
    for (const TapedRef& r : scratch.refs)
        if (r.word != 0) r.field.Assign(scratch.made[r.word - 1]);
    return static_cast<GameObject*>(scratch.made.front());
}

}  // namespace platform
