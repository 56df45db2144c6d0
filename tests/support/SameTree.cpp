/*
 * Walks two object trees in step, each parent before its children, and reports differences through
 * gtest. Components are paired by index; each one's fields go through the JSON writer, while the
 * references it collects are turned into text places, so pointers from different trees are never
 * compared directly. A differing value is recorded and the walk goes on, but a differing component
 * or child count ends the walk of that object's subtree.
 */
#include "tests/support/SameTree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/JsonFieldWriter.hpp"
#include "platform/core/GameObject.hpp"

namespace testing_support {

namespace {

// A reference's target as either tree would say it: an object's path, or a component's object path with
// its type and its place on that object.
std::string PlaceOf(const platform::Object* target) {
    if (!target) return "none";
    if (const auto* o = dynamic_cast<const platform::GameObject*>(target)) return o->Path();
    const auto* c = dynamic_cast<const platform::Component*>(target);
    if (!c) return "not an object or component";
    const platform::GameObject& o = c->gameObject();
    // The index tells apart two components of one type on the same object: the third component of
    // an object is written as #2.
    std::size_t at = 0;
    while (at < o.componentCount() && o.GetComponentAt(at) != c) ++at;
    return o.Path() + " #" + std::to_string(at) + " " + std::string(platform::TypeNameOf(*c));
}

// The designer fields of a component as the file writer puts them down, references by place.
nlohmann::json FieldsOf(platform::Component& c) {
    nlohmann::json out = nlohmann::json::object();
    std::vector<platform::Object*> refs;
    platform::JsonFieldWriter writer(out, refs);
    c.Fields(writer);
    // The array keeps the order of `refs`, so the same targets in another order count as a
    // difference, and a null reference still takes a slot as "none".
    nlohmann::json places = nlohmann::json::array();
    for (const platform::Object* r : refs) places.push_back(PlaceOf(r));
    return {{"fields", out}, {"refs", places}};
}

}  // namespace

void ExpectSameTree(const platform::GameObject& a, const platform::GameObject& b, int& compared) {
    const std::string at = a.Path();
    EXPECT_EQ(a.name(), b.name()) << at;
    EXPECT_EQ(a.activeSelf(), b.activeSelf()) << at;
    EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition()) << at;
    EXPECT_EQ(a.transform().localRotation(), b.transform().localRotation()) << at;
    EXPECT_EQ(a.transform().localScale(), b.transform().localScale()) << at;
    // ASSERT returns from this call only, so siblings are still compared. Without equal counts,
    // the loops below could ask `b` for an index it does not have.
    ASSERT_EQ(a.componentCount(), b.componentCount()) << at;
    ASSERT_EQ(a.childCount(), b.childCount()) << at;
    for (std::size_t i = 0; i < a.componentCount(); ++i) {
        platform::Component* from = a.GetComponentAt(i);
        platform::Component* to = b.GetComponentAt(i);
        const std::string_view type = platform::TypeNameOf(*from);
        EXPECT_EQ(type, platform::TypeNameOf(*to)) << at;
        EXPECT_EQ(from->enabled(), to->enabled()) << at << " " << type;
        EXPECT_EQ(FieldsOf(*from), FieldsOf(*to)) << at << " " << type;
        // Reached even when the checks above fail, since EXPECT does not return.
        ++compared;
    }
    for (std::size_t i = 0; i < a.childCount(); ++i) ExpectSameTree(*a.GetChild(i), *b.GetChild(i), compared);
}

}  // namespace testing_support
