// What one UI object shows, as a line of JSON, so that a page's tests and benches can read the game's
// labels and find its controls without reading pixels: the web build exports it to the page.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}  // namespace platform

namespace app {

// For the object at `path` ("/Canvas/Hud/Score/Value"):
//   {"found":true,"active":B,"text":S,"rect":[x,y,w,h],"window":[w,h],"playArea":[x,y,w,h]}
// `text` is its text label's ("" without one); `rect` its rectangle on the screen (zeros when it has
// none) and `playArea` the play area's, both in logical window pixels from the top-left corner, like
// `window`'s size; a switch adds "on":B. A path that names nothing gives
// {"found":false,"window":...,"playArea":...}.
std::string UiProbe(platform::Engine& engine, std::string_view path);

}  // namespace app
