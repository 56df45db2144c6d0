// The UI component types that scene files may name, registered in one file.
#pragma once

namespace platform {

// The engine is a static library: a file that nothing calls into is left out of the program, and with
// it any registration it holds. The UI system calls this (it does nothing) so the file, and every type
// it registers, is always linked in.
void LinkUiComponentTypes();

}  // namespace platform
