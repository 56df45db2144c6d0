// Reads a component's designer fields from JSON, checking every type and reporting unknown keys.
// References are collected as pending paths (or copy-table slots) and resolved once the whole
// scene or copy exists, so they may point anywhere in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"

namespace platform {

class GameObject;

struct PendingRef {
    RefField ref;                 // the handle field to fill, inside a component being built
    GameObject* owner = nullptr;  // the object whose component holds the reference
    std::string path;             // scene files: a path; copies: unused
    int copySlot = -1;            // copies: index into the copy's reference table
    ContentError where;
};

struct FieldReadContext {
    ContentErrors* errors = nullptr;
    std::vector<PendingRef>* refs = nullptr;
    GameObject* owner = nullptr;
    ContentError where;  // file, object path and component filled in; field set per field
};

class JsonFieldReader final : public FieldVisitor {
public:
    // `fields` is a JSON object of named fields; with `element` set it is a single value read under "".
    JsonFieldReader(const nlohmann::json& fields, FieldReadContext ctx, std::string fieldPrefix = {},
                    bool element = false);
    // Reports every key that no field claimed.
    void ReportUnknown();

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, glm::vec2& v) override;
    void Field(std::string_view name, glm::vec3& v) override;
    void Field(std::string_view name, glm::vec4& v) override;
    void Field(std::string_view name, RefField ref) override;
    void Enum(std::string_view name, int& v, std::span<const std::string_view> names) override;
    void Field(std::string_view name, float& v, Range range) override;
    void Field(std::string_view name, int& v, Range range) override;
    void Field(std::string_view name, glm::vec2& v, Range range) override;
    void List(std::string_view name, std::size_t size, const std::function<void(std::size_t)>& resize,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override;
    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;

    // Parses "[x, y, z]" style vectors and "#rrggbb[aa]" colours; false when the value has another shape
    // or a number outside `range`.
    static bool ReadVector(const nlohmann::json& j, float* out, int n, Range range = kAnyNumber);
    // The number as a float; nullopt when it lies outside `range` (1e39, a huge integer, 3e38).
    static std::optional<float> ReadFloat(const nlohmann::json& j, Range range = kAnyNumber);
    // The value for an error message: scalars as written, lists and objects by their size only, so a
    // hostile value cannot make a huge or deeply recursive message.
    static std::string Shown(const nlohmann::json& j);

private:
    const nlohmann::json* Lookup(std::string_view name);
    void Error(std::string_view name, std::string message);
    void VectorError(std::string_view name, const nlohmann::json& j, const char* expected, Range range);
    void ReadVectorField(std::string_view name, float* out, int n, const char* expected, Range range);
    std::string FieldName(std::string_view name) const;

    const nlohmann::json& fields_;
    FieldReadContext ctx_;
    std::string prefix_;
    bool element_;
    // The values a field claimed (usually a handful): what is left over is unknown.
    std::vector<const nlohmann::json*> seen_;
};

}  // namespace platform
