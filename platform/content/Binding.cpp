/*
 * Turns a binding's call text into a function that can run. The text is split into type, name and
 * argument, matched against the target object and its components, and the argument is converted to
 * the kind the operation takes. Problem and Invoke share ResolveCall, so a list check and a live
 * call report the same message. Invoke keeps nothing between calls and resolves the text again
 * each time. Failure travels as an empty optional or function plus a message in `error`, which
 * must not be null.
 */
#include "platform/content/Binding.hpp"

#include <cctype>

#include <spdlog/spdlog.h>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/content/NumberText.hpp"

namespace platform {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The empty string fails, which is what rejects ".Fire" and "Door." in ParseOperationCall. The
// casts matter because the cctype functions are undefined for negative chars, such as UTF-8 bytes
// where char is signed.
bool IsIdentifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

const char* KindName(OperationArg kind) {
    switch (kind) {
        case OperationArg::None:
            return "no";
        case OperationArg::Bool:
            return "a bool (true or false)";
        case OperationArg::Int:
            return "an int";
        case OperationArg::Float:
            return "a float";
        case OperationArg::String:
            return "a string";
    }
    return "?";
}

// nullopt means the text does not fit `kind`. An operation without an argument succeeds with
// monostate, so callers can tell "nothing needed" from "wrong".
std::optional<OperationValue> ParseValue(OperationArg kind, const std::optional<std::string>& text) {
    if (kind == OperationArg::None)
        return text ? std::nullopt : std::optional<OperationValue>(std::monostate{});
    if (!text) return std::nullopt;
    const std::string& s = *text;
    switch (kind) {
        case OperationArg::Bool:
            if (s == "true") return OperationValue(true);
            if (s == "false") return OperationValue(false);
            return std::nullopt;
        case OperationArg::Int:
            if (auto v = ParseInt(s)) return OperationValue(*v);
            return std::nullopt;
        case OperationArg::Float:
            if (auto v = ParseFloat(s)) return OperationValue(*v);
            return std::nullopt;
        case OperationArg::String:
            // Quotes are optional and one pair is dropped: "\"a b\"" gives a b. They keep outer
            // spaces that trimming would remove, and "\"\"" is the way to pass an empty string,
            // since empty parentheses count as no argument. The size test stops a lone quote from
            // matching as both ends.
            if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
                return OperationValue(s.substr(1, s.size() - 2));
            return OperationValue(s);
        case OperationArg::None:
            break;
    }
    return std::nullopt;
}

// For SetActive(maybe) this reads "operation 'SetActive' takes a bool (true or false) argument,
// not 'maybe'"; with no argument it ends in ", e.g. SetActive(...)".
std::string ArgumentProblem(const OperationCall& call, OperationArg kind) {
    return "operation '" + call.name + "' takes " + KindName(kind) + " argument" +
           (call.argument ? ", not '" + *call.argument + "'" : std::string(", e.g. ") + call.name + "(...)");
}

BoundCall BindSetActive(GameObject& target, const OperationCall& call, std::string* error) {
    auto value = ParseValue(OperationArg::Bool, call.argument);
    if (!value) {
        *error = ArgumentProblem(call, OperationArg::Bool);
        return {};
    }
    // The closure holds a handle and tests it on each call, because the object may be gone by
    // then.
    Ref<GameObject> ref(&target);
    const bool on = std::get<bool>(*value);
    return [ref, on] {
        if (!ref) return false;
        ref->SetActive(on);
        return true;
    };
}

std::string OfferedOperations(GameObject& target) {
    std::string list = "SetActive";
    for (std::size_t i = 0; i < target.componentCount(); ++i)
        for (const auto& name : OperationRegistry::Get().NamesFor(*target.GetComponentAt(i)))
            list += ", " + std::string(TypeNameOf(*target.GetComponentAt(i))) + "." + name;
    return list;
}

}  // namespace

