#include "platform/content/SceneLoader.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_set>
#include <utility>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/content/JsonFieldReader.hpp"
#include "platform/content/Prototype.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace platform {

using nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;
// Beyond these a file is hostile or broken: every walk of a deeper tree recurses, and a build that
// explodes through templates would hang the start-up.
constexpr int kMaxJsonNesting = 256;
constexpr int kMaxObjectDepth = 64;
constexpr std::size_t kMaxObjectsPerBuild = 50000;

std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = (status == 0 && out) ? out : name;
    std::free(out);
    if (auto colon = s.rfind("::"); colon != std::string::npos) s = s.substr(colon + 2);
    return s;
}

// Line and column of a byte offset, for parse errors.
std::string Location(const std::string& text, std::size_t byte) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Byte offset where brackets first nest deeper than `limit`, if they do. Checked before parsing so
// that nothing afterwards (the parser, messages, destruction) recurses without bound.
std::optional<std::size_t> TooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Where a number the parser could not hold ("number overflow parsing '1e309'") stands in the text.
std::string OverflowLocation(const std::string& text, const std::string& what) {
    const auto open = what.find('\'');
    const auto close = what.rfind('\'');
    if (open == std::string::npos || close <= open + 1) return {};
    const auto at = text.find(what.substr(open + 1, close - open - 1));
    return at == std::string::npos ? std::string{} : " at " + Location(text, at);
}

struct ParsedEntry {
    std::string text;
    std::shared_ptr<const json> doc;
};
}  // namespace

class SharedParses {
public:
    std::shared_ptr<const json> Find(const std::string& file, const std::string& text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = files_.find(file);
        return it != files_.end() && it->second.text == text ? it->second.doc : nullptr;
    }
    void Keep(const std::string& file, std::string text, std::shared_ptr<const json> doc) {
        const std::lock_guard<std::mutex> lock(mutex_);
        files_[file] = {std::move(text), std::move(doc)};
    }

private:
    std::mutex mutex_;
    std::map<std::string, ParsedEntry> files_;
};

namespace {

// The files a world has parsed, kept with the world (and gone with it) rather than for the process,
// unless the world shares them with others.
struct ParsedCache {
    std::map<std::string, ParsedEntry> files;
    std::shared_ptr<SharedParses> shared;
};

// A template file and the parse it was read from: a prototype stays good while every file it was built
// from still parses to the same document (the parse cache hands out a new one when the text changes).
using ParsedTemplate = std::pair<std::string /* name */, std::shared_ptr<const json>>;

// The templates a world has built, each kept as a prototype by template file.
struct PrototypeCache {
    struct Entry {
        std::shared_ptr<const json> doc;     // the template's own file, as parsed for the build
        std::vector<ParsedTemplate> placed;  // every template placed inside it, at any depth
        int nesting = 0;                     // template levels placed inside it, at most
        int placements = 0;                  // read from JSON so far, before it had a prototype
        std::unique_ptr<Prototype> prototype;
    };
    std::map<std::string, Entry> byFile;
};

// A placed template's children, kept as the parse they were read from, built the first time their
// object is active.
class TemplateChildren final : public PendingChildren {
public:
    TemplateChildren(std::string contentDir, std::string file, std::shared_ptr<const json> doc, int depth,
                     std::vector<std::string> including)
        : contentDir_(std::move(contentDir)),
          file_(std::move(file)),
          doc_(std::move(doc)),
          depth_(depth),
          including_(std::move(including)) {}

    void Build(GameObject& owner) override;
    std::unique_ptr<PendingChildren> Clone() const override {
        return std::make_unique<TemplateChildren>(*this);
    }

private:
    std::string contentDir_;
    std::string file_;
    std::shared_ptr<const json> doc_;
    int depth_;
    std::vector<std::string> including_;  // the templates around these children, outermost first
};

class Builder {
public:
    // A build from prototypes stops at its first problem: it is then done again from JSON.
    Builder(Scene& scene, std::string contentDir, TemplateBuild how = TemplateBuild::FromJson,
            MarkedChildren marked = MarkedChildren::BuildNow)
        : scene_(&scene),
          contentDir_(std::move(contentDir)),
          fromPrototypes_(how == TemplateBuild::FromPrototypes),
          deferMarked_(marked == MarkedChildren::WhenActive) {}

