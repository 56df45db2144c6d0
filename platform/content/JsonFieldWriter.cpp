/*
 * Turns visited fields into JSON. Lists and records are built by child writers that share one
 * reference table, so `$ref` slots keep counting across nesting, and Put then stores the finished
 * value in the parent.
 */
#include "platform/content/JsonFieldWriter.hpp"

namespace platform {

using nlohmann::json;

void JsonFieldWriter::Put(std::string_view name, json value) {
    if (element_ && name.empty())
        out_ = std::move(value);
    else
        out_[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Field(std::string_view name, RefField ref) {
    Object* target = ref.RawObject();
    if (!target) return Put(name, nullptr);
    // The slot is the index just added: 0 for the first reference, and a target met twice gets two
    // slots.
    refs_.push_back(target);
    Put(name, json{{"$ref", static_cast<int>(refs_.size()) - 1}});
}

// An index outside `names` writes no key, so a later read leaves that field as it was.
void JsonFieldWriter::Enum(std::string_view name, int& v, std::span<const std::string_view> names) {
    if (v >= 0 && v < static_cast<int>(names.size())) Put(name, std::string(names[v]));
}

void JsonFieldWriter::List(std::string_view name, std::size_t size, const std::function<void(std::size_t)>&,
                           const std::function<void(FieldVisitor&, std::size_t)>& element) {
    json list = json::array();
    for (std::size_t i = 0; i < size; ++i) {
        json item;
        JsonFieldWriter w(item, refs_, true);
        element(w, i);
        list.push_back(std::move(item));
    }
    Put(name, std::move(list));
}

void JsonFieldWriter::Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) {
    json rec = json::object();
    JsonFieldWriter w(rec, refs_, false);
    fields(w);
    Put(name, std::move(rec));
}

}  // namespace platform
