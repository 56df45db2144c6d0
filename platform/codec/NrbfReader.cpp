// MS-NRBF reader. Written by hand: no packaged C++ library reads or writes this format.
#include "platform/codec/NrbfReader.hpp"

#include <algorithm>
#include <utility>

#include "platform/codec/Utf8.hpp"
#include "platform/core/CheckedSize.hpp"

namespace platform::nrbf {

// Binary search over `index`, pairs of an object's id and its position in `objects`. Finish fills
// and sorts that index, so a lookup made while records are still being read finds nothing. The
// pointer goes into `objects` and lasts only as long as that vector is left unchanged.
const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
    auto it = std::lower_bound(
        index.begin(), index.end(), id,
        [](const std::pair<std::int32_t, std::uint32_t>& e, std::int32_t v) { return e.first < v; });
    // lower_bound gives the first entry not below `id`, which may be a larger one: with ids 1 and
    // 4, a search for 3 lands on 4.
    if (it == index.end() || it->first != id) return nullptr;
    return &objects[it->second];
}

// Both outputs are reset first, so nothing of an earlier parse survives. After a refusal the graph
// still holds whatever was read up to that point, without the checks Finish makes.
bool NrbfReader::Parse(std::span<const std::uint8_t> bytes, NrbfGraph& graph, NrbfError& error) {
    graph = NrbfGraph{};
    error = NrbfError{};
    if (bytes.size() > kMaxInputBytes) {
        error.message = "stream larger than " + std::to_string(kMaxInputBytes) + " bytes";
        return false;
    }
    // The streams we read hold some two dozen objects; one allocation up front for those.
    graph.objects.reserve(32);
    NrbfReader reader(bytes, graph, error);
    return reader.Run();
}

// Returns false so a caller can refuse with `return Fail(...)`. The offset is wherever `pos_`
// stands, usually just past the last byte consumed. Callers pass a false straight up without
// calling Fail again, so the innermost reason is the one reported.
bool NrbfReader::Fail(std::string message) {
    error_.offset = pos_;
    error_.message = std::move(message);
    return false;
}

bool NrbfReader::ReadByte(std::uint8_t& out) {
    if (Remaining() < 1) return Fail("stream ends early");
    out = bytes_[pos_++];
    return true;
}

bool NrbfReader::ReadInt32(std::int32_t& out) {
    // Nothing is consumed on a short read, so the error offset names the first byte of the number.
    if (Remaining() < 4) return Fail("stream ends early");
    const std::uint8_t* p = bytes_.data() + pos_;
    // The bytes are joined as unsigned and cast once at the end: 02 01 00 00 gives 258, FF FF FF
    // FF gives -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 |
                                    static_cast<std::uint32_t>(p[3]) << 24);
    pos_ += 4;
    return true;
}

// A count of items that each take at least one byte of what follows.
bool NrbfReader::ReadCount(std::int32_t& out, const char* what) {
    if (!ReadInt32(out)) return false;
    // Tested before the cast below, which would turn -1 into a huge size and report it as running
    // past the end.
    if (out < 0) return Fail(std::string("negative ") + what);
    if (static_cast<std::size_t>(out) > Remaining()) return Fail(std::string(what) + " past end of stream");
    return true;
}

// Hands out a view into the input and copies nothing, hence the rule that the input must outlive
// the graph.
bool NrbfReader::ReadBytes(std::size_t n, std::string_view& out) {
    if (n > Remaining()) return Fail("stream ends early");
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
}

// Byte length in 7-bit groups, low group first; at most five bytes and at most INT32_MAX.
bool NrbfReader::ReadLengthPrefixed(std::string_view& out) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t b = 0;
        if (!ReadByte(b)) return false;
        // The fifth byte supplies bits 28 to 30. The mask refuses bit 31 and above and also the
        // continuation bit, so the loop cannot reach a sixth byte and the shift stays below 32.
        if (shift == 28 && (b & 0xF8) != 0) return Fail("string length prefix too large");
        // Bytes AC 02 give 0x2C, then 2 << 7, together 44 + 256 = 300.
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) return Fail("string length past end of stream");
    return ReadBytes(length, out);
}

