// The save record's MS-NRBF layout, both ways. Written by hand: no packaged C++ library reads or
// writes this format.
#include "game/data/UserDataCodec.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <forward_list>
#include <unordered_map>
#include <utility>

#include "game/data/UserDataDirectReader.hpp"
#include "game/data/UserDataLayout.hpp"
#include "platform/codec/NrbfPut.hpp"
#include "platform/codec/NrbfReader.hpp"
#include "platform/codec/Utf8.hpp"

namespace game {

using namespace platform::nrbf;
using namespace layout;
using platform::DateTime;

namespace {

enum class ListKind : std::uint8_t { None, Ints, Strings };

// ---- writing ----

// A hash of a text and whether it is all ASCII, both from one read of it eight bytes at a time: the
// writer's dedup compares hashes before texts, and ASCII needs no further UTF-8 check.
std::uint64_t TextKey(std::string_view s, bool& ascii) {
    auto mix = [](std::uint64_t x) {
        x *= 0x9E3779B97F4A7C15ULL;
        return x ^ (x >> 29);
    };
    std::uint64_t h = s.size(), high = 0, word = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::memcpy(&word, s.data() + i, 8);
        high |= word;
        h = mix(h ^ word);
    }
    word = 0;
    if (s.size() >= 8) {
        // The last few as the last eight, overlapping the ones read.
        if (i < s.size()) std::memcpy(&word, s.data() + s.size() - 8, 8);
    } else {
        for (std::size_t k = 0; k < s.size(); ++k)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[k])) << (8 * k);
    }
    high |= word;
    ascii = (high & 0x8080808080808080ULL) == 0;
    return mix(h ^ word);
}

// Sizes the whole stream first and makes room for it once, then writes every record through a
// pointer: growing the buffer record by record was most of the writing time.
class Encoder {
public:
    Encoder(const UserData& d, std::vector<std::uint8_t>& out) : d_(d), out_(out), fixed_(Fixed()) {}

    int Run() {
        // Only the bytes past the buffer's old size are cleared, so a buffer used again costs nothing.
        out_.resize(Room());
        p_ = put::Bytes(out_.data(), fixed_.prefix);
        WriteRootValues();
        WriteList(kFirstListId + 0, d_.unlockedGunIDs.size(), false);
        WriteList(kFirstListId + 1, d_.unlockedTargetIDs.size(), false);
        WriteList(kFirstListId + 2, d_.goalAchieved.size(), true);
        WriteList(kFirstListId + 3, d_.rewardClaimed.size(), true);
        WriteList(kFirstListId + 4, d_.targetDestroyByGunIDs.size(), false);
        WriteArrays();
        p_ = put::Record(p_, RecordType::MessageEnd);
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
        return repaired_;
    }

private:
    static constexpr std::size_t kListValuesSize = put::kMemberReferenceSize + 4 + 4;

    // Exact but for the strings, each counted as if written out in full with every byte repaired into
    // the three of U+FFFD.
    std::size_t Room() const {
        std::size_t n = fixed_.prefix.size() + kRootValuesSize + fixed_.intList.size() +
                        fixed_.stringList.size() + 3 * put::kClassWithIdSize + 5 * kListValuesSize;
        for (const auto* ints : {&d_.unlockedGunIDs, &d_.unlockedTargetIDs, &d_.targetDestroyByGunIDs})
            n += put::ArraySinglePrimitiveSize(ints->size());
        for (const auto* strings : {&d_.goalAchieved, &d_.rewardClaimed}) {
            n += put::kArraySingleStringSize;
            for (const std::string& s : *strings) n += 5 + put::kMaxPrefix + 3 * s.size();
        }
        return n + 1;  // the message end
    }

    void WriteRootValues() {
        std::uint8_t* p = p_;
        p = put::Int32(p, d_.level);
        p = put::Int32(p, d_.money);
        p = put::Int32(p, d_.gunID);
        p = put::Int32(p, d_.targetID);
        p = put::Int32(p, d_.highScore);
        p = put::MemberReference(p, kFirstListId + 0);
        p = put::MemberReference(p, kFirstListId + 1);
        p = put::Int32(p, d_.keys);
        p = put::Byte(p, d_.music ? 1 : 0);
        p = put::Byte(p, d_.sfx ? 1 : 0);
        p = put::Byte(p, d_.vibrate ? 1 : 0);
        p = put::Byte(p, d_.rated ? 1 : 0);
        p = put::MemberReference(p, kFirstListId + 2);
        p = put::MemberReference(p, kFirstListId + 3);
        p = put::MemberReference(p, kFirstListId + 4);
        p = put::Int32(p, d_.gemHit);
        p = put::Int32(p, d_.dayPlayed);
        p_ = put::UInt64(p, d_.lastOpenTime.ToRaw());
    }

