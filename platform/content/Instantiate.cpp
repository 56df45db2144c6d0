#include "platform/content/Instantiate.hpp"

#include <unordered_map>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/JsonFieldReader.hpp"
#include "platform/content/JsonFieldWriter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

struct CopyState {
    std::unordered_map<const Object*, Object*> map;  // original -> copy
    std::vector<PendingRef> refs;
    std::vector<std::vector<Object*>> tables;  // per component: the reference targets it wrote
    std::vector<std::size_t> refTableOf;       // per pending ref: which table it reads
    ContentErrors errors;
};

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
        const std::string type(TypeNameOf(*from));
        auto fresh = ComponentRegistry::Get().Create(type, world);
        if (!fresh) {
            spdlog::warn("copy: component of '{}' has no registered type; left out of the copy", src.Path());
            continue;
        }
        fresh->SetEnabled(from->enabled());
        Component* to = dst->Attach(std::move(fresh));
        st.map[from] = to;

        nlohmann::json fields = nlohmann::json::object();
        st.tables.emplace_back();
        JsonFieldWriter writer(fields, st.tables.back());
        from->Fields(writer);

        FieldReadContext ctx;
        ctx.errors = &st.errors;
        ctx.refs = &st.refs;
        ctx.owner = dst;
        ctx.where.objectPath = dst->Path();
        ctx.where.component = type;
        const std::size_t before = st.refs.size();
        JsonFieldReader reader(fields, ctx);
        to->Fields(reader);
        for (std::size_t r = before; r < st.refs.size(); ++r) st.refTableOf.push_back(st.tables.size() - 1);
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
    for (std::size_t i = 0; i < st.refs.size(); ++i) {
        PendingRef& p = st.refs[i];
        Object* target = st.tables[st.refTableOf[i]][p.copySlot];
        if (auto it = st.map.find(target); it != st.map.end()) target = it->second;
        p.ref.Assign(target);
    }
    for (const auto& e : st.errors) spdlog::error("copy: {}", e.ToString());
    if (parent)
        copy->SetParent(parent);
    else
        copy->MoveToScene(
            scene ? *scene : (original.scene() ? *original.scene() : original.world().persistentScene()));
    return copy;
}

}  // namespace platform
