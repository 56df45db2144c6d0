/*
 * Fills variables from the members of one JSON value; a plain variable keeps its old value when
 * its key is absent or its value is refused. Field, Enum, List and Record calls go through Lookup,
 * which also marks the member as claimed, so ReportUnknown must come after the fields have been
 * visited. Lists and records are read by further readers that get a copy of the context: the error
 * list and the pending references behind its pointers are shared by the whole nest, while claimed
 * members belong to one reader. A null reference is assigned at once, other references are queued
 * for later.
 */
#include "platform/content/JsonFieldReader.hpp"

#include "platform/content/FieldWalker.hpp"
#include "platform/core/GameObject.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform {

using nlohmann::json;

// Holds `fields` by reference, and Lookup remembers addresses inside it, so the JSON must outlive
// the reader and stay unchanged while it is read.
JsonFieldReader::JsonFieldReader(const json& fields, FieldReadContext ctx, std::string fieldPrefix,
                                 bool element)
    : fields_(fields), ctx_(std::move(ctx)), prefix_(std::move(fieldPrefix)), element_(element) {}

// With prefix "slots[2]", the name "speed" gives "slots[2].speed", and an empty name gives
// "slots[2]" itself, which is how a list element read under "" is named in errors.
std::string JsonFieldReader::FieldName(std::string_view name) const {
    if (name.empty()) return prefix_;
    return prefix_.empty() ? std::string(name) : prefix_ + "." + std::string(name);
}

// Null means "leave the variable alone": an absent key is no error, and if the value is not an
// object every named field counts as absent.
const json* JsonFieldReader::Lookup(std::string_view name) {
    if (element_ && name.empty()) return &fields_;
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(name);
    if (it == fields_.end()) return nullptr;
    const nlohmann::json* value = &*it;
    // A key read by two fields is entered once, because ReportUnknown compares counts: one key
    // claimed twice out of two would otherwise hide an unknown one.
    if (std::find(seen_.begin(), seen_.end(), value) == seen_.end()) seen_.push_back(value);
    return value;
}

void JsonFieldReader::Error(std::string_view name, std::string message) {
    // Without an error list a wrong value is still refused, just silently.
    if (!ctx_.errors) return;
    ContentError e = ctx_.where;
    // The object's path is worked out only when something is wrong with it.
    if (e.objectPath.empty() && ctx_.owner) e.objectPath = ctx_.owner->Path();
    e.field = FieldName(name);
    e.message = std::move(message);
    ctx_.errors->push_back(std::move(e));
}

void JsonFieldReader::ReportUnknown() {
    // Claimed entries are distinct members of `fields_`, so equal counts mean nothing is left
    // over. An element reader skips the check; a record read under "" gets a nested reader of its
    // own, which does it.
    if (element_ || !fields_.is_object() || seen_.size() == fields_.size()) return;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (std::find(seen_.begin(), seen_.end(), &*it) == seen_.end()) Error(it.key(), "unknown field");
}

void JsonFieldReader::Field(std::string_view name, bool& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_boolean()) return Error(name, "expected true or false, found " + Shown(*j));
    v = j->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& v) {
    Field(name, v, Range{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
}

// The JSON parser stores non-negative integers as unsigned and negative ones as signed, so each is
// tested in its own type. 3000000000 takes the unsigned branch, exceeds 2147483647 and is refused;
// -5 takes the signed one, where only `range` can still refuse it. A number written as 3.0 is
// floating point and fails the type test before that.
void JsonFieldReader::Field(std::string_view name, int& v, Range range) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_number_integer()) return Error(name, "expected an integer, found " + Shown(*j));
    // Compared as integers first: an unsigned value past the signed range would read back as a negative
    // one.
    const bool inside =
        j->is_number_unsigned()
            ? j->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) &&
                  range.Holds(static_cast<double>(j->get<std::uint64_t>()))
            : j->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  j->get<std::int64_t>() <= std::numeric_limits<int>::max() &&
                  range.Holds(static_cast<double>(j->get<std::int64_t>()));
    if (!inside) return Error(name, "expected an integer " + range.Text() + ", found " + Shown(*j));
    v = j->get<int>();
}