    // The first list of each element type carries the class layout, later ones point back at it.
    // Arrays get their ids here and are written after all lists, as the .NET serializer queues them;
    // empty lists share one empty array as they do in .NET.
    void WriteList(std::int32_t id, std::size_t size, bool strings) {
        std::int32_t& layoutId = strings ? stringLayoutId_ : intLayoutId_;
        if (layoutId == 0) {
            // The first list of each kind always has the same id, so its class record is stored bytes.
            layoutId = id;
            p_ = put::Bytes(p_, strings ? fixed_.stringList : fixed_.intList);
        } else {
            p_ = put::ClassWithId(p_, id, layoutId);
        }
        std::int32_t& emptyId = strings ? emptyStringsId_ : emptyIntsId_;
        std::int32_t arrayId = 0;
        if (size == 0 && emptyId != 0) {
            arrayId = emptyId;
        } else {
            arrayId = nextId_++;
            if (size == 0) emptyId = arrayId;
            arrays_[arrayCount_++] = {arrayId, id - kFirstListId};
        }
        p_ = put::Int32(put::Int32(put::MemberReference(p_, arrayId), static_cast<std::int32_t>(size)), 0);
    }

    void WriteArrays() {
        for (int i = 0; i < arrayCount_; ++i) {
            const auto [id, list] = arrays_[i];
            switch (list) {
                case 0:
                    p_ = put::ArraySinglePrimitive(p_, id, d_.unlockedGunIDs);
                    break;
                case 1:
                    p_ = put::ArraySinglePrimitive(p_, id, d_.unlockedTargetIDs);
                    break;
                case 2:
                    WriteStrings(id, d_.goalAchieved);
                    break;
                case 3:
                    WriteStrings(id, d_.rewardClaimed);
                    break;
                default:
                    p_ = put::ArraySinglePrimitive(p_, id, d_.targetDestroyByGunIDs);
                    break;
            }
        }
    }

    // A string already written is referenced, as .NET does for a string object met twice (a goal both
    // reached and claimed).
    void WriteStrings(std::int32_t id, const std::vector<std::string>& items) {
        p_ = put::ArraySingleString(p_, id, static_cast<std::int32_t>(items.size()));
        for (const std::string& raw : items) {
            std::string repairedText;
            std::string_view s = raw;
            bool ascii = false;
            std::uint64_t key = TextKey(s, ascii);
            if (!ascii && !platform::IsValidUtf8(s)) {
                repairedText = platform::ToValidUtf8(raw);
                s = repairedText;
                key = TextKey(s, ascii);
                ++repaired_;
            }
            if (const std::int32_t seen = FindWritten(s, key); seen != 0) {
                p_ = put::MemberReference(p_, seen);
                continue;
            }
            const std::int32_t sid = nextId_++;
            p_ = put::ObjectString(p_, sid, s);
            Remember(s, key, sid, repairedText);
        }
    }

    std::int32_t FindWritten(std::string_view s, std::uint64_t key) const {
        if (!byText_.empty()) {
            auto it = byText_.find(s);
            return it == byText_.end() ? 0 : it->second;
        }
        for (std::size_t i = 0; i < writtenCount_; ++i) {
            if (written_[i].key == key && written_[i].text() == s) return written_[i].id;
        }
        return 0;
    }

    // A few dozen strings are searched in place, in a table that costs no allocation; past that a
    // hash map takes over.
    void Remember(std::string_view s, std::uint64_t key, std::int32_t sid, std::string& repairedText) {
        if (!repairedText.empty()) {
            keep_.push_front(std::move(repairedText));
            s = keep_.front();
        }
        if (!byText_.empty()) {
            byText_.emplace(s, sid);
        } else if (writtenCount_ < written_.size()) {
            written_[writtenCount_++] = {key, s.data(), s.size(), sid};
        } else {
            for (std::size_t i = 0; i < writtenCount_; ++i)
                byText_.emplace(written_[i].text(), written_[i].id);
            byText_.emplace(s, sid);
        }
    }