// A size of 0 marks a code this reader does not handle. Codes that pass have a nonzero size, which
// ReadPrimitive and ReadPrimitiveArray count on.
bool NrbfReader::ReadPrimitiveCode(std::uint8_t& out) {
    if (!ReadByte(out)) return false;
    if (PrimitiveSize(out) == 0) return Fail("unsupported primitive type " + std::to_string(out));
    return true;
}

// The type code comes from the class layout, not from the stream at this point. The value is kept
// as raw little-endian bits with no sign extension: an Int32 of -1 is stored as
// 0x00000000FFFFFFFF, so whoever uses `bits` must interpret them by `primitive`. The shift needs
// sizes of at most 8.
bool NrbfReader::ReadPrimitive(std::uint8_t code, NrbfValue& out) {
    const std::size_t size = PrimitiveSize(code);
    if (Remaining() < size) return Fail("stream ends early");
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) bits |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += size;
    out = NrbfValue{};
    out.kind = ValueKind::Primitive;
    out.primitive = static_cast<PrimitiveType>(code);
    out.bits = bits;
    return true;
}

// Reads the header, then top-level records until the message end, then runs the whole-graph
// checks. Objects nested in others are consumed inside ReadRecord, so this loop sees only the
// outermost ones. A stream without a message end fails in ReadByte.
bool NrbfReader::Run() {
    if (!ReadHeader()) return false;
    for (;;) {
        std::uint8_t type = 0;
        if (!ReadByte(type)) return false;
        if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
        if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary()) return false;
            continue;
        }
        // Only ReadValue needs the id, to refer to a nested object; here it is dropped.
        std::int32_t id = 0;
        if (!ReadRecord(type, 0, id)) return false;
    }
    // The .NET reader stops at the message end and never looks further; so do we.
    graph_.trailingBytes = Remaining();
    return Finish();
}

bool NrbfReader::ReadHeader() {
    std::uint8_t type = 0;
    if (!ReadByte(type)) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        return Fail("no stream header");
    std::int32_t headerId = 0, major = 0, minor = 0;
    // The root id is only stored here, since its object has not been read yet; Finish looks it up.
    // The header id is read just to move past it.
    if (!ReadInt32(graph_.rootId) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor))
        return false;
    if (major != kMajorVersion || minor != kMinorVersion) return Fail("unknown format version");
    return true;
}

bool NrbfReader::ReadLibrary() {
    std::int32_t id = 0;
    std::string_view name;
    if (!ReadInt32(id) || !ReadLengthPrefixed(name)) return false;
    // Library ids are compared only with each other, so a library and an object may share a
    // number.
    for (const auto& lib : graph_.libraries) {
        if (lib.first == id) return Fail("duplicate library id " + std::to_string(id));
    }
    graph_.libraries.emplace_back(id, name);
    return true;
}

