// One pass over the stream with a cursor that never reads past the end: the fixed records are matched
// as stored bytes, the values land in the record as they are met, and a few fixed-size tables stand in
// for the object graph. Every check the general reader makes is made here too, or the stream goes back
// to it.
#include "game/data/UserDataDirectReader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "game/data/UserDataLayout.hpp"
#include "platform/codec/NrbfFormat.hpp"
#include "platform/codec/Utf8.hpp"
#include "platform/core/CheckedSize.hpp"

namespace game {

namespace {

using platform::nrbf::RecordType;

constexpr std::uint8_t Type(RecordType t) {
    return static_cast<std::uint8_t>(t);
}

std::uint32_t Load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Values whose total size was checked once, read in order.
struct Fields {
    const std::uint8_t* p;

    std::uint8_t Byte() { return *p++; }
    std::int32_t Int() {
        const auto v = static_cast<std::int32_t>(Load32(p));
        p += 4;
        return v;
    }
    std::uint64_t UInt64() {
        const std::uint64_t lo = Load32(p), hi = Load32(p + 4);
        p += 8;
        return lo | hi << 32;
    }
};

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

    bool Byte(std::uint8_t& out) {
        if (p_ == end_) return false;
        out = *p_++;
        return true;
    }
    bool Int(std::int32_t& out) {
        if (left() < 4) return false;
        out = static_cast<std::int32_t>(Load32(p_));
        p_ += 4;
        return true;
    }
    bool Expect(std::span<const std::uint8_t> want) {
        if (left() < want.size() || std::memcmp(p_, want.data(), want.size()) != 0) return false;
        p_ += want.size();
        return true;
    }
    bool ExpectByte(std::uint8_t want) {
        std::uint8_t b = 0;
        return Byte(b) && b == want;
    }
    bool ExpectInt(std::int32_t want) {
        std::int32_t v = 0;
        return Int(v) && v == want;
    }
    // Same rule as the general reader: 7-bit groups, at most five bytes, within what is left.
    bool LengthPrefixed(std::string_view& out) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            if (shift == 28 && (b & 0xF8) != 0) return false;
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > left()) return false;
        out = std::string_view(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return true;
    }
    const std::uint8_t* Take(std::size_t n) {
        if (n > left()) return nullptr;
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Object ids met so far, and the strings among them. Ids below 256 (all of them in the files we see)
// are one bit each, in a table small enough to clear in a few stores; the few others and the strings are
// short arrays of trivial entries, so nothing is cleared but the bits. A stream with more than fits goes to
// the general reader.
class Ids {
public:
    // False on a second object with the same id, on id 0 and when a table is full.
    bool Add(std::int32_t id) {
        if (id == 0) return false;
        if (id > 0 && id < kBits) {
            std::uint64_t& word = bits_[static_cast<std::size_t>(id) / 64];
            const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(id) % 64);
            if (word & bit) return false;
            word |= bit;
            return true;
        }
        for (std::size_t i = 0; i < otherCount_; ++i) {
            if (others_[i] == id) return false;
        }
        if (otherCount_ == others_.size()) return false;
        others_[otherCount_++] = id;
        return true;
    }
    bool AddString(std::int32_t id, std::string_view text) {
        if (stringCount_ == strings_.size() || !Add(id)) return false;
        strings_[stringCount_++] = {id, text.data(), static_cast<std::uint32_t>(text.size())};
        return true;
    }
    bool FindString(std::int32_t id, std::string_view& out) const {
        for (std::size_t i = 0; i < stringCount_; ++i) {
            if (strings_[i].id == id) {
                out = std::string_view(strings_[i].text, strings_[i].size);
                return true;
            }
        }
        return false;
    }

private:
    static constexpr std::int32_t kBits = 256;
    struct String {
        std::int32_t id;
        const char* text;
        std::uint32_t size;
    };
    std::array<std::uint64_t, kBits / 64> bits_{};
    std::array<std::int32_t, 32> others_;
    std::array<String, 96> strings_;
    std::size_t otherCount_ = 0;
    std::size_t stringCount_ = 0;
};

// One of the record's five lists, from the root's reference to its items. Packed, so the five clear
// in a few stores.
struct ListSlot {
    std::int32_t listId = 0;
    std::int32_t arrayId = 0;
    std::int32_t size = 0;
    bool strings = false;
    bool listSeen = false;
    bool filled = false;
};

class DirectReader {
public:
    DirectReader(std::span<const std::uint8_t> bytes, UserData& out)
        : c_(bytes), d_(out), fixed_(layout::Fixed()) {}