    const UserData& d_;
    std::vector<std::uint8_t>& out_;
    const FixedRecords& fixed_;
    std::uint8_t* p_ = nullptr;
    std::int32_t nextId_ = kFirstListId + 5;
    std::int32_t intLayoutId_ = 0, stringLayoutId_ = 0;
    std::int32_t emptyIntsId_ = 0, emptyStringsId_ = 0;
    std::array<std::pair<std::int32_t, int>, 5> arrays_{};
    int arrayCount_ = 0;
    int repaired_ = 0;
    struct Written {  // trivial, so the table is not cleared on every encode
        std::uint64_t key;
        const char* data;
        std::size_t size;
        std::int32_t id;
        std::string_view text() const { return {data, size}; }
    };
    std::array<Written, 48> written_;
    std::size_t writtenCount_ = 0;
    std::unordered_map<std::string_view, std::int32_t> byText_;
    std::forward_list<std::string> keep_;  // repaired texts that written_ points into; nodes stay in place
};

// ---- reading ----

// "System.Collections.Generic.List`1[[System.Int32, <any assembly>]]": the element type matters, the
// assembly qualifier differs between .NET runtimes.
bool IsListTypeName(std::string_view name, ListKind kind) {
    const std::string_view prefix = kind == ListKind::Ints
                                        ? "System.Collections.Generic.List`1[[System.Int32,"
                                        : "System.Collections.Generic.List`1[[System.String,";
    if (name.size() < prefix.size() + 2 || name.substr(0, prefix.size()) != prefix) return false;
    if (name.substr(name.size() - 2) != "]]") return false;
    return name.find('[', prefix.size()) == std::string_view::npos;
}

bool SameMember(const NrbfMember& m, const MemberSpec& want) {
    if (m.name != want.name) return false;
    if (want.type == BinaryType::SystemClass) {
        // Lists may also be named as a class of another library by other runtimes.
        const ListKind kind =
            want.typeName == UserDataCodec::kIntListType ? ListKind::Ints : ListKind::Strings;
        return (m.type == BinaryType::SystemClass || m.type == BinaryType::Class) &&
               IsListTypeName(m.typeName, kind);
    }
    return m.type == want.type && m.primitive == want.primitive;
}

template <std::size_t N>
bool SameMembers(const NrbfClass& c, const std::array<MemberSpec, N>& specs) {
    if (c.members.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!SameMember(c.members[i], specs[i])) return false;
    }
    return true;
}

ListKind ListKindOf(const NrbfClass& c) {
    if (IsListTypeName(c.name, ListKind::Ints) && SameMembers(c, kIntListMembers)) return ListKind::Ints;
    if (IsListTypeName(c.name, ListKind::Strings) && SameMembers(c, kStringListMembers))
        return ListKind::Strings;
    return ListKind::None;
}

class Decoder {
public:
    explicit Decoder(const NrbfGraph& g) : g_(g) {}

    DecodeResult Run() {
        const NrbfObject& root = *g_.Find(g_.rootId);
        if (!CheckRootLayout(g_.ClassOf(root)) || !CheckEveryObject(root)) return std::move(result_);
        ReadRoot(root);
        if (g_.trailingBytes != 0) Note(std::to_string(g_.trailingBytes) + " byte(s) after the message end");
        if (result_.error.empty()) result_.status = DecodeStatus::Ok;
        return std::move(result_);
    }

private:
    bool Refuse(DecodeStatus status, std::string why) {
        if (result_.error.empty()) {
            result_.status = status;
            result_.error = std::move(why);
        }
        return false;
    }

    void Note(const std::string& what) {
        if (!result_.note.empty()) result_.note += "; ";
        result_.note += what;
    }