// Tests the double before narrowing it, since converting one beyond the float range is undefined
// behaviour: 1e39 is a finite double but gives nullopt. The caller must have checked that `j` is a
// number, because get<double> throws on a string.
std::optional<float> JsonFieldReader::ReadFloat(const json& j, Range range) {
    const double d = j.get<double>();
    if (!range.Holds(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(d);
}

void JsonFieldReader::Field(std::string_view name, float& v) {
    Field(name, v, kAnyNumber);
}

void JsonFieldReader::Field(std::string_view name, float& v, Range range) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_number()) return Error(name, "expected a number, found " + Shown(*j));
    const auto f = ReadFloat(*j, range);
    if (!f) return Error(name, "expected a number " + range.Text() + ", found " + Shown(*j));
    v = *f;
}

void JsonFieldReader::Field(std::string_view name, std::string& v) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_string()) return Error(name, "expected a string, found " + Shown(*j));
    v = j->get<std::string>();
}

std::string JsonFieldReader::Shown(const json& j) {
    switch (j.type()) {
        case json::value_t::array: {
            // Short lists of plain values read best as written; anything else by its size.
            bool flat = j.size() <= 4;
            // Strings are primitive too but can be long, so one string is enough to have the list
            // shown by its size: [1, 2] is written out, [1, "a"] becomes "a list of 2".
            for (const auto& e : j) flat = flat && e.is_primitive() && !e.is_string();
            return flat ? j.dump() : "a list of " + std::to_string(j.size());
        }
        case json::value_t::object:
            return "an object of " + std::to_string(j.size()) + " key(s)";
        case json::value_t::string:
            // The cut counts bytes and may split a UTF-8 character. dump throws on invalid UTF-8
            // by default, so the replace handler is needed here and for short strings alike.
            if (j.get_ref<const std::string&>().size() > 80)
                return json(j.get_ref<const std::string&>().substr(0, 77) + "...")
                    .dump(-1, ' ', false, json::error_handler_t::replace);
            return j.dump(-1, ' ', false, json::error_handler_t::replace);
        default:
            return j.dump();
    }
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes `out` only once the whole value is accepted, so a failure leaves the old vector whole.
// `n` may be at most 4, the size of both buffers. Colours need three or more components: "#ff8000"
// gives 1, 128/255 (about 0.502) and 0, with alpha staying 1 when `n` is 4.
bool JsonFieldReader::ReadVector(const json& j, float* out, int n, Range range) {
    if (j.is_string() && n >= 3) {
        const std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        for (int i = 0; i < n; ++i) out[i] = channels[i];
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    float read[4];
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        const auto f = ReadFloat(j[i], range);
        if (!f) return false;
        read[i] = *f;
    }
    std::copy(read, read + n, out);
    return true;
}

namespace {

// A list whose shape is right but one of whose numbers lies outside the range.
bool HasOutOfRangeNumber(const json& j, Range range) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
        if (e.is_number() && !JsonFieldReader::ReadFloat(e, range)) return true;
    return false;
}

}  // namespace

// A list with a number outside `range` gets the message about its numbers even if its length is
// wrong as well; everything else is told the expected shape.
void JsonFieldReader::VectorError(std::string_view name, const json& j, const char* expected, Range range) {
    if (HasOutOfRangeNumber(j, range))
        return Error(name, "expected numbers " + range.Text() + ", found " + Shown(j));
    Error(name, std::string("expected ") + expected + ", found " + Shown(j));
}

// `out` points at a glm vector's first component and the rest are reached by index, which relies
// on glm storing them side by side.
void JsonFieldReader::ReadVectorField(std::string_view name, float* out, int n, const char* expected,
                                      Range range) {
    const json* j = Lookup(name);
    if (j && !ReadVector(*j, out, n, range)) VectorError(name, *j, expected, range);
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& v) {
    ReadVectorField(name, &v.x, 2, "[x, y]", kAnyNumber);
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& v, Range range) {
    ReadVectorField(name, &v.x, 2, "[x, y]", range);
}

