#include "platform/content/Instantiate.hpp"

#include <unordered_map>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldTape.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

struct CopyState {
    std::unordered_map<const Object*, Object*> map;  // original -> copy
    std::vector<TapedRef> refs;
    FieldTape tape;  // reused for every component
};

// Fields are copied value by value through the field visitor (one visit records, a second plays back),
// not through JSON: no text, no paths, no lookups by name.
GameObject* CopyTree(const GameObject& src, GameObject* parent, Scene& staging, CopyState& st) {
    World& world = src.world();
    GameObject* dst = world.CreateObject(src.name(), parent, parent ? nullptr : &staging);
    st.map[&src] = dst;
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    dst->SetActive(src.activeSelf());
    for (std::size_t i = 0; i < src.componentCount(); ++i) {
        Component* from = src.GetComponentAt(i);
        if (from->IsDestroyPending()) continue;
        const std::string_view type = TypeNameOf(*from);
        auto fresh = ComponentRegistry::Get().Create(type, world);
        if (!fresh) {
            spdlog::warn("copy: component of '{}' has no registered type; left out of the copy", src.Path());
            continue;
        }
        fresh->SetEnabled(from->enabled());
        Component* to = dst->Attach(std::move(fresh));
        st.map[from] = to;

        st.tape.values.clear();
        FieldTapeRecorder recorder(st.tape);
        from->Fields(recorder);
        FieldTapePlayer player(st.tape, st.refs);
        to->Fields(player);
        if (!player.ok())
            spdlog::error("copy: object '{}', component '{}': its fields did not visit alike twice",
                          dst->Path(), type);
    }
    for (std::size_t i = 0; i < src.childCount(); ++i) CopyTree(*src.GetChild(i), dst, staging, st);
    return dst;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent, Scene* scene) {
    auto staging = Scene::MakeStaging(original.world());
    CopyState st;
    GameObject* copy = CopyTree(original, nullptr, *staging, st);
    // References into the copied subtree follow the copy; others keep their target.
    for (const TapedRef& r : st.refs) {
        Object* target = r.target;
        if (auto it = st.map.find(target); it != st.map.end()) target = it->second;
        r.field.Assign(target);
    }
    if (parent)
        copy->SetParent(parent);
    else
        copy->MoveToScene(
            scene ? *scene : (original.scene() ? *original.scene() : original.world().persistentScene()));
    return copy;
}

}  // namespace platform
