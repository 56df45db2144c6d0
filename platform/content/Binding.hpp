// Operations that scene files may bind to controls (button clicks, world taps), by name: a room lists its
// types' callable operations in its Register, r.Operation("Fire", &PlayerController::Fire) (Registry.hpp);
// every GameObject offers "SetActive(true|false)". A Binding is one {target object, call text} pair.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

class FieldVisitor;

// An operation's one optional argument, parsed from the call text when the binding is resolved.
enum class OperationArg { None, Bool, Int, Float, String };
using OperationValue = std::variant<std::monostate, bool, int, float, std::string>;

// "Fire", "SetActive(false)", "WeaponsManager.ShowMenuModel(2)": an optional component type, the
// operation name and an optional argument.
struct OperationCall {
    std::string type;
    std::string name;
    std::optional<std::string> argument;
};
// nullopt (with `error` set) when the text is not of that shape.
std::optional<OperationCall> ParseOperationCall(std::string_view text, std::string* error);

class OperationRegistry {
public:
    using Invoker = std::function<void(Component&, const OperationValue&)>;
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);  // the component type that registered it
        OperationArg arg;
        std::function<Component*(Component&)> cast;  // non-null when the component has the operation
        Invoker invoke;
    };

    static OperationRegistry& Get();
    // An operation its type already registered under that name stays as it was.
    void Add(Entry entry);
    // The operation `name` of `c`'s type (or of a base type that registered it); nullptr when none.
    const Entry* Find(Component& c, std::string_view name) const;
    // Names of every operation that `c` offers, for error messages.
    std::vector<std::string> NamesFor(Component& c) const;

private:
    // A deque: bound calls hold pointers to their entries while more types register.
    std::deque<Entry> entries_;
};

// A ready call: the target is held by handle, so a call after the target is gone does nothing.
using BoundCall = std::function<bool()>;
// Resolves `call` on `target`; an empty function with `error` set when no such operation exists there or
// the argument does not fit it.
BoundCall ResolveCall(GameObject& target, std::string_view callText, std::string* error);

struct Binding {
    Ref<GameObject> target;
    std::string operation;

    void Fields(FieldVisitor& v);
    // Empty when the binding resolves; otherwise what is wrong with it.
    std::string Problem() const;
    // Runs the call; false (with a warning logged) when the target is gone or the call does not resolve.
    bool Invoke() const;
};

// Checks a list of bindings for the scene loader: one problem per bad entry, named "<field>[i]".
void ValidateBindings(const std::vector<Binding>& list, std::string_view field, ContentErrors& out);

namespace detail {

template <class A>
constexpr OperationArg ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return OperationArg::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return OperationArg::Int;
    else if constexpr (std::is_same_v<D, float>)
        return OperationArg::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return OperationArg::String;
    else
        static_assert(sizeof(A) == 0, "bindable operations take nothing, or one bool, int, float or string");
}

template <class T>
OperationRegistry::Entry OperationBase(const char* name, OperationArg arg) {
    OperationRegistry::Entry e;
    e.name = name;
    e.type = typeid(T);
    e.arg = arg;
    e.cast = [](Component& c) -> Component* { return ComponentCast<T>(&c); };
    return e;
}

template <class T, class M>
OperationRegistry::Entry NullaryOperation(const char* name, M member) {
    auto e = OperationBase<T>(name, OperationArg::None);
    e.invoke = [member](Component& c, const OperationValue&) { (static_cast<T&>(c).*member)(); };
    return e;
}

template <class T, class A, class M>
OperationRegistry::Entry UnaryOperation(const char* name, M member) {
    using Arg = std::remove_cvref_t<A>;
    // A string_view argument is held as a string: the view must not outlive the call text.
    using Held = std::conditional_t<std::is_same_v<Arg, std::string_view>, std::string, Arg>;
    auto e = OperationBase<T>(name, ArgKindOf<Arg>());
    e.invoke = [member](Component& c, const OperationValue& v) {
        (static_cast<T&>(c).*member)(std::get<Held>(v));
    };
    return e;
}

template <class T, class R>
OperationRegistry::Entry OperationOf(const char* name, R (T::*member)()) {
    return NullaryOperation<T>(name, member);
}
template <class T, class R>
OperationRegistry::Entry OperationOf(const char* name, R (T::*member)() const) {
    return NullaryOperation<T>(name, member);
}
template <class T, class R, class A>
OperationRegistry::Entry OperationOf(const char* name, R (T::*member)(A)) {
    return UnaryOperation<T, A>(name, member);
}
template <class T, class R, class A>
OperationRegistry::Entry OperationOf(const char* name, R (T::*member)(A) const) {
    return UnaryOperation<T, A>(name, member);
}

}  // namespace detail

}  // namespace platform
