// MS-NRBF record writer. Written by hand: no packaged C++ library reads or writes this format.
#include "platform/codec/NrbfWriter.hpp"

#include <bit>
#include <cstring>

namespace platform::nrbf {

void NrbfWriter::UInt64(std::uint64_t v) {
    std::uint8_t* p = Extend(8);
    Put32(Put32(p, static_cast<std::int32_t>(static_cast<std::uint32_t>(v))),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)));
}

std::size_t NrbfWriter::PrefixedSize(std::string_view s) {
    std::size_t bytes = 1;
    for (auto n = static_cast<std::uint32_t>(s.size()); n >= 0x80; n >>= 7) ++bytes;
    return bytes + s.size();
}

// Length in bytes, 7 bits a byte, low group first, high bit set on every byte but the last.
std::uint8_t* NrbfWriter::PutPrefixed(std::uint8_t* p, std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
        *p++ = static_cast<std::uint8_t>(n | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(n);
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

void NrbfWriter::LengthPrefixed(std::string_view s) {
    PutPrefixed(Extend(PrefixedSize(s)), s);
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(kMajorVersion);
    Int32(kMinorVersion);
}

void NrbfWriter::Library(std::int32_t id, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(id);
    LengthPrefixed(name);
}

void NrbfWriter::ClassInfo(std::int32_t id, std::string_view className, std::span<const MemberSpec> members) {
    Int32(id);
    LengthPrefixed(className);
    Int32(static_cast<std::int32_t>(members.size()));
    for (const MemberSpec& m : members) LengthPrefixed(m.name);
}

// All binary types first, then the additional information of those that carry some.
void NrbfWriter::MemberTypes(std::span<const MemberSpec> members) {
    for (const MemberSpec& m : members) Byte(static_cast<std::uint8_t>(m.type));
    for (const MemberSpec& m : members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(m.primitive));
                break;
            case BinaryType::SystemClass:
                LengthPrefixed(m.typeName);
                break;
            case BinaryType::Class:
                LengthPrefixed(m.typeName);
                Int32(m.libraryId);
                break;
            default:
                break;
        }
    }
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                          std::span<const MemberSpec> members, std::int32_t libraryId) {
    Record(RecordType::ClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypes(members);
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                                std::span<const MemberSpec> members) {
    Record(RecordType::SystemClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypes(members);
}

void NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Put32(Put32(Put8(Extend(9), RecordType::ClassWithId), id), metadataId);
}

void NrbfWriter::ObjectString(std::int32_t id, std::string_view utf8) {
    PutPrefixed(Put32(Put8(Extend(5 + PrefixedSize(utf8)), RecordType::BinaryObjectString), id), utf8);
}

void NrbfWriter::ObjectNull() {
    Record(RecordType::ObjectNull);
}

void NrbfWriter::NullRun(std::int32_t count) {
    if (count == 1) {
        ObjectNull();
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::ArraySinglePrimitive(std::int32_t id, std::span<const std::int32_t> values) {
    std::uint8_t* p = Extend(10 + values.size() * 4);
    p = Put32(Put32(Put8(p, RecordType::ArraySinglePrimitive), id), static_cast<std::int32_t>(values.size()));
    *p++ = static_cast<std::uint8_t>(PrimitiveType::Int32);
    if constexpr (std::endian::native == std::endian::little) {
        if (!values.empty()) std::memcpy(p, values.data(), values.size() * 4);
    } else {
        for (std::int32_t v : values) p = Put32(p, v);
    }
}

void NrbfWriter::ArraySingleString(std::int32_t id, std::int32_t length) {
    Put32(Put32(Put8(Extend(9), RecordType::ArraySingleString), id), length);
}

void NrbfWriter::ArraySingleObject(std::int32_t id, std::int32_t length) {
    Record(RecordType::ArraySingleObject);
    Int32(id);
    Int32(length);
}

void NrbfWriter::MessageEnd() {
    Record(RecordType::MessageEnd);
}

}  // namespace platform::nrbf