// One object-defining record whose type byte has been read; `id` receives the new object's id.
bool NrbfReader::ReadRecord(std::uint8_t type, int depth, std::int32_t& id) {
    // ReadRecord, ReadMemberValues or ReadSlotArray, and ReadValue call each other in a circle,
    // and `depth` grows by one each time round. This cap is what bounds the call stack.
    if (depth > kMaxDepth) return Fail("records nested too deeply");
    NrbfObject object;
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
            if (!ReadClassLayout(
                    type == static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes),
                    object.classIndex, id))
                return false;
            break;
        case RecordType::ClassWithId:
            if (!ReadClassWithId(object.classIndex, id)) return false;
            break;
        case RecordType::BinaryObjectString:
            // Strings and arrays build and add their own object, so these cases return; only the
            // two class forms go on to the member values below.
            return ReadString(id);
        case RecordType::ArraySinglePrimitive:
            return ReadPrimitiveArray(id);
        case RecordType::ArraySingleString:
            return ReadSlotArray(ObjectKind::StringArray, depth, id);
        case RecordType::ArraySingleObject:
            return ReadSlotArray(ObjectKind::ObjectArray, depth, id);
        default:
            // Steps back so the error offset names the type byte itself. A reference or null at
            // top level ends here too, because only ReadValue accepts those.
            --pos_;
            return Fail("unexpected record type " + std::to_string(type));
    }
    object.kind = ObjectKind::Class;
    object.id = id;
    // The values come before AddObject, so objects nested in this one get earlier positions in
    // `graph_.objects` than their holder.
    if (!ReadMemberValues(object, depth)) return false;
    return AddObject(std::move(object));
}

bool NrbfReader::ReadClassLayout(bool system, std::uint32_t& classIndex, std::int32_t& id) {
    NrbfClass layout;
    layout.system = system;
    std::int32_t count = 0;
    if (!ReadInt32(id) || !ReadLengthPrefixed(layout.name) || !ReadCount(count, "member count")) return false;
    // Each member takes at least a name length and a type byte.
    if (static_cast<std::size_t>(count) > kMaxMembers || static_cast<std::size_t>(count) * 2 > Remaining())
        return Fail("member count past end of stream or limit");
    // A layout is known by the id of the object that first carried it; later ClassWithId records
    // name that id.
    layout.objectId = id;
    layout.members.resize(static_cast<std::size_t>(count));
    for (NrbfMember& m : layout.members) {
        if (!ReadLengthPrefixed(m.name)) return false;
    }
    if (!ReadMemberTypes(layout)) return false;
    if (!system) {
        if (!ReadInt32(layout.libraryId)) return false;
        // The class's own library must already have been read, while the libraries named by member
        // types are checked only in Finish.
        const bool known = std::any_of(graph_.libraries.begin(), graph_.libraries.end(),
                                       [&](const auto& lib) { return lib.first == layout.libraryId; });
        if (!known) return Fail("class names unknown library " + std::to_string(layout.libraryId));
    }
    // Objects are counted only after their members are read, so nested classes could pile up
    // layouts first; the class list therefore has a cap of its own.
    if (graph_.classes.size() >= kMaxObjects) return Fail("too many classes");
    classIndex = static_cast<std::uint32_t>(graph_.classes.size());
    graph_.classes.push_back(std::move(layout));
    return true;
}

// Two passes, because the stream holds all the type bytes first and then the additional
// information for those types that have some. Members typed Primitive, String, Class give three
// type bytes, then a primitive code, nothing for the string, then a class name and library id.
bool NrbfReader::ReadMemberTypes(NrbfClass& layout) {
    for (NrbfMember& m : layout.members) {
        std::uint8_t t = 0;
        if (!ReadByte(t)) return false;
        if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            --pos_;
            return Fail("unknown member binary type " + std::to_string(t));
        }
        m.type = static_cast<BinaryType>(t);
    }
    for (NrbfMember& m : layout.members) {
        std::uint8_t code = 0;
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!ReadPrimitiveCode(code)) return false;
                m.primitive = static_cast<PrimitiveType>(code);
                break;
            case BinaryType::SystemClass:
                if (!ReadLengthPrefixed(m.typeName)) return false;
                break;
            case BinaryType::Class:
                if (!ReadLengthPrefixed(m.typeName) || !ReadInt32(m.libraryId)) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

bool NrbfReader::ReadClassWithId(std::uint32_t& classIndex, std::int32_t& id) {
    std::int32_t metadataId = 0;
    if (!ReadInt32(id) || !ReadInt32(metadataId)) return false;
    // The layout is stored before its object's members are read, so a nested object may already
    // reuse the class of the object that contains it.
    for (std::uint32_t i = 0; i < graph_.classes.size(); ++i) {
        if (graph_.classes[i].objectId == metadataId) {
            classIndex = i;
            return true;
        }
    }
    return Fail("class refers to unknown metadata id " + std::to_string(metadataId));
}

