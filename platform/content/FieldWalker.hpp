// A field visitor that reads nothing and writes nothing but walks every list element and nested record:
// the base of visitors that look for one kind of field (references, declared ranges) and override only
// that. Any thread.
#pragma once

#include "platform/content/FieldVisitor.hpp"

namespace platform {

class FieldWalker : public FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, glm::vec2&) override {}
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, RefField) override {}
    void Enum(std::string_view, int&, std::span<const std::string_view>) override {}
    void List(std::string_view, std::size_t size, const std::function<void(std::size_t)>&,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        for (std::size_t i = 0; i < size; ++i) element(*this, i);
    }
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }
    using FieldVisitor::Field;
};

}  // namespace platform
