// The transcendental functions the simulation uses (sin, cos, tan, asin, acos, atan, atan2, exp, exp2,
// log, pow, cbrt), giving the same bits in every build: the C libraries of the desktop and of the web
// build round them differently in the last bit, which a physics step then grows into another world.
// Hand-written because no packaged library promises bits across C libraries: each works in double with
// plain +, -, *, / and sqrt only (all exactly rounded by IEEE 754, no fused multiply-add: the build
// turns contraction off), and rounds to float once. Within one float ulp of the exact value for the
// arguments play meets (angles up to a million radians). Bullet calls the rl_portable_* forms through
// its patched btScalar.h (cmake/Bullet.cmake). Any thread.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

extern "C" {
float rl_portable_sinf(float x);
float rl_portable_cosf(float x);
float rl_portable_tanf(float x);
float rl_portable_asinf(float x);
float rl_portable_acosf(float x);
float rl_portable_atanf(float x);
float rl_portable_atan2f(float y, float x);
float rl_portable_expf(float x);
float rl_portable_logf(float x);
float rl_portable_powf(float x, float y);
}

namespace platform::pm {

inline float Sin(float x) {
    return rl_portable_sinf(x);
}
inline float Cos(float x) {
    return rl_portable_cosf(x);
}
inline float Tan(float x) {
    return rl_portable_tanf(x);
}
inline float Asin(float x) {
    return rl_portable_asinf(x);
}
inline float Acos(float x) {
    return rl_portable_acosf(x);
}
inline float Atan(float x) {
    return rl_portable_atanf(x);
}
inline float Atan2(float y, float x) {
    return rl_portable_atan2f(y, x);
}
inline float Exp(float x) {
    return rl_portable_expf(x);
}
inline float Log(float x) {
    return rl_portable_logf(x);
}
inline float Pow(float x, float y) {
    return rl_portable_powf(x, y);
}
float Exp2(float x);
float Cbrt(float x);
// The natural logarithm in double, for draws made in double (platform/core/PortableRandom).
double LogD(double x);
// Sine and cosine of one angle, reduced once.
void SinCos(float x, float& s, float& c);

// A rotation of `radians` about the unit `axis` (glm::angleAxis with the functions above).
glm::quat AngleAxis(float radians, const glm::vec3& axis);
// Spherical interpolation from a to b (glm::slerp with the functions above): the short way round, and a
// straight blend when the two are almost the same.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace platform::pm
