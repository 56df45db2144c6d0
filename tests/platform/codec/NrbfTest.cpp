// MS-NRBF on its own, with no record of the game in it: what the writer lays down the reader turns into
// a graph with every id resolved, and what the reader refuses, with the byte where it stopped.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/codec/NrbfReader.hpp"
#include "platform/codec/NrbfWriter.hpp"

namespace {

using namespace platform::nrbf;
using Bytes = std::vector<std::uint8_t>;

// The writer appends straight to out, so the body decides the whole stream. Header and MessageEnd
// are not added here; each caller has to write them.
Bytes Written(const std::function<void(NrbfWriter&)>& body) {
    Bytes out;
    NrbfWriter w(out);
    body(w);
    return out;
}

// Libraries and objects draw on the same series of ids, so no object in these streams may be given
// 2.
constexpr std::int32_t kLibrary = 2;
// A kind other than Unspecified puts something in the top bits of the raw value, so a reader that
// dropped them would fail the comparison.
const platform::DateTime kWhen{637'000'000'000'000'000, platform::DateTimeKind::Utc};

// The order is binding: a class record lists the names once and the values follow in the same
// order without names. Primitive members are then written as bare values, the others as records.
// For an array of primitives the last entry is the element type.
const MemberSpec kBoxMembers[] = {
    {"count", BinaryType::Primitive, PrimitiveType::Int32},
    {"open", BinaryType::Primitive, PrimitiveType::Boolean},
    {"when", BinaryType::Primitive, PrimitiveType::DateTime},
    {"label", BinaryType::String},
    {"tags", BinaryType::StringArray},
    {"sizes", BinaryType::PrimitiveArray, PrimitiveType::Int32},
};

// A class "Box" with primitives, a string written in place, a string array (a repeated string, nulls
// in three records) and an int array; then a second Box that reuses the layout and shares both arrays.
Bytes BoxStream() {
    return Written([](NrbfWriter& w) {
        w.Header(1);
        w.Library(kLibrary, "Shapes, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        w.ClassWithMembersAndTypes(1, "Box", kBoxMembers, kLibrary);
        w.Int32(-7);
        w.Boolean(true);
        w.Time(kWhen);
        // The string fills the label slot and at the same time defines object 3, which the array
        // below refers to again.
        w.ObjectString(3, "lid");
        // References forward: arrays 4 and 5 are written only after this object's values, so the
        // reader cannot resolve an id at the moment it meets it.
        w.MemberReference(4);
        w.MemberReference(5);
        // Six slots follow: the reference to 3, a new string, then four nulls written as 1 + 2 +
        // 1. The slots filled must add up to the length given here.
        w.ArraySingleString(4, 6);
        w.MemberReference(3);
        // Three characters but five bytes in UTF-8, so a length counted in characters would cut it
        // short.
        w.ObjectString(6, "\xC3\xA9t\xC3\xA9");
        w.ObjectNull();
        w.NullRun(2);
        w.ObjectNull();
        w.ArraySinglePrimitive(5, std::vector<std::int32_t>{1, -2, INT32_MAX});
        // Object 8 takes its layout from object 1, so only values follow, again in the order of
        // kBoxMembers. Its label is null, and both arrays are shared with the first Box.
        w.ClassWithId(8, 1);
        w.Int32(0);
        w.Boolean(false);
        w.Time({});
        w.ObjectNull();
        w.MemberReference(4);
        w.MemberReference(5);
        w.MessageEnd();
    });
}

std::int32_t AsInt32(const NrbfValue& v) {
    // Cut to the low 32 bits before the sign is read, so -7 comes back right however the upper
    // bits are filled.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
}

TEST(Nrbf, WrittenRecordsReadBackAsOneGraphWithEveryIdResolved) {
    const Bytes bytes = BoxStream();
    NrbfGraph g;
    NrbfError error;
    ASSERT_TRUE(NrbfReader::Parse(bytes, g, error)) << "byte " << error.offset << ": " << error.message;

    EXPECT_EQ(g.rootId, 1);
    ASSERT_EQ(g.libraries.size(), 1u);
    EXPECT_EQ(g.libraries[0].first, kLibrary);
    // Two Box objects but one class, since the second record reuses the first one's layout.
    ASSERT_EQ(g.classes.size(), 1u);
    const NrbfClass& box = g.classes[0];
    EXPECT_EQ(box.name, "Box");
    EXPECT_FALSE(box.system);
    EXPECT_EQ(box.libraryId, kLibrary);
    ASSERT_EQ(box.members.size(), std::size(kBoxMembers));
    for (std::size_t i = 0; i < box.members.size(); ++i) {
        EXPECT_EQ(box.members[i].name, kBoxMembers[i].name);
        EXPECT_EQ(box.members[i].type, kBoxMembers[i].type) << kBoxMembers[i].name;
        EXPECT_EQ(box.members[i].primitive, kBoxMembers[i].primitive) << kBoxMembers[i].name;
    }

    const NrbfObject* root = g.Find(1);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->values.size(), 6u);
    EXPECT_EQ(AsInt32(root->values[0]), -7);
    EXPECT_EQ(root->values[1].bits, 1u);
    EXPECT_EQ(root->values[2].bits, kWhen.ToRaw());
    // The string written in place is an object of its own, reached like any other.
    ASSERT_EQ(root->values[3].kind, ValueKind::Reference);
    const NrbfObject* label = g.Find(root->values[3].reference);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, ObjectKind::String);
    EXPECT_EQ(label->bytes, "lid");

    const NrbfObject* tags = g.Find(4);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->kind, ObjectKind::StringArray);
    // The length counts slots while values counts entries, and one null run fills several slots.
    // An index into values is therefore not an array index: here six slots take three entries.
    EXPECT_EQ(tags->length, 6);
    // Neighbouring null records fold into one run.
    ASSERT_EQ(tags->values.size(), 3u);
    EXPECT_EQ(tags->values[0].reference, 3);
    EXPECT_EQ(g.Find(tags->values[1].reference)->bytes, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(tags->values[2].kind, ValueKind::NullRun);
    EXPECT_EQ(tags->values[2].nullCount, 4u);

    const NrbfObject* sizes = g.Find(5);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->elementType, PrimitiveType::Int32);
    ASSERT_EQ(sizes->length, 3);
    EXPECT_EQ(sizes->Int32At(0), 1);
    EXPECT_EQ(sizes->Int32At(1), -2);
    EXPECT_EQ(sizes->Int32At(2), INT32_MAX);