    bool CheckRootLayout(const NrbfClass& c) {
        if (c.system || c.name != UserDataCodec::kClassName)
            return Refuse(DecodeStatus::Foreign, "root is a " + std::string(c.name) + ", not a UserData");
        if (c.members.size() != kRootMembers.size())
            return Refuse(DecodeStatus::Foreign,
                          "UserData has " + std::to_string(c.members.size()) + " members, not 18");
        for (std::size_t i = 0; i < kRootMembers.size(); ++i) {
            if (SameMember(c.members[i], kRootMembers[i])) continue;
            const std::string at =
                "UserData member " + std::to_string(i + 1) + " is '" + std::string(c.members[i].name);
            if (c.members[i].name != kRootMembers[i].name)
                return Refuse(DecodeStatus::Foreign,
                              at + "', not '" + std::string(kRootMembers[i].name) + "'");
            return Refuse(DecodeStatus::Foreign, at + "' of another type");
        }
        return true;
    }

    // Nothing but the root, its kinds of lists, their arrays and strings may stand in the stream.
    bool CheckEveryObject(const NrbfObject& root) {
        listKinds_.resize(g_.classes.size());
        for (std::size_t i = 0; i < g_.classes.size(); ++i) listKinds_[i] = ListKindOf(g_.classes[i]);
        for (const NrbfObject& o : g_.objects) {
            switch (o.kind) {
                case ObjectKind::Class:
                    if (&o != &root && listKinds_[o.classIndex] == ListKind::None)
                        return Refuse(DecodeStatus::Foreign,
                                      "stream holds an object of class " + std::string(g_.ClassOf(o).name));
                    break;
                case ObjectKind::PrimitiveArray:
                    if (o.elementType != PrimitiveType::Int32)
                        return Refuse(DecodeStatus::Foreign,
                                      "stream holds an array of primitive type " +
                                          std::to_string(static_cast<int>(o.elementType)));
                    break;
                case ObjectKind::ObjectArray:
                    return Refuse(DecodeStatus::Foreign, "stream holds an object array");
                default:
                    break;
            }
        }
        return true;
    }

    void ReadRoot(const NrbfObject& root) {
        const std::vector<NrbfValue>& v = root.values;
        UserData& d = result_.data;
        d.level = Int(v[0]);
        d.money = Int(v[1]);
        d.gunID = Int(v[2]);
        d.targetID = Int(v[3]);
        d.highScore = Int(v[4]);
        ReadInts(v[5], "unlockedGunIDs", d.unlockedGunIDs);
        ReadInts(v[6], "unlockedTargetIDs", d.unlockedTargetIDs);
        d.keys = Int(v[7]);
        d.music = Flag(v[8], "music");
        d.sfx = Flag(v[9], "sfx");
        d.vibrate = Flag(v[10], "vibrate");
        d.rated = Flag(v[11], "rated");
        ReadStrings(v[12], "goalAchieved", d.goalAchieved);
        ReadStrings(v[13], "rewardClaimed", d.rewardClaimed);
        ReadInts(v[14], "targetDestroyByGunIDs", d.targetDestroyByGunIDs);
        d.gemHit = Int(v[15]);
        d.dayPlayed = Int(v[16]);
        if (!DateTime::FromRaw(v[17].bits, d.lastOpenTime))
            Refuse(DecodeStatus::Damaged, "lastOpenTime is past the last representable tick");
    }

