// Copies a component's designer fields into a fresh component of the same type through the field
// visitor: one visit records the values in order, a second plays them back. References come out as
// (field, recorded target) pairs for the caller to remap once the whole copy exists.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Component.hpp"

namespace platform {

// The values of one or more components, in the order their Fields() visit them, packed in one run of
// bytes: each value's kind (so that playing into another type is caught) followed by its bytes; texts
// are kept apart. A cleared tape keeps its storage, so one reused for many components allocates only
// while it grows.
class FieldTape {
public:
    enum class Kind : std::uint8_t { Bool, Int, Float, Text, Vec2, Vec3, Vec4, Ref, ListLength, WholeList };
    // A list taken whole: where it is and how to copy it.
    struct WholeList {
        const void* list;
        const ListCopyOps* ops;
    };

    FieldTape() = default;
    FieldTape(const FieldTape&) = delete;
    FieldTape& operator=(const FieldTape&) = delete;
    ~FieldTape() { DropHeld(); }
    // A place on the tape: where a component's values begin or end.
    struct Mark {
        std::size_t byte = 0, text = 0;
    };
    // A reference is recorded as a word its recorder chooses: the target's address when live objects are
    // copied, a code into its own tables when a prototype is kept.
    using RefWord = std::uint64_t;

    void Clear() {
        used_ = 0;
        textsUsed_ = 0;
        DropHeld();
    }
    Mark End() const { return {used_, textsUsed_}; }

    template <class T>
    void Put(Kind kind, const T& value) {
        std::byte* at = Grow(1 + sizeof(T));
        at[0] = static_cast<std::byte>(kind);
        std::memcpy(at + 1, &value, sizeof(T));
    }
    void PutText(const std::string& text) {
        Grow(1)[0] = static_cast<std::byte>(Kind::Text);
        if (textsUsed_ < texts_.size())
            texts_[textsUsed_] = text;  // keeps the old string's storage
        else
            texts_.push_back(text);
        ++textsUsed_;
    }
    // A list by its address, for a tape played while the list is still there (a copy of live objects).
    void PutListAt(const void* list, const ListCopyOps& ops) { Put(Kind::WholeList, WholeList{list, &ops}); }
    // A copy of the list, held by the tape, for a tape kept longer than what it recorded (a prototype).
    void PutListCopy(const void* list, const ListCopyOps& ops) {
        held_.reserve(held_.size() + 1);
        void* copy = ops.clone(list);
        held_.push_back({copy, &ops});
        PutListAt(copy, ops);
    }
    // A recorded reference's word, by the place of its bytes (see TapedRefSite).
    void SetRefWord(std::size_t byte, RefWord word) { std::memcpy(bytes_.data() + byte, &word, sizeof word); }
    RefWord RefWordAt(std::size_t byte) const {
        RefWord word;
        std::memcpy(&word, bytes_.data() + byte, sizeof word);
        return word;
    }

    const std::byte* bytes() const { return bytes_.data(); }
    const std::string& TextAt(std::size_t i) const { return texts_[i]; }

private:
    std::byte* Grow(std::size_t n) {
        if (used_ + n > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used_ + n + 256));
        std::byte* at = bytes_.data() + used_;
        used_ += n;
        return at;
    }

    void DropHeld() {
        for (const WholeList& h : held_) h.ops->destroy(const_cast<void*>(h.list));
        held_.clear();
    }

    std::vector<std::byte> bytes_;  // the first used_ hold values; the rest is room to grow
    std::size_t used_ = 0;
    std::vector<std::string> texts_;  // past textsUsed_ they are spare, kept for their storage
    std::size_t textsUsed_ = 0;
    std::vector<WholeList> held_;  // the list copies this tape owns
};

// A reference the recorder met: where its word lies on the tape and which handle it came from.
struct TapedRefSite {
    std::size_t byte;
    const void* handle;
};

// A reference the playback wrote nothing into: `field` must end up naming what `word` stands for.
struct TapedRef {
    RefField field;
    FieldTape::RefWord word;
};

inline FieldTape::RefWord RefWordOf(const Object* target) {
    return reinterpret_cast<std::uintptr_t>(target);
}
inline Object* ObjectOf(FieldTape::RefWord word) {
    return reinterpret_cast<Object*>(static_cast<std::uintptr_t>(word));
}

class FieldTapeRecorder final : public FieldVisitor {
public:
    // How lists taken whole are recorded: by address, when the tape is played while what it recorded
    // is still there, or as copies the tape holds.
    enum class Lists { ByAddress, Copied };
    // With `sites`, every reference's place on the tape is listed there too.
    explicit FieldTapeRecorder(FieldTape& tape, Lists lists = Lists::ByAddress,
                               std::vector<TapedRefSite>* sites = nullptr)
        : tape_(tape), lists_(lists), sites_(sites) {}

