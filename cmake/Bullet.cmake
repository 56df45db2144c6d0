# Bullet's maths, collision and dynamics, compiled into every build (desktop GCC and Clang, the web) from
# the Debian source package that scripts/deps unpacks into build/deps/, with one set of settings: single
# precision and scalar (btScalar.h turns SIMD on only for Apple and MSVC targets), -O2, no fused
# multiply-add, and its float maths (sin, cos, atan2, pow, exp...) sent to our portable ones through a
# patched copy of btScalar.h, so that every build steps the same world bit for bit. Defines rl_bullet.
file(GLOB RL_BULLET_FOUND LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/build/deps/src/bullet-[0-9]*")
list(SORT RL_BULLET_FOUND)
list(POP_BACK RL_BULLET_FOUND RL_BULLET_SOURCE)
if(NOT RL_BULLET_SOURCE OR NOT EXISTS "${RL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
  message(FATAL_ERROR "Bullet's source is missing from build/deps/src/: run scripts/deps")
endif()
set(RL_BULLET_DIR "${CMAKE_BINARY_DIR}/bullet")
# A copy of the three modules; btScalar.h is written apart below, so a second configure touches nothing.
file(COPY "${RL_BULLET_SOURCE}/src/LinearMath" "${RL_BULLET_SOURCE}/src/BulletCollision"
  "${RL_BULLET_SOURCE}/src/BulletDynamics" DESTINATION "${RL_BULLET_DIR}"
  FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "btScalar.h" EXCLUDE)
file(COPY "${RL_BULLET_SOURCE}/src/btLinearMathAll.cpp" "${RL_BULLET_SOURCE}/src/btBulletCollisionAll.cpp"
  "${RL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp" "${RL_BULLET_SOURCE}/src/btBulletCollisionCommon.h"
  "${RL_BULLET_SOURCE}/src/btBulletDynamicsCommon.h" DESTINATION "${RL_BULLET_DIR}")

file(READ "${RL_BULLET_SOURCE}/src/LinearMath/btScalar.h" RL_BT_SCALAR)
set(RL_BT_PORTABLE sin cos tan atan atan2 exp log pow)
foreach(fn ${RL_BT_PORTABLE})
  # The single-precision forms: "{ return sinf(x); }", "{ return atan2f(x, y); }".
  string(REGEX MATCH "return ${fn}f\\([^)]*\\);" found "${RL_BT_SCALAR}")
  if(NOT found)
    message(FATAL_ERROR "Bullet's btScalar.h has no 'return ${fn}f(...)': its float maths cannot be patched")
  endif()
  string(REGEX REPLACE "return ${fn}f\\(" "return rl_portable_${fn}f(" RL_BT_SCALAR "${RL_BT_SCALAR}")
endforeach()
# asin and acos clamp their argument first, then call the C library.
foreach(fn asin acos)
  string(REGEX REPLACE "return ${fn}f\\(" "return rl_portable_${fn}f(" RL_BT_SCALAR "${RL_BT_SCALAR}")
endforeach()
string(REGEX MATCHALL "return (sin|cos|tan|asin|acos|atan|atan2|exp|log|pow)f\\(" left "${RL_BT_SCALAR}")
if(left)
  message(FATAL_ERROR "Bullet's btScalar.h still calls the C library: ${left}")
endif()
set(RL_BT_DECLARE "extern \"C\" {
float rl_portable_sinf(float); float rl_portable_cosf(float); float rl_portable_tanf(float);
float rl_portable_asinf(float); float rl_portable_acosf(float); float rl_portable_atanf(float);
float rl_portable_atan2f(float, float); float rl_portable_expf(float); float rl_portable_logf(float);
float rl_portable_powf(float, float);
}
")
# Declared just before Bullet's own inline maths, which call them.
string(REPLACE "#define BT_LARGE_FLOAT" "${RL_BT_DECLARE}#define BT_LARGE_FLOAT" RL_BT_SCALAR "${RL_BT_SCALAR}")
file(WRITE "${CMAKE_BINARY_DIR}/btScalar.h.patched" "${RL_BT_SCALAR}")
configure_file("${CMAKE_BINARY_DIR}/btScalar.h.patched" "${RL_BULLET_DIR}/LinearMath/btScalar.h" COPYONLY)

add_library(rl_bullet STATIC "${RL_BULLET_DIR}/btLinearMathAll.cpp" "${RL_BULLET_DIR}/btBulletCollisionAll.cpp"
  "${RL_BULLET_DIR}/btBulletDynamicsAll.cpp")
# Bullet's own settings alone, in every build: none of the project's warnings, sanitizers or coverage,
# optimised even in a debug build (the physics of the tests would crawl otherwise).
set_target_properties(rl_bullet PROPERTIES COMPILE_OPTIONS "-O2;-ffp-contract=off;-w")
target_include_directories(rl_bullet SYSTEM PUBLIC "${RL_BULLET_DIR}")
target_link_libraries(rl_bullet PUBLIC rl_portable_math)
