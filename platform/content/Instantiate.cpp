#include "platform/content/Instantiate.hpp"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldTape.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

// The working lists of a copy, kept by the world between copies so that their storage is reused: a
// station's copy of its target shape then allocates only for the copy itself.
struct CopyState {
    // Original -> copy, in the order made; sorted by original once the tree is done. A copied subtree
    // holds tens of objects, so a sorted list beats a hash map.
    std::vector<std::pair<const Object*, Object*>> copies;
    std::vector<TapedRef> refs;
    FieldTape tape;  // reused for every component
    // The type of the component copied last: neighbours are often of one type.
    const std::type_info* lastTypeId = nullptr;
    const ComponentRegistry::Type* lastType = nullptr;

    const ComponentRegistry::Type* TypeOf(const Component& c) {
        if (lastTypeId && *lastTypeId == typeid(c)) return lastType;
        lastType = ComponentRegistry::Get().TypeOf(c);
        lastTypeId = lastType ? &typeid(c) : nullptr;
        return lastType;
    }
};

// Fields are copied value by value through the field visitor (one visit records, a second plays back),
// not through JSON: no text, no paths, no lookups by name.
GameObject* CopyTree(const GameObject& src, GameObject* parent, Scene& staging, CopyState& st) {
    World& world = src.world();
    GameObject* dst = world.CreateObject(src.name(), parent, parent ? nullptr : &staging);
    st.copies.emplace_back(&src, dst);
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    dst->SetActive(src.activeSelf());
    FieldTapePlayer player(st.tape, st.refs);
    for (std::size_t i = 0; i < src.componentCount(); ++i) {
        Component* from = src.GetComponentAt(i);
        if (from->IsDestroyPending()) continue;
        const ComponentRegistry::Type* type = st.TypeOf(*from);
        if (!type) {
            spdlog::warn("copy: component of '{}' has no registered type; left out of the copy", src.Path());
            continue;
        }
        auto fresh = ComponentRegistry::Get().Create(*type, world);
        fresh->SetEnabled(from->enabled());
        Component* to = dst->Attach(std::move(fresh));
        st.copies.emplace_back(from, to);

        st.tape.Clear();
        FieldTapeRecorder recorder(st.tape);
        from->Fields(recorder);
        if (!player.Play(*to, FieldTape::Mark{}, st.tape.End()))
            spdlog::error("copy: object '{}', component '{}': its fields did not visit alike twice",
                          dst->Path(), type->name);
    }
    for (std::size_t i = 0; i < src.childCount(); ++i) CopyTree(*src.GetChild(i), dst, staging, st);
    if (const PendingChildren* pending = src.pendingChildren()) dst->SetPendingChildren(pending->Clone());
    return dst;
}

// References into the copied subtree follow the copy; others keep their target.
void RemapReferences(CopyState& st) {
    const auto byOriginal = [](const auto& entry, const Object* o) { return std::less<>{}(entry.first, o); };
    std::sort(st.copies.begin(), st.copies.end(),
              [](const auto& a, const auto& b) { return std::less<>{}(a.first, b.first); });
    for (const TapedRef& r : st.refs) {
        Object* target = ObjectOf(r.word);
        const auto it = std::lower_bound(st.copies.begin(), st.copies.end(), target, byOriginal);
        if (it != st.copies.end() && it->first == target) target = it->second;
        r.field.Assign(target);
    }
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent, Scene* scene) {
    auto staging = Scene::MakeStaging(original.world());
    // Nothing wakes while the copy is made in the staging scene, so no copy starts inside this one.
    CopyState& st = original.world().systems().Own<CopyState>();
    st.copies.clear();
    st.refs.clear();
    GameObject* copy = CopyTree(original, nullptr, *staging, st);
    RemapReferences(st);
    if (parent)
        copy->SetParent(parent);
    else
        copy->MoveToScene(
            scene ? *scene : (original.scene() ? *original.scene() : original.world().persistentScene()));
    return copy;
}

}  // namespace platform