std::optional<OperationCall> ParseOperationCall(std::string_view text, std::string* error) {
    std::string_view s = Trim(text);
    OperationCall call;
    // The split is at the first '(', so the argument itself may contain parentheses.
    if (auto open = s.find('('); open != std::string_view::npos) {
        if (s.back() != ')') {
            *error = "call '" + std::string(text) + "' opens '(' but does not end with ')'";
            return std::nullopt;
        }
        // The length leaves out both parentheses: "Fire(2)" has size 7 and open 4, so one
        // character is taken at index 5.
        std::string_view arg = Trim(s.substr(open + 1, s.size() - open - 2));
        if (!arg.empty()) call.argument = std::string(arg);
        s = Trim(s.substr(0, open));
    }
    // The argument is already cut off here, so the point in "Scale(1.5)" is not taken for a type
    // separator. A second dot stays in the name and fails the identifier check.
    if (auto dot = s.find('.'); dot != std::string_view::npos) {
        call.type = std::string(s.substr(0, dot));
        s = s.substr(dot + 1);
        if (!IsIdentifier(call.type)) {
            *error = "call '" + std::string(text) + "' has a bad component type before '.'";
            return std::nullopt;
        }
    }
    if (!IsIdentifier(s)) {
        *error = "call '" + std::string(text) + "' is not Name, Name(argument) or Type.Name(argument)";
        return std::nullopt;
    }
    call.name = std::string(s);
    return call;
}

OperationRegistry& OperationRegistry::Get() {
    static OperationRegistry registry;
    return registry;
}

// The same name under another type is a separate entry; Find then picks by cast.
void OperationRegistry::Add(Entry entry) {
    for (const auto& e : entries_)
        if (e.name == entry.name && e.type == entry.type) return;
    entries_.push_back(std::move(entry));
}

// Entries are tried in registration order, so when a base and a derived type both offer `name`,
// the one registered first wins.
const OperationRegistry::Entry* OperationRegistry::Find(Component& c, std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name && e.cast(c)) return &e;
    return nullptr;
}

std::vector<std::string> OperationRegistry::NamesFor(Component& c) const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        if (e.cast(c)) names.push_back(e.name);
    return names;
}

BoundCall ResolveCall(GameObject& target, std::string_view callText, std::string* error) {
    auto call = ParseOperationCall(callText, error);
    if (!call) return {};
    const bool anyType = call->type.empty();
    // Tested before the components: a component's own SetActive is reached only when the call
    // names its type.
    if ((anyType || call->type == "GameObject") && call->name == "SetActive")
        return BindSetActive(target, *call, error);
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        // The type must equal the component's own registered name; a base type's name does not
        // match, though Find may still return an operation the base registered.
        if (!anyType && TypeNameOf(*c) != call->type) continue;
        const OperationRegistry::Entry* op = OperationRegistry::Get().Find(*c, call->name);
        if (!op) continue;
        auto value = ParseValue(op->arg, call->argument);
        // The first component that has the operation decides. A bad argument ends the search
        // rather than trying later components.
        if (!value) {
            *error = ArgumentProblem(*call, op->arg);
            return {};
        }
        Ref<Component> ref(c);
        // `op` points into the process-wide registry, whose deque does not move entries as more
        // are added.
        return [ref, op, v = std::move(*value)] {
            if (!ref) return false;
            op->invoke(*ref, v);
            return true;
        };
    }
    *error = "object '" + target.Path() + "' offers no operation '" + std::string(Trim(callText)) +
             "' (it offers: " + OfferedOperations(target) + ")";
    return {};
}

void Binding::Fields(FieldVisitor& v) {
    v("target", target);
    v("operation", operation);
}

std::string Binding::Problem() const {
    if (!target) return "binding has no target object (set \"target\" to an object path)";
    std::string error;
    // The resolved call is dropped without being run, so checking has no effect on the target.
    if (!ResolveCall(*target, operation, &error)) return error;
    return {};
}

// True means the operation was called; whatever it returned is discarded.
bool Binding::Invoke() const {
    if (!target) {
        spdlog::warn("ui: binding '{}' skipped: its target object is gone", operation);
        return false;
    }
    std::string error;
    BoundCall call = ResolveCall(*target, operation, &error);
    if (!call) {
        spdlog::warn("ui: binding skipped: {}", error);
        return false;
    }
    return call();
}

void ValidateBindings(const std::vector<Binding>& list, std::string_view field, ContentErrors& out) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string problem = list[i].Problem();
        if (problem.empty()) continue;
        ContentError e;
        // The index is the position in the whole list, good entries included: a bad second entry
        // of "onClick" is named "onClick[1]".
        e.field = std::string(field) + "[" + std::to_string(i) + "]";
        e.message = std::move(problem);
        out.push_back(std::move(e));
    }
}

}  // namespace platform