    // The parsed file, shared with the world's earlier loads while its text is the same: the level scene is
    // built afresh for every level, but its text need not be parsed again. Null (after reporting) on failure.
    std::shared_ptr<const json> ReadFile(const std::string& file) {
        // A FIFO or device never blocks the build, a huge file is refused before it is read.
        auto read = files::ReadTextFile(file, kContentReadLimits);
        if (!read.ok()) {
            Fail(file, read.error == files::ReadError::Missing ? "cannot open the file" : read.why);
            return nullptr;
        }
        std::string text = std::move(read.bytes);
        ParsedCache& parsed = scene_->world().systems().Own<ParsedCache>();
        auto& cache = parsed.files;
        if (parsed.shared) {
            if (auto doc = parsed.shared->Find(file, text)) return doc;
        } else if (auto it = cache.find(file); it != cache.end() && it->second.text == text) {
            return it->second.doc;
        }
        if (const auto deep = TooDeep(text, kMaxJsonNesting)) {
            Fail(file, "lists and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " at " +
                           Location(text, *deep));
            return nullptr;
        }
        std::shared_ptr<const json> doc;
        try {
            doc = std::make_shared<const json>(json::parse(text));
        } catch (const json::parse_error& e) {
            Fail(file, "bad JSON at " + Location(text, e.byte) + ": " + e.what());
            return nullptr;
        } catch (const json::out_of_range& e) {
            Fail(file,
                 "a number too large for a double" + OverflowLocation(text, e.what()) + ": " + e.what());
            return nullptr;
        } catch (const json::exception& e) {
            Fail(file, std::string("bad JSON: ") + e.what());
            return nullptr;
        }
        if (parsed.shared)
            parsed.shared->Keep(file, std::move(text), doc);
        else
            cache[file] = {std::move(text), doc};
        return doc;
    }

    void BuildScene(const std::string& file) {
        const std::shared_ptr<const json> parsed = ReadFile(file);
        if (!parsed) return;
        const json& doc = *parsed;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            Fail(file, "a scene file is an object with an \"objects\" list");
            return;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment") Fail(file, "unknown key '" + it.key() + "'");
        for (const auto& node : doc.at("objects")) BuildObject(node, nullptr, file, 0);
        ResolveRefs();
        ValidateBuilt();
    }

    GameObject* BuildTemplateInstance(const std::string& name, GameObject* parent) {
        json node = {{"template", name}};
        GameObject* o = BuildObject(node, parent, codeFile_, 0);
        ResolveRefs();
        ValidateBuilt();
        return o;
    }

    // The children of a placed template whose build was left for later (TemplateChildren), under `owner`.
    void BuildLateChildren(const json& list, GameObject& owner, const std::string& file, int depth,
                           std::vector<std::string> including) {
        including_ = std::move(including);
        BuildChildren(list, owner, file, depth);
        ResolveRefs();
        ValidateBuilt();
    }

    ContentErrors& errors() { return errors_; }
    // True when nothing went wrong: no problem found and no prototype refused.
    bool clean() const { return errors_.empty() && !refused_; }
    // True when the build read every template it placed from JSON, so that it did what a build from
    // JSON does, problems and all.
    bool readAsJson() const { return !refused_ && !placedPrototype_; }

private:
    bool Fail(const std::string& file, std::string message, std::string objectPath = {},
              std::string component = {}, std::string field = {}) {
        errors_.push_back(
            {file, std::move(objectPath), std::move(component), std::move(field), std::move(message)});
        return false;
    }

    template <class At>
    const json* LoadTemplate(const std::string& name, const std::string& fromFile, const At& at) {
        if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
        const auto path = TemplateFilePath(contentDir_, name);
        if (!path) {
            Fail(fromFile, "template name '" + name + "' is not a plain relative name", at());
            return nullptr;
        }
        std::error_code ec;  // a name the file system refuses (too long, say) is missing, not a crash
        if (!std::filesystem::exists(*path, ec)) {
            Fail(fromFile, "template '" + name + "' not found (" + *path + ")", at());
            return nullptr;
        }
        std::shared_ptr<const json> doc = ReadFile(*path);
        if (!doc) return nullptr;
        if (!doc->is_object()) {
            Fail(*path, "a template file holds one object");
            return nullptr;
        }
        templateFiles_[name] = *path;
        return (templates_[name] = std::move(doc)).get();
    }

