// Writes a component's designer fields to JSON. References go into a side table as {"$ref": n},
// which is how object copies carry them over and remap the ones inside the copied subtree.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/FieldVisitor.hpp"

namespace platform {

class Object;

class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(nlohmann::json& out, std::vector<Object*>& refTable, bool element = false)
        : out_(out), refs_(refTable), element_(element) {}

    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, int& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override { Put(name, v); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void Field(std::string_view name, glm::vec2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
    void Field(std::string_view name, glm::vec3& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.z}));
    }
    void Field(std::string_view name, glm::vec4& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
    }
    void Field(std::string_view name, RefField ref) override;
    void Enum(std::string_view name, int& v, std::span<const std::string_view> names) override;
    void List(std::string_view name, std::size_t size, const std::function<void(std::size_t)>& resize,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override;
    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;

private:
    void Put(std::string_view name, nlohmann::json value);

    nlohmann::json& out_;
    std::vector<Object*>& refs_;
    bool element_;
};

}  // namespace platform
