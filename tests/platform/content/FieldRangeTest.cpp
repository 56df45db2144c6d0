// The ranges designer fields declare in their Fields() are the ones the file reader enforces: for every
// registered component type, every declared range (inside lists and records too) reads at its two ends
// and is refused, naming the field and the range, just past either end. Fields without a range still
// hold at most the limit of any designer number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldRange.hpp"
#include "platform/content/FieldWalker.hpp"
#include "platform/content/JsonFieldReader.hpp"
#include "platform/core/World.hpp"

namespace {

using nlohmann::json;
using platform::FieldVisitor;
using platform::Range;

// A number field that declared a range: where it sits (a JSON pointer, and the name messages use).
struct RangedField {
    std::string pointer{};  // "/states/0/speed"
    std::string name{};     // "states[0].speed"
    Range range{};
    int width = 1;  // 1 for a number, 2 for a pair
    bool integer = false;
};

// Visits a fresh component's fields, giving every list one element so that its fields are seen too.
class RangeFinder final : public platform::FieldWalker {
public:
    std::vector<RangedField> found;

    using FieldWalker::Field;
    void Field(std::string_view name, float&, Range r) override { Add(name, r, 1, false); }
    void Field(std::string_view name, int&, Range r) override { Add(name, r, 1, true); }
    void Field(std::string_view name, glm::vec2&, Range r) override { Add(name, r, 2, false); }
    void List(std::string_view name, std::size_t, const std::function<void(std::size_t)>& resize,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        // Lists of lists (a clip's tracks' keys) would grow without end in a recursive type; none is.
        if (path_.size() > 8) return;
        resize(1);
        Push(name);
        path_.push_back({"0", "[0]"});
        element(*this, 0);
        path_.pop_back();
        Pop(name);
    }
    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
        Push(name);
        fields(*this);
        Pop(name);
    }

private:
    struct Step {
        std::string pointer, shown;
    };
    void Push(std::string_view name) {
        if (!name.empty())
            path_.push_back({std::string(name), (path_.empty() ? "" : ".") + std::string(name)});
    }
    void Pop(std::string_view name) {
        if (!name.empty()) path_.pop_back();
    }
    void Add(std::string_view name, Range r, int width, bool integer) {
        Push(name);
        RangedField f{.range = r, .width = width, .integer = integer};
        for (const Step& s : path_) {
            f.pointer += "/" + s.pointer;
            f.name += s.shown;
        }
        found.push_back(f);
        Pop(name);
    }
    std::vector<Step> path_;
};

// The nearest number past `edge` on the outside that the field's type holds.
json Past(const RangedField& f, double edge, int direction) {
    if (f.integer) return static_cast<std::int64_t>(edge) + direction;
    return edge + direction * std::max(0.5, std::fabs(edge) * 1e-3);
}

json Value(const RangedField& f, const json& number) {
    return f.width == 1 ? number : json::array({number, number});
}

// The errors a fresh component of `type` gets from reading `fields`.
platform::ContentErrors Read(platform::World& world, const std::string& type, const json& fields) {
    platform::ContentErrors errors;
    auto c = platform::ComponentRegistry::Get().Create(type, world);
    platform::FieldReadContext context;
    context.errors = &errors;
    platform::JsonFieldReader reader(fields, context);
    c->Fields(reader);
    return errors;
}

std::vector<std::pair<std::string, RangedField>> EveryRangedField(platform::World& world) {
    std::vector<std::pair<std::string, RangedField>> all;
    for (const std::string& type : platform::ComponentRegistry::Get().Names()) {
        auto c = platform::ComponentRegistry::Get().Create(type, world);
        RangeFinder finder;
        c->Fields(finder);
        for (const RangedField& f : finder.found) all.emplace_back(type, f);
    }
    return all;
}

TEST(FieldRanges, EveryDeclaredRangeIsTheOneTheReaderHolds) {
    platform::World world;
    const auto all = EveryRangedField(world);
    std::set<std::string> names;
    for (const auto& [type, f] : all) names.insert(type + " " + f.name);
    // The fields whose numbers run the clocks of play are among them.
    for (const char* expected : {"Animator states[0].speed", "Animator clips[0].tracks[0].position[0].time",
                                 "TweenAnimation duration", "ParticleEmitter maxParticles",
                                 "ParticleEmitter lifetime", "LoadingPanel loadTime"})
        EXPECT_TRUE(names.count(expected)) << expected << " declares no range";

    for (const auto& [type, f] : all) {
        SCOPED_TRACE(type + " " + f.name + " " + f.range.Text());
        for (const double edge : {f.range.min, f.range.max}) {
            json fields;
            fields[json::json_pointer(f.pointer)] =
                Value(f, f.integer ? json(static_cast<std::int64_t>(edge)) : json(edge));
            EXPECT_TRUE(Read(world, type, fields).empty()) << "the range's end " << edge << " is refused";
        }
        for (const auto& [edge, direction] : {std::pair{f.range.min, -1}, std::pair{f.range.max, 1}}) {
            json fields;
            fields[json::json_pointer(f.pointer)] = Value(f, Past(f, edge, direction));
            const auto errors = Read(world, type, fields);
            ASSERT_EQ(errors.size(), 1u) << "a number past " << edge << " is read";
            EXPECT_EQ(errors[0].field, f.name);
            EXPECT_NE(errors[0].message.find(f.range.Text()), std::string::npos) << errors[0].message;
        }
    }
}

// A number field that declares nothing still holds no more than any designer number may.
TEST(FieldRanges, UndeclaredNumbersStayWithinTheLimit) {
    platform::World world;
    struct Case {
        const char* type;
        json fields;
        bool read;
    };
    const Case cases[] = {
        {"Animator", json::parse(R"({"clips": [{"tracks": [{"position": [{"value": [1e6, -1e6, 0]}]}]}]})"),
         true},
        {"Animator", json::parse(R"({"clips": [{"tracks": [{"position": [{"value": [1e7, 0, 0]}]}]}]})"),
         false},
        {"ParticleEmitter", json::parse(R"({"gravity": [0, -3e38, 0]})"), false},
        {"ParticleEmitter", json::parse(R"({"drag": 1000001})"), false},
        {"ParticleEmitter", json::parse(R"({"drag": -1000000})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        const auto errors = Read(world, c.type, c.fields);
        EXPECT_EQ(errors.empty(), c.read) << (errors.empty() ? "" : errors[0].message);
        if (!errors.empty()) {
            EXPECT_NE(errors[0].message.find(platform::kAnyNumber.Text()), std::string::npos)
                << errors[0].message;
        }
    }
}

}  // namespace
