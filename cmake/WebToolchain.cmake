# Toolchain of the web preset: Debian's emscripten, through the wrappers scripts/deps --web writes into
# build/web-deps/bin so every compile and link uses the build tree's writable emscripten cache.
get_filename_component(RL_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps" ABSOLUTE)
if(NOT EXISTS "${RL_WEB_DEPS}/stamps/googletest")
  message(FATAL_ERROR "The web build's libraries are missing: run scripts/deps --web")
endif()
set(ENV{EM_CONFIG} "${RL_WEB_DEPS}/emscripten/config")
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(CMAKE_C_COMPILER "${RL_WEB_DEPS}/bin/emcc")
set(CMAKE_CXX_COMPILER "${RL_WEB_DEPS}/bin/em++")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The libraries built from source live here; nothing is looked up on the host.
list(APPEND CMAKE_FIND_ROOT_PATH "${RL_WEB_DEPS}/prefix")