bool NrbfReader::ReadMemberValues(NrbfObject& object, int depth) {
    const std::size_t count = graph_.classes[object.classIndex].members.size();
    // `object` is still local to ReadRecord and not yet in the graph, so nested objects added
    // meanwhile cannot move these values.
    object.values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The layout is looked up afresh each time: reading a nested object may grow the class list.
        const NrbfMember& m = graph_.classes[object.classIndex].members[i];
        // Primitive values stand bare, without a record type byte; every other member is a full
        // record. The record found is not compared with the member's declared type, so users of
        // the graph must check what a reference leads to.
        if (m.type == BinaryType::Primitive) {
            if (!ReadPrimitive(static_cast<std::uint8_t>(m.primitive), object.values[i])) return false;
        } else if (!ReadValue(depth + 1, false, object.values[i])) {
            return false;
        }
    }
    return true;
}

// A member value or array slot that is a record: a reference, a null, a null run (arrays only) or an
// object written in place, possibly preceded by the library record its class needs.
bool NrbfReader::ReadValue(int depth, bool inArray, NrbfValue& out) {
    std::uint8_t type = 0;
    if (!ReadByte(type)) return false;
    while (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!ReadLibrary() || !ReadByte(type)) return false;
    }
    switch (static_cast<RecordType>(type)) {
        case RecordType::MemberReference:
            out.kind = ValueKind::Reference;
            // The target may come later in the stream, so it is not looked up until Finish.
            return ReadInt32(out.reference);
        case RecordType::ObjectNull:
            out.kind = ValueKind::Null;
            return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            // A class member is exactly one value, and a run could not be spread over the members
            // after it.
            if (!inArray) return Fail("null run outside an array");
            std::int32_t n = 0;
            if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                if (!ReadInt32(n)) return false;
            } else {
                std::uint8_t b = 0;
                if (!ReadByte(b)) return false;
                n = b;
            }
            // Refuses 0 and, in the four-byte form, negative counts, which the unsigned cast below
            // would turn into huge runs.
            if (n < 1) return Fail("empty null run");
            out.kind = ValueKind::NullRun;
            out.nullCount = static_cast<std::uint32_t>(n);
            return true;
        }
        default:
            break;
    }
    // An object written in place is added to the graph's flat list and leaves only its id here, so
    // nested and referenced objects look the same afterwards.
    out.kind = ValueKind::Reference;
    return ReadRecord(type, depth, out.reference);
}

bool NrbfReader::ReadString(std::int32_t& id) {
    NrbfObject object;
    object.kind = ObjectKind::String;
    if (!ReadInt32(id) || !ReadLengthPrefixed(object.bytes)) return false;
    if (!IsValidUtf8(object.bytes)) return Fail("string is not valid UTF-8");
    object.id = id;
    return AddObject(std::move(object));
}

bool NrbfReader::ReadPrimitiveArray(std::int32_t& id) {
    NrbfObject object;
    object.kind = ObjectKind::PrimitiveArray;
    std::uint8_t code = 0;
    if (!ReadInt32(id) || !ReadInt32(object.length)) return false;
    if (object.length < 0) return Fail("negative array length");
    if (!ReadPrimitiveCode(code)) return false;
    // Three Int32 values need 12 bytes, so 11 left is refused. A product without a value is
    // refused likewise. The elements stay as raw stream bytes.
    const auto size = CheckedProduct(object.length, PrimitiveSize(code));
    if (!size || *size > Remaining()) return Fail("array past end of stream");
    object.elementType = static_cast<PrimitiveType>(code);
    object.id = id;
    if (!ReadBytes(*size, object.bytes)) return false;
    return AddObject(std::move(object));
}

