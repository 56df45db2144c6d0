// The save record's codec: round trips, streams shaped as .NET leaves them, and refusal of damaged and
// foreign streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/data/UserDataCodec.hpp"
#include "game/data/UserDataDirectReader.hpp"
#include "platform/codec/NrbfWriter.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"

namespace {

using namespace savetest;
using game::DecodeStatus;
using game::UserDataCodec;
using Bytes = std::vector<std::uint8_t>;

// Pairs a test name with a builder. The builder is a plain function pointer, so each test makes
// its own record and may change it without touching another test's. The name goes into the test's
// full name and into failure messages.
struct NamedRecord {
    const char* name;
    UserData (*make)();
};

// The names end up in gtest parameter names, so each must be unique and hold only letters, digits
// and underscores. A new entry here is picked up by both round-trip tests and by the direct
// reader's layout test.
const NamedRecord kRecords[] = {{"fresh", FreshRecord},
                                {"played", PlayedRecord},
                                {"emptyLists", EmptyListsRecord},
                                {"longStrings", LongStringsRecord},
                                {"nonAscii", NonAsciiRecord}};

class RecordRoundTrip : public testing::TestWithParam<NamedRecord> {};

// Encodes with our own writer and decodes at once. A stream that is refused ends the test on the
// status check, with the decoder's message, before the empty or half-filled record can be
// compared.
TEST_P(RecordRoundTrip, DecodesToTheSameRecord) {
    const UserData original = GetParam().make();
    const auto decoded = UserDataCodec::Decode(UserDataCodec::Encode(original));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.data, original);
}

