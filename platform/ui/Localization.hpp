// The translation table: translation names ("Use", "CodeNames/FirstBlood") to the texts shown, read from
// content/text/<language>.json. Nested JSON objects flatten into "Outer/Inner" names. A name the table
// lacks shows as itself and is logged once.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class Localization {
public:
    // Replaces the table with the file's; false (logged, table left empty) when the file is missing or bad.
    bool LoadFile(const std::string& path);
    void Set(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }
    bool Has(std::string_view name) const { return texts_.find(name) != texts_.end(); }
    std::size_t size() const { return texts_.size(); }

    // The text for `name`; the name itself, logged the first time, when the table has no such entry.
    std::string Text(std::string_view name);

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace platform
