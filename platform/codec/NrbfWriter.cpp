// MS-NRBF record writer. Written by hand: no packaged C++ library reads or writes this format.
#include "platform/codec/NrbfWriter.hpp"

namespace platform::nrbf {

// Appends binary records to the caller's buffer, in the field order that the reader expects.
// Records are built either piece by piece from a type byte, integers and prefixed strings, or by
// growing the buffer once with Extend and filling the space through a put function. Nothing here
// checks ids, counts or order. The caller must write the header first, a library before the
// classes that name it, member values straight after their class record, and the message end last.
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

// Both full class records share this part. The order of names fixes the order of the types, and
// later of the member values, because the reader pairs them by position.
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
    // The library id comes after the type information, not beside the class name. The system form
    // leaves it out, and its record type tells the reader not to expect one.
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                                std::span<const MemberSpec> members) {
    Record(RecordType::SystemClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypes(members);
}

void NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    // Extend's pointer is good only until the buffer grows again, so it is used at once. The size
    // given must match what the put function writes.
    put::ClassWithId(Extend(put::kClassWithIdSize), id, metadataId);
}

void NrbfWriter::ObjectString(std::int32_t id, std::string_view utf8) {
    put::ObjectString(Extend(put::ObjectStringSize(utf8)), id, utf8);
}

void NrbfWriter::ObjectNull() {
    Record(RecordType::ObjectNull);
}

void NrbfWriter::NullRun(std::int32_t count) {
    // The shortest form is chosen: 1 takes one byte, 200 takes two and 300 takes five. 256 already
    // needs the long form, as it does not fit a byte. The count must be at least 1, since the
    // reader refuses empty runs.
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
    put::ArraySinglePrimitive(Extend(put::ArraySinglePrimitiveSize(values.size())), id, values);
}

void NrbfWriter::ArraySingleString(std::int32_t id, std::int32_t length) {
    put::ArraySingleString(Extend(put::kArraySingleStringSize), id, length);
}

// The length counts slots, not records: a NullRun of 3 fills three of them. The records that
// follow must fill exactly this many.
void NrbfWriter::ArraySingleObject(std::int32_t id, std::int32_t length) {
    Record(RecordType::ArraySingleObject);
    Int32(id);
    Int32(length);
}

void NrbfWriter::MessageEnd() {
    Record(RecordType::MessageEnd);
}

}  // namespace platform::nrbf
