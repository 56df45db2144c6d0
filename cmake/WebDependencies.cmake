# The web build's libraries: what scripts/deps --web built into build/web-deps/ (SDL2, SDL2_mixer,
# fmt, GoogleTest; Bullet is compiled here, as in every build) and its folder of header-only libraries, under the native build's target names.
set(RL_WEB_PREFIX "${RL_WEB_DEPS}/prefix")
set(RL_WEB_INCLUDE "${RL_WEB_DEPS}/include")
# pkg-config sees only the libraries built for the web, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${RL_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
include(${CMAKE_CURRENT_LIST_DIR}/Bullet.cmake)
find_package(fmt REQUIRED PATHS "${RL_WEB_PREFIX}" NO_DEFAULT_PATH)
if(RL_TESTS)
  find_package(GTest REQUIRED CONFIG PATHS "${RL_WEB_PREFIX}" NO_DEFAULT_PATH)
endif()

function(rl_header_only target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${RL_WEB_INCLUDE}"
    INTERFACE_INCLUDE_DIRECTORIES "${RL_WEB_INCLUDE}")
endfunction()
rl_header_only(nlohmann_json::nlohmann_json)
rl_header_only(CLI11::CLI11)
rl_header_only(glm::glm)
rl_header_only(spdlog::spdlog)
set_property(TARGET spdlog::spdlog APPEND PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
set(STB_INCLUDE_DIR "${RL_WEB_INCLUDE}")
# WebGL2 comes with emscripten; there is no GL loader to link.
add_library(rl_gl INTERFACE)
target_link_options(rl_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# No threads on the web: an empty target keeps the native link lines.
add_library(Threads::Threads INTERFACE IMPORTED)

# C++ exceptions through wasm's own exception handling: no cost on paths that do not throw.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fwasm-exceptions>)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1
  # SDL 2.26's audio needs two JavaScript helpers that this emscripten does not pull in itself; they are
  # named in a file because their "$" does not survive the build tool's and the shell's quoting.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/WebLibraryFuncs.txt")

# A program that runs under node: the shell's environment, and its exit status is node's. It sees the
# host's files (the unit suite, the fuzz loop), or with FILES_BY_FLAGS only what these scripts mount
# and copy in (the game, cmake/WebNodeFiles.js).
function(rl_web_node_program target)
  cmake_parse_arguments(PARSE_ARGV 1 node "" "" "FILES_BY_FLAGS")
  set(scripts ${PROJECT_SOURCE_DIR}/cmake/WebNodeEnv.js ${node_FILES_BY_FLAGS})
  if(node_FILES_BY_FLAGS)
    target_link_options(${target} PRIVATE -lnodefs.js)
  else()
    target_link_options(${target} PRIVATE -sNODERAWFS=1)
  endif()
  target_link_options(${target} PRIVATE -sEXIT_RUNTIME=1)
  foreach(script IN LISTS scripts)
    target_link_options(${target} PRIVATE "--pre-js=${script}")
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${scripts})
endfunction()