    void Field(std::string_view, bool& v) override { tape_.Put(FieldTape::Kind::Bool, v); }
    void Field(std::string_view, int& v) override { tape_.Put(FieldTape::Kind::Int, v); }
    void Field(std::string_view, float& v) override { tape_.Put(FieldTape::Kind::Float, v); }
    void Field(std::string_view, std::string& v) override { tape_.PutText(v); }
    void Field(std::string_view, glm::vec2& v) override { tape_.Put(FieldTape::Kind::Vec2, v); }
    void Field(std::string_view, glm::vec3& v) override { tape_.Put(FieldTape::Kind::Vec3, v); }
    void Field(std::string_view, glm::vec4& v) override { tape_.Put(FieldTape::Kind::Vec4, v); }
    void Field(std::string_view, RefField ref) override {
        if (sites_) sites_->push_back({tape_.End().byte + 1, ref.address()});
        tape_.Put(FieldTape::Kind::Ref, RefWordOf(ref.RawObject()));
    }
    void Enum(std::string_view, int& v, std::span<const std::string_view>) override {
        tape_.Put(FieldTape::Kind::Int, v);
    }
    void List(std::string_view, std::size_t size, const std::function<void(std::size_t)>&,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        tape_.Put(FieldTape::Kind::ListLength, size);
        for (std::size_t i = 0; i < size; ++i) element(*this, i);
    }
    void ListOfValues(std::string_view, void* list, const ListCopyOps& ops, std::size_t,
                      const std::function<void(std::size_t)>&,
                      const std::function<void(FieldVisitor&, std::size_t)>&) override {
        if (lists_ == Lists::Copied)
            tape_.PutListCopy(list, ops);
        else
            tape_.PutListAt(list, ops);
    }
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

private:
    FieldTape& tape_;
    Lists lists_;
    std::vector<TapedRefSite>* sites_;
};

// Plays a stretch of a tape into a component of the type that recorded it. References are not assigned
// here but listed in `refs`, since their targets' copies may not exist yet.
class FieldTapePlayer final : public FieldVisitor {
public:
    FieldTapePlayer(const FieldTape& tape, std::vector<TapedRef>& refs) : tape_(tape), refs_(refs) {}

    // Plays [from, to) into `c`; false when `c` visited other fields than the tape holds there (a type
    // mismatch, or fields that depend on more than their own values).
    bool Play(Component& c, const FieldTape::Mark& from, const FieldTape::Mark& to) {
        at_ = from;
        end_ = to.byte;
        ok_ = true;
        c.Fields(*this);
        return ok_ && at_.byte == end_;
    }

    void Field(std::string_view, bool& v) override { Take(FieldTape::Kind::Bool, v); }
    void Field(std::string_view, int& v) override { Take(FieldTape::Kind::Int, v); }
    void Field(std::string_view, float& v) override { Take(FieldTape::Kind::Float, v); }
    void Field(std::string_view, std::string& v) override {
        if (Next(FieldTape::Kind::Text, 0)) v = tape_.TextAt(at_.text++);
    }
    void Field(std::string_view, glm::vec2& v) override { Take(FieldTape::Kind::Vec2, v); }
    void Field(std::string_view, glm::vec3& v) override { Take(FieldTape::Kind::Vec3, v); }
    void Field(std::string_view, glm::vec4& v) override { Take(FieldTape::Kind::Vec4, v); }
    void Field(std::string_view, RefField ref) override {
        FieldTape::RefWord word = 0;
        if (Take(FieldTape::Kind::Ref, word)) refs_.push_back({ref, word});
    }
    void Enum(std::string_view, int& v, std::span<const std::string_view>) override {
        Take(FieldTape::Kind::Int, v);
    }
    void List(std::string_view, std::size_t, const std::function<void(std::size_t)>& resize,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        std::size_t n = 0;
        if (!Take(FieldTape::Kind::ListLength, n)) return;
        resize(n);
        for (std::size_t i = 0; i < n && ok_; ++i) element(*this, i);
    }
    void ListOfValues(std::string_view, void* list, const ListCopyOps& ops, std::size_t,
                      const std::function<void(std::size_t)>&,
                      const std::function<void(FieldVisitor&, std::size_t)>&) override {
        FieldTape::WholeList recorded{};
        if (Take(FieldTape::Kind::WholeList, recorded) && recorded.ops == &ops) {
            ops.assign(list, recorded.list);
            return;
        }
        ok_ = false;
    }
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

private:
    // Steps over the next value's kind; false (and the playback failed) when another kind is there.
    bool Next(FieldTape::Kind kind, std::size_t size) {
        if (!ok_ || at_.byte + 1 + size > end_ || tape_.bytes()[at_.byte] != static_cast<std::byte>(kind))
            return ok_ = false;
        ++at_.byte;
        return true;
    }
    template <class T>
    bool Take(FieldTape::Kind kind, T& out) {
        if (!Next(kind, sizeof(T))) return false;
        std::memcpy(&out, tape_.bytes() + at_.byte, sizeof(T));
        at_.byte += sizeof(T);
        return true;
    }

    const FieldTape& tape_;
    std::vector<TapedRef>& refs_;
    FieldTape::Mark at_;
    std::size_t end_ = 0;
    bool ok_ = true;
};

}  // namespace platform