    const NrbfObject* second = g.Find(8);
    ASSERT_NE(second, nullptr);
    // Compares addresses, not contents: both objects must lead to the same class entry, not to an
    // equal copy.
    EXPECT_EQ(&g.ClassOf(*second), &box);
    EXPECT_EQ(second->values[3].kind, ValueKind::Null);
    EXPECT_EQ(second->values[4].reference, 4);
    EXPECT_EQ(g.Find(2), nullptr);  // a library id is not an object
}

TEST(Nrbf, EveryCutShortStreamIsRefusedWithinTheBytesItHas) {
    const Bytes whole = BoxStream();
    // Covers each proper prefix, from no bytes at all to a stream that lacks only its last byte.
    // That last case shows that the end record is required even when the graph before it is
    // complete.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        NrbfGraph g;
        NrbfError error;
        ASSERT_FALSE(NrbfReader::Parse(std::span(whole.data(), cut), g, error)) << "cut at " << cut;
        // The error may point at the end of the input but not beyond it. The span hands over only
        // the first cut bytes, so the reader has no right to the rest of the vector.
        EXPECT_LE(error.offset, cut);
        EXPECT_FALSE(error.message.empty()) << "cut at " << cut;
    }
}

// Lengths count bytes, 7 bits to a prefix byte; 127 is the longest with a one-byte prefix.
TEST(Nrbf, StringLengthPrefixesGrowEverySevenBitsAndReadBack) {
    const MemberSpec text[] = {{"text", BinaryType::String}};
    // Each pair sits on an edge: 127 and 16383 are the largest lengths for one and two prefix
    // bytes, 128 and 16384 the first that need one more. 2u << 20 is 2,097,152, or 2 to the power
    // 21, the first to need four.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1},     {1, 1},     {127, 1},     {128, 2},
                                                         {16383, 2}, {16384, 3}, {2u << 20, 4}};
    for (const auto& [length, prefixBytes] : cases) {
        const std::string s(length, 'x');
        Bytes bytes;
        NrbfWriter w(bytes);
        w.Header(1);
        w.Library(kLibrary, "Notes");
        w.ClassWithMembersAndTypes(1, "Note", text, kLibrary);
        // Taken after the class record, so the difference below measures the string record alone:
        // one byte of record type, four of id, the prefix, then the text. A length of 128 gives 1
        // + 4 + 2 + 128 = 135.
        const std::size_t at = bytes.size();
        w.ObjectString(3, s);
        EXPECT_EQ(bytes.size() - at, 1 + 4 + prefixBytes + length) << length;
        w.MessageEnd();
        NrbfGraph g;
        NrbfError error;
        ASSERT_TRUE(NrbfReader::Parse(bytes, g, error)) << length << ": " << error.message;
        EXPECT_EQ(g.Find(3)->bytes, s) << length;
    }
}