    static std::int32_t Int(const NrbfValue& v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits));
    }

    bool Flag(const NrbfValue& v, const char* name) {
        if (v.bits > 1)
            Refuse(DecodeStatus::Damaged,
                   std::string(name) + " holds " + std::to_string(v.bits) + ", not 0 or 1");
        return v.bits == 1;
    }

    // The list object behind a member and its items array, with the count checked against the array.
    // A null list, or a list with no array and nothing in it, reads as empty: nullptr with size 0.
    const NrbfObject* Items(const NrbfValue& member, const char* name, ListKind kind, std::int32_t& size) {
        size = 0;
        if (member.kind == ValueKind::Null) {
            Note(std::string(name) + " is null, read as empty");
            return nullptr;
        }
        const NrbfObject* list = member.kind == ValueKind::Reference ? g_.Find(member.reference) : nullptr;
        if (list == nullptr || list->kind != ObjectKind::Class || listKinds_[list->classIndex] != kind) {
            Refuse(DecodeStatus::Foreign, std::string(name) + " is not a list of the right kind");
            return nullptr;
        }
        const NrbfValue& itemsRef = list->values[0];
        if (itemsRef.kind == ValueKind::Null && Int(list->values[1]) == 0) return nullptr;
        const NrbfObject* items =
            itemsRef.kind == ValueKind::Reference ? g_.Find(itemsRef.reference) : nullptr;
        const ObjectKind want = kind == ListKind::Ints ? ObjectKind::PrimitiveArray : ObjectKind::StringArray;
        if (items == nullptr || items->kind != want) {
            Refuse(DecodeStatus::Foreign, std::string(name) + " has no items array of the right kind");
            return nullptr;
        }
        size = Int(list->values[1]);
        if (size < 0 || size > items->length) {
            Refuse(DecodeStatus::Damaged, std::string(name) + " counts " + std::to_string(size) +
                                              " items in an array of " + std::to_string(items->length));
            return nullptr;
        }
        return items;
    }

    void ReadInts(const NrbfValue& member, const char* name, std::vector<std::int32_t>& out) {
        std::int32_t size = 0;
        const NrbfObject* items = Items(member, name, ListKind::Ints, size);
        out.clear();
        if (items == nullptr) return;
        out.resize(static_cast<std::size_t>(size));
        for (std::int32_t i = 0; i < size; ++i) out[static_cast<std::size_t>(i)] = items->Int32At(i);
    }

    // Only the first `size` slots belong to the list, and each holds a string or a null; a null names
    // no goal, so it is dropped. Spare slots may hold anything the stream allows.
    void ReadStrings(const NrbfValue& member, const char* name, std::vector<std::string>& out) {
        std::int32_t size = 0;
        const NrbfObject* items = Items(member, name, ListKind::Strings, size);
        out.clear();
        if (items == nullptr) return;
        out.reserve(static_cast<std::size_t>(size));
        std::int32_t taken = 0, dropped = 0;
        for (const NrbfValue& slot : items->values) {
            if (taken == size) break;
            if (slot.kind == ValueKind::NullRun) {
                const auto n = static_cast<std::int32_t>(
                    std::min<std::uint32_t>(slot.nullCount, static_cast<std::uint32_t>(size - taken)));
                taken += n;
                dropped += n;
                continue;
            }
            const NrbfObject* s = slot.kind == ValueKind::Reference ? g_.Find(slot.reference) : nullptr;
            if (s == nullptr || s->kind != ObjectKind::String) {
                Refuse(DecodeStatus::Foreign,
                       std::string(name) + " item " + std::to_string(taken) + " is not a string");
                return;
            }
            out.emplace_back(s->bytes);
            ++taken;
        }
        if (dropped != 0) Note(std::string(name) + ": " + std::to_string(dropped) + " null item(s) dropped");
    }

    const NrbfGraph& g_;
    std::vector<ListKind> listKinds_;
    DecodeResult result_;
};

// What a decode reads into. The direct reader fills every list, so the new player's lists are not
// built only to be thrown away (their allocations were a sixth of the reading time).
UserData WithoutLists() {
    return {.unlockedGunIDs = {},
            .unlockedTargetIDs = {},
            .goalAchieved = {},
            .rewardClaimed = {},
            .targetDestroyByGunIDs = {},
            .lastOpenTime = {}};
}

}  // namespace

int UserDataCodec::Encode(const UserData& data, std::vector<std::uint8_t>& out) {
    return Encoder(data, out).Run();
}

std::vector<std::uint8_t> UserDataCodec::Encode(const UserData& data) {
    std::vector<std::uint8_t> out;
    Encode(data, out);
    return out;
}

DecodeResult UserDataCodec::Decode(std::span<const std::uint8_t> bytes) {
    // One result, so it is built in place.
    DecodeResult result{.data = WithoutLists(), .error = {}, .note = {}};
    if (ReadRecordDirect(bytes, result.data))
        result.status = DecodeStatus::Ok;
    else
        result = DecodeByGraph(bytes);
    return result;
}

DecodeResult UserDataCodec::DecodeByGraph(std::span<const std::uint8_t> bytes) {
    NrbfGraph graph;
    NrbfError error;
    if (!NrbfReader::Parse(bytes, graph, error)) {
        DecodeResult r;
        r.status = DecodeStatus::Damaged;
        r.error = "byte " + std::to_string(error.offset) + ": " + error.message;
        return r;
    }
    return Decoder(graph).Run();
}

}  // namespace game
