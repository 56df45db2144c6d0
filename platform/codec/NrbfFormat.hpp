// Numbers of the MS-NRBF binary serialization format: record types, member binary types, primitive
// types, and the limits our reader puts on what it accepts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Byte size of a fixed-size primitive, or 0 for codes we do not read (Char and Decimal have variable
// encodings, Null and String are not values, the rest are not primitive codes at all).
constexpr std::size_t PrimitiveSize(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// The header's version; the .NET reader refuses any other.
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Bounds on what the reader takes in. The streams we read are a few KB; these leave room for any
// honest file while keeping a hostile one from costing much memory (a few dozen bytes per input byte
// at most) or stack.
constexpr std::size_t kMaxInputBytes = 4u << 20;
constexpr std::size_t kMaxObjects = 1u << 17;
constexpr std::size_t kMaxMembers = 4096;
constexpr int kMaxDepth = 32;

}  // namespace platform::nrbf