    bool Run() {
        if (!ReadHeadAndRoot()) return false;
        for (;;) {
            std::uint8_t type = 0;
            if (!c_.Byte(type)) return false;
            if (type == Type(RecordType::MessageEnd)) break;
            bool ok = false;
            switch (static_cast<RecordType>(type)) {
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithId:
                    ok = ReadList(type);
                    break;
                case RecordType::ArraySinglePrimitive:
                    ok = ReadIntArray();
                    break;
                case RecordType::ArraySingleString:
                    ok = ReadStringArray();
                    break;
                default:
                    break;
            }
            if (!ok) return false;
        }
        // Bytes after the end are read by the general reader, which notes them.
        if (c_.left() != 0) return false;
        return std::all_of(lists_.begin(), lists_.end(), [](const ListSlot& l) { return l.filled; });
    }

private:
    bool ReadHeadAndRoot() {
        std::int32_t rootId = 0, headerId = 0, libraryId = 0;
        std::string_view library;
        if (!c_.ExpectByte(Type(RecordType::SerializedStreamHeader)) || !c_.Int(rootId) ||
            !c_.Int(headerId) || !c_.ExpectInt(platform::nrbf::kMajorVersion) ||
            !c_.ExpectInt(platform::nrbf::kMinorVersion))
            return false;
        if (!c_.ExpectByte(Type(RecordType::BinaryLibrary)) || !c_.Int(libraryId) ||
            !c_.LengthPrefixed(library))
            return false;
        if (!c_.ExpectByte(Type(RecordType::ClassWithMembersAndTypes)) || !c_.ExpectInt(rootId) ||
            !c_.Expect(fixed_.rootTail) || !c_.ExpectInt(libraryId) || !ids_.Add(rootId))
            return false;

        // The values have one size whatever they hold: checked once, then read in member order.
        const std::uint8_t* values = c_.Take(layout::kRootValuesSize);
        if (values == nullptr) return false;
        Fields v{values};
        d_.level = v.Int();
        d_.money = v.Int();
        d_.gunID = v.Int();
        d_.targetID = v.Int();
        d_.highScore = v.Int();
        bool refs = ListRef(v, 0, false);
        refs &= ListRef(v, 1, false);
        d_.keys = v.Int();
        const std::uint8_t flags[4] = {v.Byte(), v.Byte(), v.Byte(), v.Byte()};
        refs &= ListRef(v, 2, true);
        refs &= ListRef(v, 3, true);
        refs &= ListRef(v, 4, false);
        d_.gemHit = v.Int();
        d_.dayPlayed = v.Int();
        const std::uint64_t time = v.UInt64();
        if (!refs || (flags[0] | flags[1] | flags[2] | flags[3]) > 1) return false;
        d_.music = flags[0] == 1;
        d_.sfx = flags[1] == 1;
        d_.vibrate = flags[2] == 1;
        d_.rated = flags[3] == 1;
        return platform::DateTime::FromRaw(time, d_.lastOpenTime);
    }

    // A list member: a reference to the list object.
    bool ListRef(Fields& v, int slot, bool strings) {
        ListSlot& l = lists_[static_cast<std::size_t>(slot)];
        l.strings = strings;
        const bool reference = v.Byte() == Type(RecordType::MemberReference);
        l.listId = v.Int();
        return reference;
    }

    // A list object: its class record (stored bytes for the first of each kind) and its three values.
    bool ReadList(std::uint8_t type) {
        std::int32_t id = 0;
        bool strings = false;
        if (!c_.Int(id)) return false;
        if (type == Type(RecordType::SystemClassWithMembersAndTypes)) {
            if (c_.Expect(fixed_.intListTail)) {
                if (intLayoutId_ != 0) return false;
                intLayoutId_ = id;
            } else if (c_.Expect(fixed_.stringListTail)) {
                if (stringLayoutId_ != 0) return false;
                stringLayoutId_ = id;
                strings = true;
            } else {
                return false;
            }
        } else {
            std::int32_t metadataId = 0;
            if (!c_.Int(metadataId)) return false;
            if (metadataId != 0 && metadataId == intLayoutId_)
                strings = false;
            else if (metadataId != 0 && metadataId == stringLayoutId_)
                strings = true;
            else
                return false;
        }
        std::int32_t arrayId = 0, size = 0, version = 0;
        if (!c_.ExpectByte(Type(RecordType::MemberReference)) || !c_.Int(arrayId) || !c_.Int(size) ||
            !c_.Int(version) || !ids_.Add(id))
            return false;
        bool used = false;
        for (ListSlot& l : lists_) {
            if (l.listId != id) continue;
            if (l.strings != strings || l.listSeen) return false;
            l.listSeen = true;
            l.arrayId = arrayId;
            l.size = size;
            used = true;
        }
        return used;
    }

    // The lists whose items this array holds: of the right kind, counting no more than it has.
    template <class Each>
    bool ForListsOf(std::int32_t arrayId, bool strings, std::int32_t length, Each each) {
        bool used = false;
        for (std::size_t i = 0; i < lists_.size(); ++i) {
            ListSlot& l = lists_[i];
            if (!l.listSeen || l.arrayId != arrayId) continue;
            if (l.strings != strings || l.filled || l.size < 0 || l.size > length) return false;
            each(i, l);
            l.filled = true;
            used = true;
        }
        return used;
    }