void JsonFieldReader::Field(std::string_view name, glm::vec3& v) {
    ReadVectorField(name, &v.x, 3, "[x, y, z]", kAnyNumber);
}

void JsonFieldReader::Field(std::string_view name, glm::vec4& v) {
    ReadVectorField(name, &v.x, 4, "[r, g, b, a] or \"#rrggbbaa\"", kAnyNumber);
}

void JsonFieldReader::Field(std::string_view name, RefField ref) {
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_null()) {
        // An override's null wins over a path read before it (a template's), as a later path would.
        if (ctx_.refs)
            std::erase_if(*ctx_.refs,
                          [&ref](const PendingRef& p) { return p.ref.address() == ref.address(); });
        ref.Assign(nullptr);
        return;
    }
    // A second path for the same handle is queued behind the first, not in its place, so the order
    // of the list decides which one wins. The location is copied along so that a later failure to
    // resolve can still name the field.
    PendingRef pending{.ref = ref, .owner = ctx_.owner, .path = {}, .copySlot = -1, .where = ctx_.where};
    pending.where.field = FieldName(name);
    if (j->is_string()) {
        pending.path = j->get<std::string>();
    } else if (j->is_object() && j->contains("$ref") && (*j)["$ref"].is_number_integer()) {
        pending.copySlot = (*j)["$ref"].get<int>();
    } else {
        return Error(name, "expected a path string or null, found " + Shown(*j));
    }
    if (ctx_.refs) ctx_.refs->push_back(std::move(pending));
}

// The value stored is the position in `names`, so their order must match the enum's values.
// Matching is exact, including case; a number or an unlisted string ends in the same error.
void JsonFieldReader::Enum(std::string_view name, int& v, std::span<const std::string_view> names) {
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                v = static_cast<int>(i);
                return;
            }
    }
    std::string allowed;
    for (auto n : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    Error(name, "expected one of " + allowed + ", found " + Shown(*j));
}

namespace {

// Finds the reference handles inside existing list elements, so that a list read again (a template's
// list replaced by an override) first drops the references still waiting to be written into them.
class RefFinder final : public FieldWalker {
public:
    std::vector<const void*> found;

    using FieldWalker::Field;
    void Field(std::string_view, RefField ref) override { found.push_back(ref.address()); }
};

}  // namespace

void JsonFieldReader::List(std::string_view name, std::size_t size,
                           const std::function<void(std::size_t)>& resize,
                           const std::function<void(FieldVisitor&, std::size_t)>& element) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_array()) return Error(name, "expected a list, found " + Shown(*j));
    if (ctx_.refs && size > 0) {
        // Resizing may move or free the old elements; their pending references must not outlive them.
        RefFinder finder;
        // Runs the caller's own element callback with a visitor that only notes handle addresses,
        // so handles in nested lists and records are found too. It must happen before the resize,
        // while those addresses still match the queued ones.
        for (std::size_t i = 0; i < size; ++i) element(finder, i);
        std::erase_if(*ctx_.refs, [&finder](const PendingRef& p) {
            return std::find(finder.found.begin(), finder.found.end(), p.ref.address()) != finder.found.end();
        });
    }
    resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        // Each element is read under a name such as "slots[1]", and the element flag makes the
        // empty name stand for the element itself.
        JsonFieldReader item((*j)[i], ctx_, FieldName(name) + "[" + std::to_string(i) + "]", true);
        element(item, i);
    }
}

void JsonFieldReader::Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_object()) return Error(name, "expected an object, found " + Shown(*j));
    JsonFieldReader nested(*j, ctx_, FieldName(name), false);
    fields(nested);
    // Only after the callback has run are the record's known keys claimed; checking earlier would
    // report them all.
    nested.ReportUnknown();
}

}  // namespace platform