// The text in errorHas need only be part of the message. It makes sure that a stream is refused
// for the fault it was built with and not for some other one.
struct Refusal {
    const char* name;
    std::function<void(NrbfWriter&)> body;  // after the header
    const char* errorHas;
};

TEST(Nrbf, RefusesStreamsNoSerializerWrites) {
    // Some of the cases capture these two arrays by reference, so they must stay in scope for as
    // long as the cases are run.
    const MemberSpec one[] = {{"count", BinaryType::Primitive, PrimitiveType::Int32}};
    // The member's own type claims library 9. The class that holds it will come from a known
    // library, which leaves this inner name as the only fault.
    const MemberSpec inner[] = {{"inner", BinaryType::Class, PrimitiveType::None, "Inner", 9}};
    const Refusal cases[] = {
        {"duplicate library",
         [](NrbfWriter& w) {
             w.Library(kLibrary, "A");
             w.Library(kLibrary, "B");
         },
         "duplicate library id 2"},
        {"class from an unknown library",
         [&](NrbfWriter& w) {
             w.ClassWithMembersAndTypes(1, "Box", one, 9);
             w.Int32(0);
         },
         "class names unknown library 9"},
        {"member type from an unknown library",
         [&](NrbfWriter& w) {
             w.Library(kLibrary, "A");
             w.ClassWithMembersAndTypes(1, "Outer", inner, kLibrary);
             w.ObjectNull();
         },
         "member type names unknown library 9"},
        {"empty null run",
         [](NrbfWriter& w) {
             // The array has two open slots, so a null record is allowed at this point; only its
             // count of 0 is wrong.
             w.ArraySingleString(1, 2);
             w.NullRun(0);
         },
         "empty null run"},
        {"object id 0", [](NrbfWriter& w) { w.ObjectString(0, "x"); }, "object id 0"},
        {"negative array length",
         [](NrbfWriter& w) {
             // Written byte by byte, because ArraySinglePrimitive takes its length from the vector
             // it is given and so cannot state -1. The fields are record type, object id, length
             // and element type.
             w.Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
             w.Int32(1);
             w.Int32(-1);
             w.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
         },
         "negative array length"},
        {"negative member count",
         [](NrbfWriter& w) {
             // The same approach for a class: record type, object id, name, then the member count.
             // The reader has to stop at the count, as no member names follow.
             w.Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
             w.Int32(1);
             w.LengthPrefixed("Box");
             w.Int32(-1);
         },
         "negative member count"},
        {"array of variable-size primitives",
         [](NrbfWriter& w) {
             // Id and length are valid here, which leaves the element type as the cause. The 5 in
             // the expected message is the numeric value of Decimal.
             w.Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
             w.Int32(1);
             w.Int32(1);
             w.Byte(static_cast<std::uint8_t>(PrimitiveType::Decimal));
         },
         "unsupported primitive type 5"},
    };
    for (const Refusal& c : cases) {
        // The header and end record are the same for all cases, so whatever is refused comes from
        // the body.
        const Bytes bytes = Written([&](NrbfWriter& w) {
            w.Header(1);
            c.body(w);
            w.MessageEnd();
        });
        NrbfGraph g;
        NrbfError error;
        EXPECT_FALSE(NrbfReader::Parse(bytes, g, error)) << c.name;
        EXPECT_NE(error.message.find(c.errorHas), std::string::npos)
            << c.name << ": got \"" << error.message << "\"";
        EXPECT_LE(error.offset, bytes.size()) << c.name;
    }
}

TEST(Nrbf, AStreamPastTheInputLimitIsRefusedUnread) {
    // One byte over the limit. The zeros do not matter: the message must speak of size and the
    // offset must be 0, which shows that the length is checked before any record is read.
    const Bytes huge(kMaxInputBytes + 1, 0);
    NrbfGraph g;
    NrbfError error;
    EXPECT_FALSE(NrbfReader::Parse(huge, g, error));
    EXPECT_NE(error.message.find("larger than"), std::string::npos) << error.message;
    EXPECT_EQ(error.offset, 0u);
}

}  // namespace
