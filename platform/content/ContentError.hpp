// Problems found in scene and template files, each naming where it is: file, object path,
// component and field (and the JSON location when the parser gives one).
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ContentError {
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    std::string message;

    // "content/Scenes/Start.scene.json: object 'Canvas/Bar', component 'LoadingPanel', field 'loadTime': ..."
    std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

// A component's own check names only the field; the loader fills in file, object and component.
void AddFieldError(ContentErrors& out, std::string field, std::string message);

}  // namespace platform
