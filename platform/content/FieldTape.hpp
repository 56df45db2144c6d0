// Copies a component's designer fields into a fresh component of the same type through the field
// visitor: one visit records the values in order, a second plays them back. References come out as
// (field, original target) pairs for the caller to remap once the whole copy exists.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/FieldVisitor.hpp"

namespace platform {

class Object;

// The values of one component, in the order its Fields() visits them.
struct FieldTape {
    using Value = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, Object*,
                               std::size_t /* list length */>;
    std::vector<Value> values;
};

// A reference the playback wrote a placeholder for: `field` must end up naming `target` (or its copy).
struct TapedRef {
    RefField field;
    Object* target = nullptr;
};

class FieldTapeRecorder final : public FieldVisitor {
public:
    explicit FieldTapeRecorder(FieldTape& tape) : tape_(tape) {}

    void Field(std::string_view, bool& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, int& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, float& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, glm::vec2& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, glm::vec3& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, glm::vec4& v) override { tape_.values.emplace_back(v); }
    void Field(std::string_view, RefField ref) override {
        tape_.values.emplace_back(std::in_place_type<Object*>, ref.RawObject());
    }
    void Enum(std::string_view, int& v, std::span<const std::string_view>) override {
        tape_.values.emplace_back(v);
    }
    void List(std::string_view, std::size_t size, const std::function<void(std::size_t)>&,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        tape_.values.emplace_back(std::in_place_type<std::size_t>, size);
        for (std::size_t i = 0; i < size; ++i) element(*this, i);
    }
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

private:
    FieldTape& tape_;
};

// Plays a tape into a component of the type that recorded it. References are not assigned here but
// listed in `refs`, since their targets' copies may not exist yet.
class FieldTapePlayer final : public FieldVisitor {
public:
    FieldTapePlayer(const FieldTape& tape, std::vector<TapedRef>& refs) : tape_(tape), refs_(refs) {}

    void Field(std::string_view, bool& v) override { Take(v); }
    void Field(std::string_view, int& v) override { Take(v); }
    void Field(std::string_view, float& v) override { Take(v); }
    void Field(std::string_view, std::string& v) override { Take(v); }
    void Field(std::string_view, glm::vec2& v) override { Take(v); }
    void Field(std::string_view, glm::vec3& v) override { Take(v); }
    void Field(std::string_view, glm::vec4& v) override { Take(v); }
    void Field(std::string_view, RefField ref) override {
        Object* target = nullptr;
        Take(target);
        refs_.push_back({ref, target});
    }
    void Enum(std::string_view, int& v, std::span<const std::string_view>) override { Take(v); }
    void List(std::string_view, std::size_t, const std::function<void(std::size_t)>& resize,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        std::size_t n = 0;
        Take(n);
        resize(n);
        for (std::size_t i = 0; i < n; ++i) element(*this, i);
    }
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

    // False when the component visited other fields than the tape holds (a type mismatch).
    bool ok() const { return ok_ && next_ == tape_.values.size(); }

private:
    template <class T>
    void Take(T& out) {
        if (next_ >= tape_.values.size()) {
            ok_ = false;
            return;
        }
        if (const T* v = std::get_if<T>(&tape_.values[next_++]))
            out = *v;
        else
            ok_ = false;
    }

    const FieldTape& tape_;
    std::vector<TapedRef>& refs_;
    std::size_t next_ = 0;
    bool ok_ = true;
};

}  // namespace platform
