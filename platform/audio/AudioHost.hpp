// What the sound device needs from the system it runs on; each build links its own side
// (AudioHost.desktop.cpp, AudioHost.web.cpp). A browser starts a page's audio suspended until the
// player touches the page, and a touch begins no user gesture (its end does), so the page's audio
// resumes on every tap, click or key while it is not running; and a page out of sight goes quiet at
// once, while its frames (and so the game's own pause) wait for it to come back. Main thread only.
#pragma once

namespace platform {

// Called once the sound device is open.
void WatchAudioHost();

}  // namespace platform
