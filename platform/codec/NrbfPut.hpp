// MS-NRBF record pieces written at a pointer into room the caller has already made, each returning
// where the next byte goes. NrbfWriter makes the room record by record; a writer that knows the size
// of its stream ahead makes it once and writes the whole stream through these.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/codec/NrbfFormat.hpp"

namespace platform::nrbf::put {

inline std::uint8_t* Byte(std::uint8_t* p, std::uint8_t b) {
    *p = b;
    return p + 1;
}

inline std::uint8_t* Record(std::uint8_t* p, RecordType type) {
    return Byte(p, static_cast<std::uint8_t>(type));
}

// Little-endian, as the format stores every number.
inline std::uint8_t* Int32(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
    return p + 4;
}

inline std::uint8_t* UInt64(std::uint8_t* p, std::uint64_t v) {
    return Int32(Int32(p, static_cast<std::int32_t>(static_cast<std::uint32_t>(v))),
                 static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)));
}

inline std::uint8_t* Bytes(std::uint8_t* p, std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    return p + bytes.size();
}

// A length prefix takes one to five bytes.
constexpr std::size_t kMaxPrefix = 5;

inline std::size_t PrefixedSize(std::string_view s) {
    std::size_t bytes = 1;
    for (auto n = static_cast<std::uint32_t>(s.size()); n >= 0x80; n >>= 7) ++bytes;
    return bytes + s.size();
}

// The length in bytes, 7 bits a byte, low group first, high bit set on every byte but the last; then
// the bytes.
inline std::uint8_t* Prefixed(std::uint8_t* p, std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
        *p++ = static_cast<std::uint8_t>(n | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(n);
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// Whole records, with the room each needs.
constexpr std::size_t kMemberReferenceSize = 5;
inline std::uint8_t* MemberReference(std::uint8_t* p, std::int32_t id) {
    return Int32(Record(p, RecordType::MemberReference), id);
}

constexpr std::size_t kClassWithIdSize = 9;
inline std::uint8_t* ClassWithId(std::uint8_t* p, std::int32_t id, std::int32_t metadataId) {
    return Int32(Int32(Record(p, RecordType::ClassWithId), id), metadataId);
}

inline std::size_t ObjectStringSize(std::string_view utf8) {
    return 5 + PrefixedSize(utf8);
}
inline std::uint8_t* ObjectString(std::uint8_t* p, std::int32_t id, std::string_view utf8) {
    return Prefixed(Int32(Record(p, RecordType::BinaryObjectString), id), utf8);
}

constexpr std::size_t ArraySinglePrimitiveSize(std::size_t count) {
    return 10 + 4 * count;
}
// An array of Int32: id, length, element type, then the values.
inline std::uint8_t* ArraySinglePrimitive(std::uint8_t* p, std::int32_t id,
                                          std::span<const std::int32_t> values) {
    p = Int32(Int32(Record(p, RecordType::ArraySinglePrimitive), id),
              static_cast<std::int32_t>(values.size()));
    p = Byte(p, static_cast<std::uint8_t>(PrimitiveType::Int32));
    if constexpr (std::endian::native == std::endian::little) {
        if (!values.empty()) std::memcpy(p, values.data(), values.size() * 4);
        return p + values.size() * 4;
    } else {
        for (std::int32_t v : values) p = Int32(p, v);
        return p;
    }
}

// Starts a string array; its `length` element records follow.
constexpr std::size_t kArraySingleStringSize = 9;
inline std::uint8_t* ArraySingleString(std::uint8_t* p, std::int32_t id, std::int32_t length) {
    return Int32(Int32(Record(p, RecordType::ArraySingleString), id), length);
}

}  // namespace platform::nrbf::put