// String and object arrays: `length` slots filled by element records, where one null run covers many.
bool NrbfReader::ReadSlotArray(ObjectKind kind, int depth, std::int32_t& id) {
    NrbfObject object;
    object.kind = kind;
    if (!ReadInt32(id) || !ReadInt32(object.length)) return false;
    if (object.length < 0) return Fail("negative array length");
    object.id = id;
    // `filled` counts slots, not records: a length of 5 may be met by a reference, a run of 3 and
    // a reference. That is why the length is not held against the bytes left, and why nothing is
    // reserved from it.
    for (std::uint32_t filled = 0; filled < static_cast<std::uint32_t>(object.length);) {
        NrbfValue v;
        if (!ReadValue(depth + 1, true, v)) return false;
        // A single null becomes a run of one, so array values are only references or runs, and an
        // index into `values` is not a slot number.
        if (v.kind == ValueKind::Null) {
            v.kind = ValueKind::NullRun;
            v.nullCount = 1;
        }
        const std::uint32_t slots = v.kind == ValueKind::NullRun ? v.nullCount : 1;
        // `filled` is below the length inside the loop, so the subtraction cannot wrap. Merged
        // runs stay within the length for the same reason.
        if (slots > static_cast<std::uint32_t>(object.length) - filled)
            return Fail("null run past array end");
        filled += slots;
        // Neighbouring nulls are kept as one run, so a stream of single nulls costs no memory per slot.
        if (v.kind == ValueKind::NullRun && !object.values.empty() &&
            object.values.back().kind == ValueKind::NullRun)
            object.values.back().nullCount += v.nullCount;
        else
            object.values.push_back(v);
    }
    return AddObject(std::move(object));
}

// Every object enters the graph here. Duplicate ids are not noticed until Finish; negative ids are
// accepted.
bool NrbfReader::AddObject(NrbfObject&& object) {
    if (graph_.objects.size() >= kMaxObjects) return Fail("too many objects");
    if (object.id == 0) return Fail("object id 0");
    graph_.objects.push_back(std::move(object));
    return true;
}

// Whole-graph checks once every record is in: unique ids, references that land, a root that is a class.
bool NrbfReader::Finish() {
    auto& index = graph_.index;
    index.reserve(graph_.objects.size());
    for (std::uint32_t i = 0; i < graph_.objects.size(); ++i) index.emplace_back(graph_.objects[i].id, i);
    // Pairs sort by id first, which puts equal ids side by side for the next loop and gives Find
    // the order it needs, so this must come before the reference checks.
    std::sort(index.begin(), index.end());
    for (std::size_t i = 1; i < index.size(); ++i) {
        if (index[i].first == index[i - 1].first)
            return Fail("duplicate object id " + std::to_string(index[i].first));
    }
    for (const NrbfObject& o : graph_.objects) {
        for (const NrbfValue& v : o.values) {
            if (v.kind == ValueKind::Reference && graph_.Find(v.reference) == nullptr)
                return Fail("reference to missing object " + std::to_string(v.reference));
        }
    }
    // Left until now because a library record may follow the layout that names it. An error from
    // Finish carries the offset just past the message end, not that of the offending record.
    for (const NrbfClass& c : graph_.classes) {
        for (const NrbfMember& m : c.members) {
            if (m.type != BinaryType::Class) continue;
            const bool known = std::any_of(graph_.libraries.begin(), graph_.libraries.end(),
                                           [&](const auto& lib) { return lib.first == m.libraryId; });
            if (!known) return Fail("member type names unknown library " + std::to_string(m.libraryId));
        }
    }
    const NrbfObject* root = graph_.Find(graph_.rootId);
    if (root == nullptr) return Fail("root object " + std::to_string(graph_.rootId) + " missing");
    if (root->kind != ObjectKind::Class) return Fail("root is not a class object");
    return true;
}

}  // namespace platform::nrbf