    std::vector<std::int32_t>& IntsOf(std::size_t slot) {
        return slot == 0 ? d_.unlockedGunIDs : slot == 1 ? d_.unlockedTargetIDs : d_.targetDestroyByGunIDs;
    }
    std::vector<std::string>& StringsOf(std::size_t slot) {
        return slot == 2 ? d_.goalAchieved : d_.rewardClaimed;
    }

    bool ReadIntArray() {
        std::int32_t id = 0, length = 0;
        if (!c_.Int(id) || !c_.Int(length) || length < 0 ||
            !c_.ExpectByte(static_cast<std::uint8_t>(platform::nrbf::PrimitiveType::Int32)) || !ids_.Add(id))
            return false;
        const auto bytes = platform::CheckedProduct(length, 4);
        const std::uint8_t* items = bytes ? c_.Take(*bytes) : nullptr;
        if (items == nullptr) return false;
        return ForListsOf(id, false, length, [&](std::size_t slot, const ListSlot& l) {
            std::vector<std::int32_t>& out = IntsOf(slot);
            out.resize(static_cast<std::size_t>(l.size));
            if constexpr (std::endian::native == std::endian::little) {
                if (!out.empty()) std::memcpy(out.data(), items, 4 * out.size());
            } else {
                for (std::size_t i = 0; i < out.size(); ++i) {
                    const std::uint8_t* p = items + 4 * i;
                    out[i] = static_cast<std::int32_t>(
                        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
                }
            }
        });
    }

    // A string record or a reference to one met before.
    bool ReadText(std::uint8_t type, std::string_view& text) {
        std::int32_t id = 0;
        if (type == Type(RecordType::BinaryObjectString))
            return c_.Int(id) && c_.LengthPrefixed(text) && platform::IsValidUtf8(text) &&
                   ids_.AddString(id, text);
        return type == Type(RecordType::MemberReference) && c_.Int(id) && ids_.FindString(id, text);
    }

    // Slots in the lists' counts must be strings (a null there is the general reader's to note); spare
    // slots may be anything a string array holds.
    bool ReadStringArray() {
        std::int32_t id = 0, length = 0;
        if (!c_.Int(id) || !c_.Int(length) || length < 0 || !ids_.Add(id)) return false;
        std::array<std::int32_t, 2> sizes{-1, -1};  // goalAchieved, rewardClaimed
        if (!ForListsOf(id, true, length, [&](std::size_t slot, const ListSlot& l) {
                StringsOf(slot).clear();
                sizes[slot - 2] = l.size;
            }))
            return false;
        const std::int32_t used = std::max(sizes[0], sizes[1]);
        // Each slot in a list's count is a string or a reference, five bytes at least: a count the rest
        // of the stream cannot hold is not reserved for (the general reader says what is wrong).
        if (static_cast<std::size_t>(used) > c_.left() / 5) return false;
        for (std::size_t k = 0; k < sizes.size(); ++k)
            if (sizes[k] > 0) StringsOf(k + 2).reserve(static_cast<std::size_t>(sizes[k]));
        std::int32_t slot = 0;
        for (; slot < used; ++slot) {
            std::uint8_t type = 0;
            std::string_view text;
            if (!c_.Byte(type) || !ReadText(type, text)) return false;
            if (slot < sizes[0]) d_.goalAchieved.emplace_back(text);
            if (slot < sizes[1]) d_.rewardClaimed.emplace_back(text);
        }
        while (slot < length) {
            std::uint8_t type = 0;
            if (!c_.Byte(type)) return false;
            std::int32_t nulls = 0;
            switch (static_cast<RecordType>(type)) {
                case RecordType::ObjectNull:
                    nulls = 1;
                    break;
                case RecordType::ObjectNullMultiple256: {
                    std::uint8_t n = 0;
                    if (!c_.Byte(n) || n < 1) return false;
                    nulls = n;
                    break;
                }
                case RecordType::ObjectNullMultiple:
                    if (!c_.Int(nulls) || nulls < 1) return false;
                    break;
                default: {
                    std::string_view text;
                    if (!ReadText(type, text)) return false;
                    nulls = 1;  // a spare string counts one slot and goes in no list
                }
            }
            if (nulls > length - slot) return false;
            slot += nulls;
        }
        return true;
    }

    Cursor c_;
    UserData& d_;
    const layout::FixedRecords& fixed_;
    Ids ids_;
    std::array<ListSlot, 5> lists_{};
    std::int32_t intLayoutId_ = 0, stringLayoutId_ = 0;
};

}  // namespace

bool ReadRecordDirect(std::span<const std::uint8_t> bytes, UserData& out) {
    if (bytes.size() > platform::nrbf::kMaxInputBytes) return false;
    return DirectReader(bytes, out).Run();
}

}  // namespace game