    // The template's current parse, or null when it cannot be read; nothing is reported, since only a
    // prototype's freshness asks.
    std::shared_ptr<const json> CurrentDoc(const std::string& name) {
        const std::size_t before = errors_.size();
        const json* doc = LoadTemplate(name, codeFile_, [] { return std::string{}; });
        errors_.erase(errors_.begin() + static_cast<std::ptrdiff_t>(before), errors_.end());
        return doc ? templates_[name] : nullptr;
    }

    bool ReadTransform(const json& node, GameObject& o, const std::string& file) {
        Transform& t = o.transform();
        glm::vec3 v;
        if (auto it = node.find("position"); it != node.end()) {
            if (!JsonFieldReader::ReadVector(*it, &v.x, 3))
                return Fail(file, "position must be [x, y, z], numbers " + kAnyNumber.Text(), o.Path());
            t.SetLocalPosition(v);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            if (!JsonFieldReader::ReadVector(*it, &v.x, 3))
                return Fail(file, "rotation must be Euler degrees [x, y, z], numbers " + kAnyNumber.Text(),
                            o.Path());
            t.SetLocalEulerAngles(v);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            if (it->is_number()) {
                const auto f = JsonFieldReader::ReadFloat(*it);
                if (!f)
                    return Fail(file,
                                "scale: expected a number " + kAnyNumber.Text() + ", found " +
                                    JsonFieldReader::Shown(*it),
                                o.Path());
                t.SetLocalScale(glm::vec3(*f));
            } else {
                if (!JsonFieldReader::ReadVector(*it, &v.x, 3))
                    return Fail(file, "scale must be [x, y, z] or a number, numbers " + kAnyNumber.Text(),
                                o.Path());
                t.SetLocalScale(v);
            }
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) return Fail(file, "active must be true or false", o.Path());
            o.SetActive(it->get<bool>());
        }
        return true;
    }

    FieldReadContext Context(GameObject& o, const std::string& file, const std::string& component) {
        FieldReadContext ctx;
        ctx.errors = &errors_;
        ctx.refs = &refs_;
        ctx.owner = &o;
        ctx.where.file = file;
        ctx.where.component = component;
        return ctx;
    }

    void ReadFields(Component& c, const json& fields, GameObject& o, const std::string& file,
                    const std::string& type) {
        if (!fields.is_object()) {
            Fail(file, "fields must be an object", o.Path(), type);
            return;
        }
        JsonFieldReader reader(fields, Context(o, file, type));
        c.Fields(reader);
        reader.ReportUnknown();
    }

