/*
 * Keeps a per-world list that tags join on enable and leave on disable; finding by name scans that
 * list, while checking one object walks its components and needs no list.
 */
#include "platform/content/Tag.hpp"

#include <algorithm>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

// The world's live tags, in the order they went live.
struct TagIndex {
    std::vector<Ref<Tag>> live;
};

}  // namespace

void Tag::Fields(FieldVisitor& v) {
    v("tag", tag);
}

void Tag::OnEnable() {
    world().systems().Own<TagIndex>().live.emplace_back(this);
}

void Tag::OnDisable() {
    auto& live = world().systems().Own<TagIndex>().live;
    // Drops entries whose tag is gone along with this one; the rest keep their order, which
    // decides the object FindWithTag returns.
    std::erase_if(live, [this](const Ref<Tag>& t) { return t.Get() == this || !t; });
}

bool Tag::Has(const GameObject& object, std::string_view name) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* t = ComponentCast<const Tag>(object.GetComponentAt(i));
        // An object may carry several tags, so a mismatch or a disabled tag moves on to the next
        // component.
        if (t && t->isActiveAndEnabled() && t->tag == name) return true;
    }
    return false;
}

GameObject* Tag::FindWithTag(World& world, std::string_view name) {
    const TagIndex* index = world.systems().FindOwn<TagIndex>();
    if (!index) return nullptr;
    // Names are compared at lookup, not stored in the index, so changing `tag` on a live component
    // needs no re-indexing.
    for (const Ref<Tag>& t : index->live)
        if (Tag* tag = t.Get(); tag && tag->isActiveAndEnabled() && tag->tag == name)
            return &tag->gameObject();
    return nullptr;
}

}  // namespace platform
