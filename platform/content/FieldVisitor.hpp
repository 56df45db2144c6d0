// How a component declares its designer fields, once: `void Fields(FieldVisitor& v) override
// { v("loadTime", loadTime); v("bar", bar); }`. The scene loader, the validator, object copies and
// tests each implement the visitor. Lists and nested records go through List/Record.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.hpp"

namespace platform {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // An empty name means "the value itself" (a list element).
    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, glm::vec2& v) = 0;
    virtual void Field(std::string_view name, glm::vec3& v) = 0;
    virtual void Field(std::string_view name, glm::vec4& v) = 0;
    // An object or component reference, written as a path in files.
    virtual void Field(std::string_view name, RefField ref) = 0;
    // A named enum: stored as one of `names` (index = value).
    virtual void Enum(std::string_view name, int& v, std::span<const std::string_view> names) = 0;
    // An integer that counts something, so 0 or more; readers of files refuse a negative one.
    virtual void Count(std::string_view name, int& v) { Field(name, v); }

    // A list: `resize(n)` sets its length, `element(v, i)` visits element i under an empty name.
    virtual void List(std::string_view name, std::size_t size, const std::function<void(std::size_t)>& resize,
                      const std::function<void(FieldVisitor&, std::size_t)>& element) = 0;
    // A nested record with fields of its own.
    virtual void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;

    // --- the call syntax components use ------------------------------------------
    template <class T>
    void operator()(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) == 0, "use Enum() with the value names for enums");
        } else if constexpr (kIsRef<T>) {
            Field(name, RefField(value));
        } else if constexpr (requires { value.Fields(*this); }) {
            Record(name, [&value](FieldVisitor& v) { value.Fields(v); });
        } else {
            Field(name, value);
        }
    }
    template <class T>
    void operator()(std::string_view name, std::vector<T>& list) {
        List(
            name, list.size(), [&list](std::size_t n) { list.resize(n); },
            [&list](FieldVisitor& v, std::size_t i) {
                if constexpr (std::is_same_v<T, bool>) {
                    bool b = list[i];
                    v(std::string_view{}, b);
                    list[i] = b;
                } else {
                    v(std::string_view{}, list[i]);
                }
            });
    }
    template <class E>
    void Enum(std::string_view name, E& value,
              std::span<const std::string_view> names) requires std::is_enum_v<E> {
        int i = static_cast<int>(value);
        Enum(name, i, names);
        value = static_cast<E>(i);
    }
    // Names written at the call, as most components do: they live on the stack, so a visit (a copy of
    // the component, say) allocates nothing for them.
    template <class E>
    void Enum(std::string_view name, E& value,
              std::initializer_list<std::string_view> names) requires(std::is_enum_v<E> ||
                                                                      std::is_same_v<E, int>) {
        Enum(name, value, std::span<const std::string_view>(names.begin(), names.size()));
    }
};

}  // namespace platform