    void BuildComponents(const json& list, GameObject& o, const std::string& file) {
        if (!list.is_array()) {
            Fail(file, "components must be a list", o.Path());
            return;
        }
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Fail(file, "a component is {\"type\": ..., \"fields\": {...}}", o.Path());
                continue;
            }
            const std::string type = entry["type"].get<std::string>();
            auto component = ComponentRegistry::Get().Create(type, o.world());
            if (!component) {
                Fail(file, "unknown component type '" + type + "'", o.Path(), type);
                continue;
            }
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                    Fail(file, "unknown key '" + it.key() + "'", o.Path(), type);
            if (auto en = entry.find("enabled"); en != entry.end()) {
                if (en->is_boolean())
                    component->SetEnabled(en->get<bool>());
                else
                    Fail(file, "enabled must be true or false", o.Path(), type);
            }
            Component* c = o.Attach(std::move(component));
            built_.push_back({c, &file});
            if (auto f = entry.find("fields"); f != entry.end()) ReadFields(*c, *f, o, file, type);
        }
    }

    void BuildChildren(const json& list, GameObject& o, const std::string& file, int depth) {
        if (!list.is_array()) {
            Fail(file, "children must be a list", o.Path());
            return;
        }
        for (const auto& child : list) BuildObject(child, &o, file, depth);
    }

    GameObject* BuildObject(const json& node, GameObject* parent, const std::string& file, int depth,
                            bool withChildren = true) {
        // A build from prototypes that has to be done again from JSON need not go on.
        if (refused_) return nullptr;
        const auto at = [parent] { return parent ? parent->Path() : std::string{}; };
        if (!node.is_object()) {
            Fail(file, "an object entry must be a JSON object", at());
            return nullptr;
        }
        if (node.contains("template")) return BuildPlacedTemplate(node, parent, file, depth);

        static const char* kKeys[] = {"name",  "active",     "position", "rotation",
                                      "scale", "components", "children", "comment"};
        if (!node.contains("name") || !node["name"].is_string()) {
            Fail(file, "an object needs a \"name\" string", at());
            return nullptr;
        }
        if (!RoomFor(parent, file)) return nullptr;
        GameObject* o =
            scene_->world().CreateObject(node["name"].get<std::string>(), parent, parent ? nullptr : scene_);
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) Fail(file, "unknown key '" + it.key() + "'", o->Path());
        }
        ReadTransform(node, *o, file);
        if (auto c = node.find("components"); c != node.end()) BuildComponents(*c, *o, file);
        if (auto ch = node.find("children"); withChildren && ch != node.end())
            BuildChildren(*ch, *o, file, depth);
        return o;
    }

    GameObject* BuildPlacedTemplate(const json& node, GameObject* parent, const std::string& file,
                                    int depth) {
        const auto at = [parent] { return parent ? parent->Path() : std::string{}; };
        if (!node["template"].is_string()) {
            Fail(file, "template must be a content name", at());
            return nullptr;
        }
        const std::string name = node["template"].get<std::string>();
        if (depth >= kMaxTemplateDepth) {
            Fail(file,
                 "templates nest deeper than " + std::to_string(kMaxTemplateDepth) + " (a cycle?) at '" +
                     name + "'",
                 at());
            return nullptr;
        }
        if (std::find(including_.begin(), including_.end(), name) != including_.end()) {
            std::string chain;
            for (const auto& t : including_) chain += t + " -> ";
            Fail(file, "template '" + name + "' includes itself (" + chain + name + ")", at());
            return nullptr;
        }
        const json* tmpl = LoadTemplate(name, file, at);
        if (!tmpl) return nullptr;
        GameObject* o = DefersChildren(node, *tmpl, file, at) ? BuildDeferredRoot(name, *tmpl, parent, depth)
                        : fromPrototypes_ && WorthAPrototype(name)
                            ? PlacePrototype(name, parent, depth)
                            : BuildTemplateRoot(name, *tmpl, parent, depth);
        if (!o) return nullptr;

        static const char* kKeys[] = {"template", "name",    "active",         "position",
                                      "rotation", "scale",   "overrides",      "components",
                                      "children", "comment", "buildWhenActive"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) Fail(file, "unknown key '" + it.key() + "'", o->Path());
        }
        if (auto n = node.find("name"); n != node.end()) {
            if (n->is_string())
                o->SetName(n->get<std::string>());
            else
                Fail(file, "name must be a string", o->Path());
        }
        ReadTransform(node, *o, file);
        if (auto ov = node.find("overrides"); ov != node.end()) ApplyOverrides(*ov, *o, file);
        if (auto c = node.find("components"); c != node.end()) BuildComponents(*c, *o, file);
        if (auto ch = node.find("children"); ch != node.end()) BuildChildren(*ch, *o, file, depth);
        return o;
    }

    // "buildWhenActive": true leaves a placed template's children for the first time it is active, when the
    // build allows it and nothing else needs them now: the placement adds no children and overrides only
    // its root, and no prototype is being recorded (a prototype copies whole trees). Otherwise the
    // template is built whole, which is what a deferred build must come to once its children are made.
    template <class At>
    bool DefersChildren(const json& node, const json& tmpl, const std::string& file, const At& at) {
        const auto flag = node.find("buildWhenActive");
        if (flag == node.end()) return false;
        if (!flag->is_boolean()) {
            Fail(file, "buildWhenActive must be true or false", at());
            return false;
        }
        if (!flag->get<bool>() || !deferMarked_ || placedSink_ || node.contains("children") ||
            tmpl.contains("template"))
            return false;
        if (const auto ov = node.find("overrides"); ov != node.end()) {
            if (!ov->is_object()) return false;
            for (auto it = ov->begin(); it != ov->end(); ++it)
                if (!it.key().empty() && it.key() != ".") return false;
        }
        const auto children = tmpl.find("children");
        return children != tmpl.end() && children->is_array() && !children->empty();
    }

    GameObject* BuildDeferredRoot(const std::string& name, const json& tmpl, GameObject* parent, int depth) {
        deepest_ = std::max(deepest_, depth);
        including_.push_back(name);
        GameObject* o = BuildObject(tmpl, parent, templateFiles_[name], depth + 1, false);
        std::vector<std::string> chain = including_;
        including_.pop_back();
        if (o)
            o->SetPendingChildren(std::make_unique<TemplateChildren>(
                contentDir_, templateFiles_[name], templates_[name], depth + 1, std::move(chain)));
        return o;
    }

    GameObject* BuildTemplateRoot(const std::string& name, const json& tmpl, GameObject* parent, int depth) {
        // A prototype being built depends on what it reads from JSON as on what it copies.
        if (placedSink_) placedSink_->push_back({name, templates_[name]});
        deepest_ = std::max(deepest_, depth);
        including_.push_back(name);
        GameObject* o = BuildObject(tmpl, parent, templateFiles_[name], depth + 1);
        including_.pop_back();
        return o;
    }

    // --- builds from prototypes ---------------------------------------------------------------
    // A copy of the template's prototype (built first if the world has none, or none as current), checked
    // against the bounds a plain build would meet. Null, with the build refused, when it cannot be used.
    // A template placed once in a world (a check of a file, say) is read from JSON: building a prototype
    // costs more than one placement. The second placement makes one.
    bool WorthAPrototype(const std::string& name) {
        PrototypeCache::Entry& entry =
            scene_->world().systems().Own<PrototypeCache>().byFile[templateFiles_[name]];
        return entry.prototype || ++entry.placements >= 2;
    }

    GameObject* PlacePrototype(const std::string& name, GameObject* parent, int depth) {
        // Once anything is wrong the build is done again from JSON, whose messages name every place.
        if (!errors_.empty()) return Refuse();
        const PrototypeCache::Entry* entry = PrototypeFor(name, depth);
        if (!entry) return Refuse();
        int above = 0;
        for (GameObject* p = parent; p; p = p->parent()) ++above;
        objects_ += entry->prototype->objectCount();
        if (depth + entry->nesting >= kMaxTemplateDepth ||
            above + entry->prototype->depth() >= kMaxObjectDepth || objects_ > kMaxObjectsPerBuild)
            return Refuse();
        deepest_ = std::max(deepest_, depth + entry->nesting);
        if (placedSink_) {
            placedSink_->push_back({name, entry->doc});
            placedSink_->insert(placedSink_->end(), entry->placed.begin(), entry->placed.end());
        }
        const std::size_t firstMade = made_.size();
        GameObject* o = entry->prototype->Place(scene_->world(), parent, parent ? nullptr : scene_, refs_,
                                                made_, scratch_);
        if (!o) return Refuse();
        placedPrototype_ = true;
        const std::string* file = &templateFiles_[name];
        for (std::size_t i = firstMade; i < made_.size(); ++i) built_.push_back({made_[i], file});
        made_.resize(firstMade);
        return o;
    }

    GameObject* Refuse() {
        refused_ = true;
        return nullptr;
    }

    const PrototypeCache::Entry* PrototypeFor(const std::string& name, int depth) {
        auto& cache = scene_->world().systems().Own<PrototypeCache>().byFile;
        const std::string& file = templateFiles_[name];
        if (auto it = cache.find(file); it != cache.end() && IsCurrent(name, it->second)) return &it->second;
        PrototypeCache::Entry entry;
        entry.doc = templates_[name];
        entry.prototype = BuildPrototype(name, depth, entry);
        if (!entry.prototype) return nullptr;
        PrototypeCache::Entry& kept = cache[file];
        kept = std::move(entry);
        return &kept;
    }

    // Files do not change during a build (each is read once), so an entry found current stays so.
    bool IsCurrent(const std::string& name, const PrototypeCache::Entry& entry) {
        if (currentInBuild_.contains(&entry)) return true;
        if (templates_[name] != entry.doc) return false;
        for (const auto& [placed, doc] : entry.placed)
            if (CurrentDoc(placed) != doc) return false;
        currentInBuild_.insert(&entry);
        return true;
    }

    // Builds the template alone, as a root of a scene of its own that never wakes, and records it. Its
    // references that lead outside it stay open for each placement; its components' own checks wait for
    // the placed copies, where every reference is in place.
    std::unique_ptr<Prototype> BuildPrototype(const std::string& name, int depth,
                                              PrototypeCache::Entry& entry) {
        auto holder = Scene::MakeStaging(scene_->world());
        Scene* outerScene = std::exchange(scene_, holder.get());
        std::vector<PendingRef> outerRefs = std::exchange(refs_, {});
        auto outerBuilt = std::exchange(built_, {});
        auto* outerSink = std::exchange(placedSink_, &entry.placed);
        const int outerDeepest = std::exchange(deepest_, depth);

        GameObject* root = BuildTemplateRoot(name, *templates_[name], nullptr, depth);
        std::vector<PendingRef> open = KeepOpenReferences();
        entry.nesting = deepest_ - depth;
        std::sort(entry.placed.begin(), entry.placed.end());
        entry.placed.erase(std::unique(entry.placed.begin(), entry.placed.end()), entry.placed.end());

        scene_ = outerScene;
        refs_ = std::move(outerRefs);
        built_ = std::move(outerBuilt);
        placedSink_ = outerSink;
        deepest_ = outerDeepest;
        if (!root || !clean()) return nullptr;
        auto prototype = Prototype::Record(*root, open);
        if (!prototype) refused_ = true;
        return prototype;
    }

    // Resolves the prototype's references that stay inside it, and hands back the others: those whose path
    // starts at the scene's roots, leads out of the template, or finds nothing there yet (a placement may add
    // it). Every reference read for a field with an open one stays open too, in the order read, so that
    // the placement resolves them as a plain build would: the last one read wins.
    std::vector<PendingRef> KeepOpenReferences() {
        std::vector<const void*> openFields;
        for (PendingRef& p : refs_)
            if (!ResolveInside(p)) openFields.push_back(p.ref.address());
        std::sort(openFields.begin(), openFields.end(), std::less<>{});
        std::vector<PendingRef> open;
        for (PendingRef& p : refs_)
            if (std::binary_search(openFields.begin(), openFields.end(), p.ref.address(), std::less<>{}))
                open.push_back(std::move(p));
        refs_.clear();
        return open;
    }

    bool ResolveInside(PendingRef& p) {
        if (!p.path.empty() && p.path.front() == '/') return false;
        GameObject* target = ResolvePath(p.owner, p.path);
        if (!target) return false;
        if (p.ref.TargetsGameObject()) return p.ref.Assign(target);
        for (std::size_t i = 0; i < target->componentCount(); ++i)
            if (p.ref.Assign(target->GetComponentAt(i))) return true;
        return false;
    }

    void ApplyOverrides(const json& overrides, GameObject& root, const std::string& file) {
        if (!overrides.is_object()) {
            Fail(file, "overrides must map child paths to changes", root.Path());
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            GameObject* target = it.key().empty() || it.key() == "." ? &root : root.Find(it.key());
            if (!target) {
                Fail(file, "override path '" + it.key() + "' leads nowhere in the template", root.Path());
                continue;
            }
            const json& change = it.value();
            if (!change.is_object()) {
                Fail(file, "an override is an object", target->Path());
                continue;
            }
            ReadTransform(change, *target, file);
            for (auto c = change.begin(); c != change.end(); ++c) {
                const std::string& key = c.key();
                if (key == "active" || key == "position" || key == "rotation" || key == "scale") continue;
                Component* comp = nullptr;
                for (std::size_t i = 0; i < target->componentCount() && !comp; ++i)
                    if (TypeNameOf(*target->GetComponentAt(i)) == key) comp = target->GetComponentAt(i);
                if (!comp) {
                    Fail(file, "override names component '" + key + "' that the object does not have",
                         target->Path(), key);
                    continue;
                }
                ReadFields(*comp, c.value(), *target, file, key);
            }
        }
    }

    // False (told once) when one more object under `parent` would pass the depth or count bounds.
    bool RoomFor(GameObject* parent, const std::string& file) {
        if (full_) return false;
        int depth = 0;
        for (GameObject* p = parent; p; p = p->parent()) ++depth;
        if (depth >= kMaxObjectDepth) {
            Fail(file, "objects nest deeper than " + std::to_string(kMaxObjectDepth), parent->Path());
            return false;
        }
        if (++objects_ > kMaxObjectsPerBuild) {
            full_ = true;
            Fail(file,
                 "more than " + std::to_string(kMaxObjectsPerBuild) +
                     " objects in one build (a template placed inside itself or too often?)",
                 parent ? parent->Path() : std::string{});
            return false;
        }
        return true;
    }

    GameObject* ResolvePath(GameObject* owner, const std::string& path) {
        if (path.empty() || path == ".") return owner;
        if (path.front() == '/') return scene_->Find(path);
        return owner->Find(path);
    }

    void ResolveRefs() {
        for (auto& p : refs_) {
            GameObject* target = ResolvePath(p.owner, p.path);
            if (!target) {
                refFailed_.push_back(p.owner);
                ContentError e = p.where;
                if (e.objectPath.empty()) e.objectPath = p.owner->Path();
                e.message = "reference path '" + p.path + "' leads nowhere";
                errors_.push_back(std::move(e));
                continue;
            }
            if (p.ref.TargetsGameObject()) {
                p.ref.Assign(target);
                continue;
            }
            bool found = false;
            for (std::size_t i = 0; i < target->componentCount() && !found; ++i)
                found = p.ref.Assign(target->GetComponentAt(i));
            if (!found) {
                refFailed_.push_back(p.owner);
                ContentError e = p.where;
                if (e.objectPath.empty()) e.objectPath = p.owner->Path();
                e.message = "object '" + target->Path() + "' has no " + Demangle(p.ref.TargetTypeName()) +
                            " component for reference '" + p.path + "'";
                errors_.push_back(std::move(e));
            }
        }
        refs_.clear();
    }

    // Components' own checks, once every reference is in place. Objects whose references already
    // failed are skipped: their fault has been told and their checks would only repeat it.
    void ValidateBuilt() {
        for (const auto& [c, file] : built_) {
            GameObject& o = c->gameObject();
            if (std::find(refFailed_.begin(), refFailed_.end(), &o) != refFailed_.end()) continue;
            ContentErrors found;
            c->Validate(found);
            for (auto& e : found) {
                if (e.file.empty()) e.file = *file;
                if (e.objectPath.empty()) e.objectPath = o.Path();
                if (e.component.empty()) e.component = std::string(TypeNameOf(*c));
                errors_.push_back(std::move(e));
            }
        }
        built_.clear();
    }

    Scene* scene_;  // the scene being built (a prototype's holder while one is built)
    std::string contentDir_;
    const std::string codeFile_ = "<code>";  // where a template placed by code is placed from
    ContentErrors errors_;
    std::vector<PendingRef> refs_;
    std::vector<std::pair<Component*, const std::string*>> built_;  // component, the file it came from
    std::vector<GameObject*> refFailed_;
    std::map<std::string, std::shared_ptr<const json>> templates_;
    std::map<std::string, std::string> templateFiles_;
    std::vector<std::string> including_;  // templates being built, outermost first
    std::size_t objects_ = 0;
    bool full_ = false;

    const bool fromPrototypes_;
    const bool deferMarked_;
    bool refused_ = false;  // a prototype could not be built or placed
    bool placedPrototype_ = false;
    int deepest_ = 0;  // the deepest template level placed so far in the prototype being built
    std::vector<ParsedTemplate>* placedSink_ = nullptr;  // what the prototype being built places
    std::vector<Component*> made_;
    Prototype::Scratch scratch_;
    std::unordered_set<const PrototypeCache::Entry*> currentInBuild_;
};

