// The object graph NrbfReader makes of a stream: class layouts, objects and their values, with ids
// resolved. It names types but never creates them; views point into the bytes that were parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/NrbfFormat.hpp"

namespace platform::nrbf {

struct NrbfMember {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view typeName;   // SystemClass and Class members
    std::int32_t libraryId = 0;  // Class members
};

// One class layout, from a ClassWithMembersAndTypes or SystemClassWithMembersAndTypes record; later
// objects of the same class point back at it through ClassWithId.
struct NrbfClass {
    std::int32_t objectId = 0;
    std::string_view name;
    bool system = false;
    std::int32_t libraryId = 0;
    std::vector<NrbfMember> members;
};

enum class ValueKind : std::uint8_t { Primitive, Reference, Null, NullRun };

// A member value or an array slot. Inline objects are stored in the graph and show up here as
// references, so every object is reached the same way.
struct NrbfValue {
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    union {
        std::int32_t reference = 0;  // Reference
        std::uint32_t nullCount;     // NullRun: empty slots covered
    };
    std::uint64_t bits = 0;  // Primitive: little-endian value, zero-extended
};

enum class ObjectKind : std::uint8_t { Class, String, PrimitiveArray, StringArray, ObjectArray };

struct NrbfObject {
    ObjectKind kind = ObjectKind::Class;
    std::int32_t id = 0;
    std::uint32_t classIndex = 0;   // Class
    std::vector<NrbfValue> values;  // Class members in order; String/ObjectArray slots with null runs
    std::string_view bytes;         // String: UTF-8 text; PrimitiveArray: the raw elements
    PrimitiveType elementType = PrimitiveType::None;  // PrimitiveArray
    std::int32_t length = 0;                          // arrays: number of slots

    std::int32_t Int32At(std::int32_t i) const {
        const auto* p =
            reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * static_cast<std::size_t>(i);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }
};

struct NrbfGraph {
    std::int32_t rootId = 0;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries;
    std::vector<NrbfClass> classes;
    std::vector<NrbfObject> objects;
    std::vector<std::pair<std::int32_t, std::uint32_t>> index;  // (id, position in objects), sorted by id
    std::size_t trailingBytes = 0;                              // after the message end, not read

    const NrbfObject* Find(std::int32_t id) const;
    const NrbfClass& ClassOf(const NrbfObject& o) const { return classes[o.classIndex]; }
};

}  // namespace platform::nrbf