// .NET writes what it finds in a grown list; all of these are the same record to us.
TEST_P(RecordRoundTrip, ReadsDotNetShapedStreams) {
    const UserData original = GetParam().make();
    // The spare counts are picked for the ways the format can write nulls: a single null record, a
    // run whose count is one byte, and a run with a four-byte count. 1 and 5 fit the short forms;
    // 300 is above 255 and needs the long one. The stale integers fill unused slots of number
    // lists and must not show up in the record.
    StreamShape oneNull{.spare = 1, .staleInt = 77};
    StreamShape shortRun{.spare = 5, .staleInt = -3, .shareStrings = false};
    StreamShape longRun{.spare = 300, .staleInt = 9};
    // Object ids are only labels in this format. Spacing them 7 apart and giving a longer library
    // name checks that the decoder follows references instead of counting on consecutive ids or on
    // a fixed library text.
    StreamShape sparseIds{
        .idStep = 7, .library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"};
    for (const StreamShape& shape : {oneNull, shortRun, longRun, sparseIds}) {
        const auto decoded = UserDataCodec::Decode(BuildStream(original, shape));
        ASSERT_TRUE(decoded.ok()) << "spare " << shape.spare << ": " << decoded.error;
        EXPECT_EQ(decoded.data, original) << "spare " << shape.spare;
    }
}

// Names each instance after its record, so a failure reads as a record and not as an index.
INSTANTIATE_TEST_SUITE_P(Records, RecordRoundTrip, testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts how often the text's bytes occur, overlaps included, and knows nothing of record borders.
// A text that is the start of another is counted there too: among Goal_0 to Goal_99, "Goal_6"
// would give 11, itself and Goal_60 to Goal_69. Texts passed in must therefore not be part of any
// other text in the stream.
std::size_t Count(const Bytes& hay, std::string_view text) {
    const Bytes needle(text.begin(), text.end());
    std::size_t n = 0;
    // The search starts again one byte after each hit, not after its end. A hit is never at the
    // end iterator, so the step cannot run past the buffer.
    for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end();
         ++it)
        ++n;
    return n;
}

// A text named by both lists is written once and referenced after: in a played record, past the few
// dozen texts the writer keeps in place, and for broken texts that repair to the same one. One buffer
// is written over from case to case and must hold what a fresh one would.
TEST(UserDataCodec, WritesATextMetTwiceOnceAndReferencesIt) {
    // A hundred goals, then the same hundred as rewards in reverse order. The first reward repeats
    // the goal written last, so looking up a text has to work for any earlier entry and not just
    // for one at the same position.
    UserData many = FreshRecord();
    for (int i = 0; i < 100; ++i) many.goalAchieved.push_back("Goal_" + std::to_string(i));
    many.rewardClaimed.assign(many.goalAchieved.rbegin(), many.goalAchieved.rend());
    UserData broken = FreshRecord();
    // Both texts are broken and appear in both lists in opposite order. Each 0xFF byte becomes the
    // three-byte replacement character, so the long text grows from 300 to 900 bytes. Sharing has
    // to be decided on the repaired text, since that is what the stream holds.
    broken.goalAchieved = {std::string(300, '\xFF'), "bad\xFF"};
    broken.rewardClaimed = {"bad\xFF", std::string(300, '\xFF')};
    std::string repairedLong;
    for (int i = 0; i < 300; ++i) repairedLong += "\xEF\xBF\xBD";
    UserData brokenRead = broken;
    brokenRead.goalAchieved = {repairedLong, "bad\xEF\xBF\xBD"};
    brokenRead.rewardClaimed = {"bad\xEF\xBF\xBD", repairedLong};
    // For each case: what is encoded, what must come back, how many texts the encoder reports as
    // repaired, and which texts must stand in the bytes exactly once. The broken case expects 4,
    // not 2: a text is counted at each place in the lists, even where only a reference is written.
    const struct {
        const char* name;
        UserData record, read;
        int repaired;
        std::vector<std::string> once;
    } cases[] = {
        {"played", PlayedRecord(), PlayedRecord(), 0, {"Score_1000", "Level_25"}},
        {"many", many, many, 0, {"Goal_0", "Goal_47", "Goal_60", "Goal_99"}},
        {"broken", broken, brokenRead, 4, {"bad\xEF\xBF\xBD", repairedLong}},
        {"played again", PlayedRecord(), PlayedRecord(), 0, {"Score_1000"}},
    };
    // Declared outside the loop on purpose. The short played record comes round again after the
    // larger ones, so bytes or remembered texts left over from them would make it differ from a
    // fresh encoding.
    Bytes bytes;
    for (const auto& c : cases) {
        // The form that takes a buffer returns the number of repaired texts; the form below
        // returns new bytes. Comparing the two shows whether anything from the buffer's earlier
        // use survived.
        EXPECT_EQ(UserDataCodec::Encode(c.record, bytes), c.repaired) << c.name;
        EXPECT_EQ(bytes, UserDataCodec::Encode(c.record)) << c.name;
        for (const std::string& text : c.once) EXPECT_EQ(Count(bytes, text), 1u) << c.name << ": " << text;
        const auto decoded = UserDataCodec::Decode(bytes);
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error;
        EXPECT_EQ(decoded.data, c.read) << c.name;
    }
}

TEST(UserDataCodec, RepairsBrokenUtf8SoTheFileStaysReadable) {
    UserData d = FreshRecord();
    // One sound text, one with a stray byte, and an overlong form of the zero character. Neither
    // byte of the last is valid alone, so it turns into two replacement characters, yet the count
    // is 2 in all because texts are counted, not replaced bytes.
    d.goalAchieved = {"ok", "bad\xFF", "\xC0\x80"};
    Bytes bytes;
    EXPECT_EQ(UserDataCodec::Encode(d, bytes), 2);
    const auto decoded = UserDataCodec::Decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.data.goalAchieved,
              (std::vector<std::string>{"ok", "bad\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}));
}

// What the .NET reader lets pass is read the same way, said in the note, and written back as a plain
// record of ours.
TEST(UserDataCodec, ReadsWhatTheDotNetReaderLetsPass) {
    // Each entry says how its stream departs from the plain one and edits a played record into
    // what should be read from it. The result is then encoded and decoded again: an empty note the
    // second time shows that the oddity was not carried into our own output.
    for (const LaxStream& c : LaxStreams()) {
        UserData want = PlayedRecord();
        c.expect(want);
        const auto r = UserDataCodec::Decode(BuildStream(PlayedRecord(), c.shape));
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
        EXPECT_EQ(r.data, want) << c.name;
        EXPECT_NE(r.note.find(c.noteHas), std::string::npos) << c.name << ": note \"" << r.note << "\"";
        const auto again = UserDataCodec::Decode(UserDataCodec::Encode(r.data));
        ASSERT_TRUE(again.ok()) << c.name;
        EXPECT_EQ(again.data, want) << c.name;
        EXPECT_EQ(again.note, "") << c.name;
    }
}

// Tries each length from 0 up to one byte short of the whole, where just the message end is
// lacking. All must come out as damaged and not as foreign, since a file cut by a failed write is
// still ours. The assertion stops at the first wrong length, so one mistake does not print a line
// for each cut.
TEST(UserDataCodec, EveryCutShortStreamIsRefused) {
    const Bytes whole = UserDataCodec::Encode(PlayedRecord());
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const auto r = UserDataCodec::Decode(std::span(whole.data(), cut));
        ASSERT_EQ(r.status, DecodeStatus::Damaged) << "cut at " << cut;
    }
}

// ---- refusals ----

Bytes Played() {
    // Encodes anew on each call, so a caller can change the bytes it gets without affecting other
    // cases.
    return UserDataCodec::Encode(PlayedRecord());
}

// ---- the direct reader against the general one ----

// Decode takes a direct path for the usual layout; whatever it takes, the answer is the general
// reader's: the same status, the same message, the same record.
void ExpectSameAnswer(const Bytes& bytes, const std::string& what) {
    // Runs both readers over the same bytes. The status check is fatal but leaves just this
    // function, so a caller that loops has to ask gtest whether to go on.
    const auto fast = UserDataCodec::Decode(bytes);
    const auto general = UserDataCodec::DecodeByGraph(bytes);
    ASSERT_EQ(fast.status, general.status) << what << ": " << general.error;
    EXPECT_EQ(fast.error, general.error) << what;
    EXPECT_EQ(fast.note, general.note) << what;
    // For a refused stream the status, message and note are the whole answer; the record is
    // compared only when the stream was accepted.
    if (general.ok()) {
        EXPECT_EQ(fast.data, general.data) << what;
    }
}

// Our files and the layouts .NET leaves in a running game go the direct way.
TEST(UserDataDirectReader, TakesOurLayoutAndTheOnesDotNetWrites) {
    // Calls the direct reader itself and not just Decode. Through Decode alone, a direct reader
    // that turned everything down would go unnoticed, because the general reader would still give
    // the right record.
    for (const NamedRecord& rec : kRecords) {
        const UserData d = rec.make();
        const StreamShape shapes[] = {
            {.shareStrings = false},
            {.spare = 1, .staleInt = 77},
            {.spare = 300, .staleInt = 9},
            {.idStep = 7,
             .library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"}};
        // Stream 0 in the failure messages is our own encoding; 1 to 4 are the shapes above in
        // their order.
        std::vector<Bytes> streams = {UserDataCodec::Encode(d)};
        for (const StreamShape& shape : shapes) streams.push_back(BuildStream(d, shape));
        for (std::size_t i = 0; i < streams.size(); ++i) {
            UserData out;
            EXPECT_TRUE(game::ReadRecordDirect(streams[i], out)) << rec.name << " stream " << i;
            EXPECT_EQ(out, d) << rec.name << " stream " << i;
            ExpectSameAnswer(streams[i], std::string(rec.name) + " stream " + std::to_string(i));
        }
    }
    // The direct reader returns no note, only whether it took the stream. It has to turn these
    // down, or a stream that deserves a note would be read without one.
    for (const LaxStream& c : LaxStreams()) {
        UserData out;
        EXPECT_FALSE(game::ReadRecordDirect(BuildStream(PlayedRecord(), c.shape), out))
            << c.name << " is the general reader's, which notes it";
    }
}

// Every one-bit change of a real file, ours and a grown one: the two readers give one answer.
TEST(UserDataDirectReader, AgreesWithTheGeneralReaderOnEveryFlippedBit) {
    // The second stream has spare slots, so the flips also hit null runs and unused numbers, which
    // our own encoding does not exercise. Many flips leave a readable stream with another number
    // or letter in it; then both readers must accept it and agree on the changed record.
    for (const Bytes& whole : {Played(), BuildStream(PlayedRecord(), {.spare = 3, .staleInt = 4})}) {
        for (std::size_t at = 0; at < whole.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                Bytes b = whole;
                b[at] ^= static_cast<std::uint8_t>(1u << bit);
                ExpectSameAnswer(b, "byte " + std::to_string(at) + " bit " + std::to_string(bit));
                // A fatal failure inside the helper does not end this function. Without this check
                // a single disagreement on status could be followed by thousands more.
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// Takes ints so that characters and hex values can stand side by side in one pattern; each is cut
// to a byte.
Bytes Raw(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Replaces the first occurrence of `from` (which must be there) with `to`.
Bytes Patched(Bytes bytes, const Bytes& from, const Bytes& to) {
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // A pattern that is gone, for instance after a change of the record or the encoder, is
    // reported here. Otherwise the case would quietly test an undamaged file.
    if (it == bytes.end()) {
        ADD_FAILURE() << "pattern to patch not found";
        return bytes;
    }
    // The position is kept as an offset because the erase below makes the iterator invalid. The
    // two patterns may differ in length: the stream holds no total size or offsets that would have
    // to be adjusted after the shift.
    const auto at = it - bytes.begin();
    bytes.erase(it, it + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
    return bytes;
}

// Keeps the first n bytes. n has to be below the stream's size, since resize would pad a larger
// one with zeros instead of cutting.
Bytes Cut(std::size_t n) {
    Bytes b = Played();
    b.resize(n);
    return b;
}

// The primitive code of member `index` (0-based) in the root's member type information.
Bytes WithRootPrimitiveCode(int index, std::uint8_t code) {
    Bytes b = Played();
    const std::string_view last = "lastOpenTime";
    auto it = std::search(b.begin(), b.end(), last.begin(), last.end());
    // The last member name is followed by one type byte for each of the 18 members, then by the
    // extra type information. For index 0 that is 12 + 18 = 30 bytes after the start of the name.
    // The index finds the right byte only while the members before it are primitives too, as those
    // take one byte each here.
    b[static_cast<std::size_t>(it - b.begin()) + last.size() + 18 + static_cast<std::size_t>(index)] = code;
    return b;
}

// Header, library, then `body`, then message end.
Bytes Stream(const std::function<void(platform::nrbf::NrbfWriter&)>& body) {
    // The header names object 1 as the root and the library takes id 2. A body that wants a root
    // therefore has to write an object with id 1, and its classes have to name library 2.
    Bytes out;
    platform::nrbf::NrbfWriter w(out);
    w.Header(1);
    w.Library(2, "rangeline");
    body(w);
    w.MessageEnd();
    return out;
}

Bytes DeeplyNested(int depth) {
    using namespace platform::nrbf;
    // Builds a chain in which each node's only member holds the next node. The class is described
    // once; the later nodes borrow that description from object 1, and the closing null ends the
    // innermost. A depth of 10 gives ids 1 and 11 to 19, which stay clear of the library's 2.
    return Stream([depth](NrbfWriter& w) {
        const MemberSpec next[1] = {{"next", BinaryType::Object}};
        w.ClassWithMembersAndTypes(1, "Node", next, 2);
        for (int i = 1; i < depth; ++i) w.ClassWithId(i + 10, 1);
        w.ObjectNull();
    });
}

Bytes ManyObjects(int count) {
    // A well-formed root followed by `count` empty strings at top level, with ids from 3 because 1
    // and 2 are taken. An empty string costs only six bytes, a type byte, four of id and one of
    // length, so a modest file can ask for a very large number of objects.
    return Stream([count](platform::nrbf::NrbfWriter& w) {
        const platform::nrbf::MemberSpec none[1] = {
            {"v", platform::nrbf::BinaryType::Primitive, platform::nrbf::PrimitiveType::Int32}};
        w.ClassWithMembersAndTypes(1, "Box", none, 2);
        w.Int32(0);
        for (int i = 0; i < count; ++i) w.ObjectString(i + 3, "");
    });
}

Bytes WithExtraTopLevelObject(platform::nrbf::RecordType type) {
    // Takes the message end off a good file, adds one more object and closes the stream again. The
    // played record itself stays whole, so a refusal can only come from the added object. Ids 900
    // and 901 must stay above those the record uses, and library 2 is the one it already declares.
    Bytes b = Played();
    b.pop_back();  // message end
    platform::nrbf::NrbfWriter w(b);
    if (type == platform::nrbf::RecordType::ArraySingleObject) {
        // The array has one slot, so exactly one value has to follow it.
        w.ArraySingleObject(900, 1);
        w.ObjectNull();
    } else {
        const platform::nrbf::MemberSpec m[1] = {{"payload", platform::nrbf::BinaryType::String}};
        w.ClassWithMembersAndTypes(900, "Evil", m, 2);
        w.ObjectString(901, "rm -rf");
    }
    w.MessageEnd();
    return b;
}

// One stream to refuse: how to make it, the status it must get and a piece of the message. The
// piece matters because many kinds of damage share a status, and a case could otherwise be refused
// for a reason it was not written for.
struct Refusal {
    const char* name;
    std::function<Bytes()> make;
    DecodeStatus status;
    const char* errorHas;
};

std::vector<Refusal> Refusals() {
    using platform::DateTime;
    // The lambdas below take this record by copy. They are returned in the vector and called after
    // this function has ended, when a reference to it would dangle.
    const auto played = PlayedRecord();
    // The header is 17 bytes, so the cut at 9 falls before the version numbers and the one at 17
    // right before the library record. The library text starts at byte 23 and is 64 bytes long,
    // which puts 40 inside it.
    return {
        {"empty", [] { return Bytes{}; }, DecodeStatus::Damaged, "ends early"},
        {"cutInHeader", [] { return Cut(9); }, DecodeStatus::Damaged, "ends early"},
        {"cutAfterHeader", [] { return Cut(17); }, DecodeStatus::Damaged, "ends early"},
        {"cutInLibraryName", [] { return Cut(40); }, DecodeStatus::Damaged, "past end"},
        {"cutInMemberNames", [] { return Cut(150); }, DecodeStatus::Damaged, "past end"},
        {"cutInRootValues", [] { return Cut(0x3c0); }, DecodeStatus::Damaged, "ends early"},
        {"cutInArray", [] { return Cut(Played().size() - 30); }, DecodeStatus::Damaged, "array past end"},
        {"cutBeforeMessageEnd", [] { return Cut(Played().size() - 1); }, DecodeStatus::Damaged, "ends early"},
        {"noHeader",
         [] {
             auto b = Played();
             // Byte 0 is the type of the first record and must be 0, the stream header; 12 is the
             // type of a library record.
             b[0] = 12;
             return b;
         },
         DecodeStatus::Damaged, "no stream header"},
        {"otherVersion",
         [] {
             auto b = Played();
             // The major version starts at byte 9, after the type byte and two four-byte ids.
             b[9] = 2;
             return b;
         },
         DecodeStatus::Damaged, "version"},
        {"goalCountPastTheEnd", [=] { return BuildStream(played, {.claimedGoals = 0x7ffffff0}); },
         DecodeStatus::Damaged, "unexpected record type 11"},
        {"wrongRootClass", [=] { return BuildStream(played, {.rootClass = "Inventory"}); },
         DecodeStatus::Foreign, "not a UserData"},
        {"systemRootClass", [=] { return BuildStream(played, {.rootClass = "System.Object"}); },
         DecodeStatus::Foreign, "not a UserData"},
        {"extraMember", [=] { return BuildStream(played, {.extraMember = true}); }, DecodeStatus::Foreign,
         "19 members"},
        {"missingMember", [=] { return BuildStream(played, {.dropMember = 7}); }, DecodeStatus::Foreign,
         "17 members"},
        {"missingList", [=] { return BuildStream(played, {.dropMember = 13}); }, DecodeStatus::Foreign,
         "17 members"},
        {"wrongMemberType", [=] { return BuildStream(played, {.int64Member = 1}); }, DecodeStatus::Foreign,
         "member 2 is 'money' of another type"},
        {"renamedMember",
         [] {
             // The leading 5 is the name's length byte; it keeps the pattern from matching inside
             // a longer text. The new name is just as long, so the stream stays well formed and is
             // refused for its contents, as foreign.
             return Patched(Played(), Raw({5, 'm', 'o', 'n', 'e', 'y'}), Raw({5, 'h', 'o', 'n', 'e', 'y'}));
         },
         DecodeStatus::Foreign, "member 2 is 'honey', not 'money'"},
        {"badRecordType",
         [] {
             // Record type 4 with object id 3 is where the first list is described in full. The
             // value 0x14 is 20, which is no known record type here.
             return Patched(Played(), Raw({0x04, 3, 0, 0, 0}), Raw({0x14, 3, 0, 0, 0}));
         },
         DecodeStatus::Damaged, "unexpected record type 20"},
        {"recordTypeWithoutTypes",
         [] {
             // Type 2 does exist in the format: a system class without member types. The reader
             // refuses it because it could not tell how wide the values are that follow.
             return Patched(Played(), Raw({0x04, 3, 0, 0, 0}), Raw({0x02, 3, 0, 0, 0}));
         },
         DecodeStatus::Damaged, "unexpected record type 2"},
        {"badPrimitiveCode", [] { return WithRootPrimitiveCode(0, 4); }, DecodeStatus::Damaged,
         "unsupported primitive type 4"},
        {"stringAsPrimitive", [] { return WithRootPrimitiveCode(0, 18); }, DecodeStatus::Damaged,
         "unsupported primitive type 18"},
        {"badBinaryType",
         [] {
             // The zero after the last member name is the first member's type byte. The length and
             // the name in front are needed to find it, as a lone zero is everywhere in the
             // stream.
             return Patched(Played(),
                            Raw({0x0c, 0x6c, 'a', 's', 't', 'O', 'p', 'e', 'n', 'T', 'i', 'm', 'e', 0}),
                            Raw({0x0c, 0x6c, 'a', 's', 't', 'O', 'p', 'e', 'n', 'T', 'i', 'm', 'e', 9}));
         },
         DecodeStatus::Damaged, "unknown member binary type 9"},
        {"danglingReference",
         [] {
             return Patched(Played(), Raw({9, 3, 0, 0, 0}), Raw({9, 99, 0, 0, 0}));
         },
         DecodeStatus::Damaged, "missing object 99"},
        {"duplicateId",
         [] {
             // A type 1 record holds its own id and then the id of the object whose class
             // description it borrows. Here object 4 takes id 3, which already belongs to the list
             // it borrows from.
             return Patched(Played(), Raw({1, 4, 0, 0, 0, 3, 0, 0, 0}), Raw({1, 3, 0, 0, 0, 3, 0, 0, 0}));
         },
         DecodeStatus::Damaged, "duplicate object id 3"},
        {"unknownMetadataId",
         [] {
             return Patched(Played(), Raw({1, 4, 0, 0, 0, 3, 0, 0, 0}), Raw({1, 4, 0, 0, 0, 77, 0, 0, 0}));
         },
         DecodeStatus::Damaged, "unknown metadata id 77"},
        {"sizePastArray",
         [] {
             // The list refers to items array 8 and then gives its count. Raising the count from 5
             // to 6 leaves the array as it was, so the last item would be read past its end. A
             // count below the array's length is normal, as grown lists have spare slots.
             return Patched(Played(), Raw({9, 8, 0, 0, 0, 5, 0, 0, 0}), Raw({9, 8, 0, 0, 0, 6, 0, 0, 0}));
         },
         DecodeStatus::Damaged, "counts 6 items in an array of 5"},
        {"negativeSize",
         [] {
             return Patched(Played(), Raw({9, 8, 0, 0, 0, 5, 0, 0, 0}),
                            Raw({9, 8, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}));
         },
         DecodeStatus::Damaged, "counts -1 items"},
        {"hugeLengthPrefix",
         [] {
             // Lengths are written seven bits to a byte, low bits first. Four 0xff bytes give 28
             // set bits and 0x07 adds three more: 2^31 - 1, the largest length allowed and far
             // past the end of the stream.
             return Patched(Played(), Raw({0x0c, 2, 0, 0, 0, 0x40}),
                            Raw({0x0c, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07}));
         },
         DecodeStatus::Damaged, "string length past end"},
        {"sixByteLengthPrefix",
         [] {
             // The fifth byte still says that another follows, while a 32-bit length never needs
             // more than five. The prefix is refused for its form, before any length is compared
             // with the stream.
             return Patched(Played(), Raw({0x0c, 2, 0, 0, 0, 0x40}),
                            Raw({0x0c, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 1}));
         },
         DecodeStatus::Damaged, "prefix too large"},
        {"hugeArrayLength",
         [] {
             return Patched(Played(), Raw({0x0f, 8, 0, 0, 0, 5, 0, 0, 0}),
                            Raw({0x0f, 8, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}));
         },
         DecodeStatus::Damaged, "array past end"},
        // 4 * length is 20 modulo 2^32, the five items there: a 32-bit size_t would take them and let
        // the list's 256 items read past the array.
        {"arrayLengthThatWrapsAt32Bits",
         [] {
             const Bytes b = Patched(Played(), Raw({0x0f, 8, 0, 0, 0, 5, 0, 0, 0}),
                                     Raw({0x0f, 8, 0, 0, 0, 5, 0, 0, 0x40}));
             // The list's count has to be raised as well. At 256 it is still below the claimed
             // array length, so the check of count against array would not catch the case; the
             // array's own bounds check has to.
             return Patched(b, Raw({9, 8, 0, 0, 0, 5, 0, 0, 0}), Raw({9, 8, 0, 0, 0, 0, 1, 0, 0}));
         },
         DecodeStatus::Damaged, "array past end"},
        {"hugeMemberCount",
         [] {
             // The class name in front anchors the pattern: 0x12 is the count of 18 members. The
             // new count is refused before names are read or room is made for them.
             return Patched(Played(), Raw({'U', 's', 'e', 'r', 'D', 'a', 't', 'a', 0x12, 0, 0, 0}),
                            Raw({'U', 's', 'e', 'r', 'D', 'a', 't', 'a', 0xf0, 0xff, 0xff, 0x7f}));
         },
         DecodeStatus::Damaged, "member count past end"},
        {"hugeStringArrayOfNulls",
         [] {
             // A few bytes claim more than two billion slots and fill them with one run. The
             // expected message is about the root, so the run itself is accepted; a reader that
             // stored something for each null would use up gigabytes first.
             return Stream([](platform::nrbf::NrbfWriter& w) {
                 w.ArraySingleString(1, INT32_MAX);
                 w.NullRun(INT32_MAX);
             });
         },
         DecodeStatus::Damaged, "root is not a class"},
        {"nullRunPastArrayEnd",
         [] {
             return Stream([](platform::nrbf::NrbfWriter& w) {
                 w.ArraySingleString(1, 3);
                 w.NullRun(4);
             });
         },
         DecodeStatus::Damaged, "null run past array end"},
        {"deepNesting", [] { return DeeplyNested(200); }, DecodeStatus::Damaged, "nested too deeply"},
        {"shallowNestingIsOnlyForeign", [] { return DeeplyNested(10); }, DecodeStatus::Foreign,
         "not a UserData"},
        {"tooManyObjects", [] { return ManyObjects(1 << 17); }, DecodeStatus::Damaged, "too many objects"},
        {"foreignObjectInStream",
         [] { return WithExtraTopLevelObject(platform::nrbf::RecordType::ClassWithMembersAndTypes); },
         DecodeStatus::Foreign, "class Evil"},
        {"objectArrayInStream",
         [] { return WithExtraTopLevelObject(platform::nrbf::RecordType::ArraySingleObject); },
         DecodeStatus::Foreign, "object array"},
        {"listPointsAtString",
         [] {
             // Puts a string in the place of the reference to the first list. The stream can still
             // be read from end to end, so this is foreign content and not damage.
             return Patched(Played(), Raw({9, 3, 0, 0, 0}), Raw({6, 50, 0, 0, 0, 1, 'x'}));
         },
         DecodeStatus::Foreign, "unlockedGunIDs is not a list"},
        {"intListWithStringItems",
         [] {
             return Patched(Played(), Raw({9, 8, 0, 0, 0}), Raw({9, 10, 0, 0, 0}));
         },
         DecodeStatus::Foreign, "unlockedGunIDs has no items array"},
        {"notUtf8String",
         [] {
             // 0xc3 opens a two-byte character and needs a continuation byte after it, which 'o'
             // is not. The text keeps its length of 10, so the bad encoding is all that can be
             // refused.
             return Patched(Played(), Raw({10, 'S', 'c', 'o', 'r', 'e'}),
                            Raw({10, 'S', 0xc3, 'o', 'r', 'e'}));
         },
         DecodeStatus::Damaged, "not valid UTF-8"},
        {"flagNotZeroOrOne",
         [=] {
             auto b = BuildStream(played, {});
             // rated is the fourth flag: right after keys (2) and music, sfx, vibrate.
             return Patched(b, Raw({2, 0, 0, 0, 1, 0, 1, 1}), Raw({2, 0, 0, 0, 1, 0, 1, 7}));
         },
         DecodeStatus::Damaged, "rated holds 7"},
        {"timePastLastTick",
         [=] {
             auto d = played;
             const auto raw = d.lastOpenTime.ToRaw();
             Bytes from, to;
             for (int i = 0; i < 8; ++i) from.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
             // The top two bits hold the kind of time and are kept; the 62 bits of ticks are all
             // set. That is about 4.6e18, past the last valid tick at about 3.2e18, so the value
             // itself is out of range.
             const std::uint64_t bad = (raw & 0xC000000000000000ull) | 0x3FFFFFFFFFFFFFFFull;
             for (int i = 0; i < 8; ++i) to.push_back(static_cast<std::uint8_t>(bad >> (8 * i)));
             return Patched(UserDataCodec::Encode(d), from, to);
         },
         DecodeStatus::Damaged, "lastOpenTime"},
        {"rootIsAString",
         [] {
             auto b = Played();
             // Byte 1 is the low byte of the root id. Object 13 exists but is no class, unlike in
             // the next case, where the id names nothing at all.
             b[1] = 13;
             return b;
         },
         DecodeStatus::Damaged, "root is not a class"},
        {"rootMissing",
         [] {
             auto b = Played();
             b[1] = 66;
             return b;
         },
         DecodeStatus::Damaged, "root object 66 missing"},
        {"referenceAtTopLevel",
         [] { return Stream([](platform::nrbf::NrbfWriter& w) { w.MemberReference(1); }); },
         DecodeStatus::Damaged, "unexpected record type 9"},
        {"nullRunAsMember",
         [] {
             // The two bytes are a run of two nulls. Runs have a meaning only among array items;
             // as a member's value this one would stand for two members at once.
             return Patched(Played(), Raw({9, 3, 0, 0, 0}), Raw({13, 2}));
         },
         DecodeStatus::Damaged, "null run outside an array"},
    };
}

// Each case also goes through both readers, so a refusal keeps the same status and message
// whichever of them handled the stream.
TEST(UserDataCodec, RefusesDamagedAndForeignStreams) {
    for (const Refusal& c : Refusals()) {
        const Bytes bytes = c.make();
        const auto r = UserDataCodec::Decode(bytes);
        ExpectSameAnswer(bytes, c.name);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.name << ": got \"" << r.error << "\"";
    }
}

}  // namespace