void LogErrors(const ContentErrors& errors) {
    for (const auto& e : errors) spdlog::error("content: {}", e.ToString());
}

// Runs one build; the builder checks every value before it reads it, and this is the net under anything
// it missed.
template <class Build>
void Guarded(Builder& b, const std::string& where, const Build& build) {
    try {
        build();
    } catch (const json::exception& e) {
        b.errors().push_back({where, {}, {}, {}, std::string("unreadable content: ") + e.what()});
    }
}

// Moves the children of `owner` from `first` on into a scene that never wakes and drops them with it.
void DropChildren(GameObject& owner, std::size_t first) {
    auto trash = Scene::MakeStaging(owner.world());
    GameObject* bin = owner.world().CreateObject("dropped", nullptr, trash.get());
    while (owner.childCount() > first) owner.GetChild(first)->SetParent(bin);
}

// As a scene build: from prototypes, and from JSON again when that meets a problem, so that the messages
// name their places. Content that fails here was changed or never checked; its level stays empty.
void TemplateChildren::Build(GameObject& owner) {
    const json& list = doc_->at("children");
    const std::size_t first = owner.childCount();
    {
        Builder fast(*owner.scene(), contentDir_, TemplateBuild::FromPrototypes, MarkedChildren::WhenActive);
        Guarded(fast, file_, [&] { fast.BuildLateChildren(list, owner, file_, depth_, including_); });
        if (fast.clean()) return;
        if (fast.readAsJson()) {
            LogErrors(fast.errors());
            return DropChildren(owner, first);
        }
    }
    DropChildren(owner, first);
    Builder plain(*owner.scene(), contentDir_, TemplateBuild::FromJson, MarkedChildren::WhenActive);
    Guarded(plain, file_, [&] { plain.BuildLateChildren(list, owner, file_, depth_, including_); });
    if (plain.errors().empty()) return;
    LogErrors(plain.errors());
    DropChildren(owner, first);
}

}  // namespace

