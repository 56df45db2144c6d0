// How a component declares its designer fields, once: `void Fields(FieldVisitor& v) override
// { v("loadTime", loadTime, kSeconds); v("bar", bar); }`. The scene loader, the validator, object
// copies and tests each implement the visitor. Lists and nested records go through List/Record; a
// number may name the Range it must lie in (FieldRange.hpp), which readers of files enforce.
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

#include "platform/content/FieldRange.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

// How to copy a list of one element type whole: what a copying visitor needs of a list it may take in one
// piece (see FieldVisitor::ListOfValues).
struct ListCopyOps {
    void (*assign)(void* to, const void* from);
    void* (*clone)(const void* from);
    void (*destroy)(void* list);
};

namespace detail {
template <class T>
struct ListCopyOpsOf {
    using List = std::vector<T>;
    static void Assign(void* to, const void* from) {
        *static_cast<List*>(to) = *static_cast<const List*>(from);
    }
    static void* Clone(const void* from) { return new List(*static_cast<const List*>(from)); }
    static void Destroy(void* list) { delete static_cast<List*>(list); }
    static constexpr ListCopyOps kOps{&Assign, &Clone, &Destroy};
};
}  // namespace detail

// Element types that hold no references, so that a copy of a list of them may copy the list whole instead
// of value by value: plain values, texts, vectors, and records that say so with
// `static constexpr bool kNoReferences = true;`. A record holding a Ref must not: each copied reference
// has to be remapped on its own.
template <class T>
inline constexpr bool kHoldsNoReferences =
    std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || requires {
    requires T::kNoReferences;
};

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
    // A number with the range it must lie in: readers of files refuse one outside it; every other
    // visitor sees a number like any.
    virtual void Field(std::string_view name, float& v, Range range) {
        (void)range;
        Field(name, v);
    }
    virtual void Field(std::string_view name, int& v, Range range) {
        (void)range;
        Field(name, v);
    }
    virtual void Field(std::string_view name, glm::vec2& v, Range range) {
        (void)range;
        Field(name, v);
    }

    // A list: `resize(n)` sets its length, `element(v, i)` visits element i under an empty name.
    virtual void List(std::string_view name, std::size_t size, const std::function<void(std::size_t)>& resize,
                      const std::function<void(FieldVisitor&, std::size_t)>& element) = 0;
    // A list whose elements hold no references (kHoldsNoReferences): a visitor that copies may take
    // `list` (a std::vector) whole through `ops`; to every other visitor it is a list like any.
    virtual void ListOfValues(std::string_view name, void* list, const ListCopyOps& ops, std::size_t size,
                              const std::function<void(std::size_t)>& resize,
                              const std::function<void(FieldVisitor&, std::size_t)>& element) {
        (void)list;
        (void)ops;
        List(name, size, resize, element);
    }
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
    void operator()(std::string_view name, T& value, Range range) requires(std::is_same_v<T, float> ||
                                                                           std::is_same_v<T, int> ||
                                                                           std::is_same_v<T, glm::vec2>) {
        Field(name, value, range);
    }
    template <class T>
    void operator()(std::string_view name, std::vector<T>& list) {
        const auto resize = [&list](std::size_t n) { list.resize(n); };
        const auto element = [&list](FieldVisitor& v, std::size_t i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = list[i];
                v(std::string_view{}, b);
                list[i] = b;
            } else {
                v(std::string_view{}, list[i]);
            }
        };
        if constexpr (kHoldsNoReferences<T>)
            ListOfValues(name, &list, detail::ListCopyOpsOf<T>::kOps, list.size(), resize, element);
        else
            List(name, list.size(), resize, element);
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