ContentErrors BuildSceneFile(Scene& scene, const std::string& file, const std::string& contentDir,
                             TemplateBuild how, MarkedChildren marked) {
    // A build from prototypes that meets any problem is done again the plain way, reading every placement
    // from its JSON, so that each message names the place of the fault as a plain build does (and a
    // prototype the build cannot use costs only time). It starts from an empty scene, so that paths from
    // the scene's roots find the same objects in its own staging scene.
    if (how == TemplateBuild::FromPrototypes && scene.rootCount() == 0) {
        auto staging = Scene::MakeStaging(scene.world());
        Builder fast(*staging, contentDir, TemplateBuild::FromPrototypes, marked);
        Guarded(fast, file, [&] { fast.BuildScene(file); });
        if (fast.clean() || fast.readAsJson()) {
            while (staging->rootCount() > 0) staging->GetRoot(0)->MoveToScene(scene);
            return std::move(fast.errors());
        }
    }
    Builder plain(scene, contentDir, TemplateBuild::FromJson, marked);
    Guarded(plain, file, [&] { plain.BuildScene(file); });
    return std::move(plain.errors());
}

bool BuildSceneFromContent(Scene& scene, const std::string& contentDir) {
    const auto file = SceneFilePath(contentDir, scene.name());
    if (!file) {
        spdlog::error("content: scene name '{}' is not a plain relative name; refused", scene.name());
        return false;
    }
    const ContentErrors errors =
        BuildSceneFile(scene, *file, contentDir, TemplateBuild::FromPrototypes, MarkedChildren::WhenActive);
    LogErrors(errors);
    return errors.empty();
}

std::shared_ptr<SharedParses> MakeSharedParses() {
    return std::make_shared<SharedParses>();
}

void ShareParsedFiles(World& world, std::shared_ptr<SharedParses> parses) {
    world.systems().Own<ParsedCache>().shared = std::move(parses);
}

ContentErrors BuildTemplateFile(Scene& scene, const std::string& templateName,
                                const std::string& contentDir) {
    Builder plain(scene, contentDir);
    Guarded(plain, templateName, [&] { plain.BuildTemplateInstance(templateName, nullptr); });
    return std::move(plain.errors());
}

ContentErrors ValidateSceneFile(const std::string& file, const std::string& contentDir) {
    World world;
    auto staging = Scene::MakeStaging(world);
    return BuildSceneFile(*staging, file, contentDir);
}

GameObject* InstantiateTemplate(World& world, const std::string& contentDir, const std::string& templateName,
                                GameObject* parent, Scene* scene) {
    auto staging = Scene::MakeStaging(world);
    GameObject* o = nullptr;
    {
        Builder fast(*staging, contentDir, TemplateBuild::FromPrototypes);
        Guarded(fast, templateName, [&] { o = fast.BuildTemplateInstance(templateName, nullptr); });
        if (!fast.clean()) {
            if (fast.readAsJson()) {
                LogErrors(fast.errors());
                return nullptr;
            }
            o = nullptr;
        }
    }
    if (!o) {
        // Told the plain way, as BuildSceneFile does.
        staging = Scene::MakeStaging(world);
        Builder plain(*staging, contentDir);
        Guarded(plain, templateName, [&] { o = plain.BuildTemplateInstance(templateName, nullptr); });
        if (!plain.errors().empty() || !o) {
            LogErrors(plain.errors());
            return nullptr;
        }
    }
    if (parent)
        o->SetParent(parent);
    else
        o->MoveToScene(scene ? *scene : *world.GetScene(0));
    return o;
}

}  // namespace platform
