#include "platform/render/gl/RenderShaders.hpp"

namespace platform::shaders {

// Software GL runs every branch of a shader for every pixel (both sides of an `if`, lanes masked), so
// each kind of work has a program of its own and per-pixel work is kept to what changes within a
// triangle. Lighting is summed in linear light. The diffuse term wraps a little past the terminator
// and the ambient blends sky and ground tones by the normal's height, which keeps shadows soft; both
// depend on the normal alone, so they are taken once a vertex.
const char* const kLitVertexCommon = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform float uEmission;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec3 vToEye;
// Colours arrive as authored (sRGB); the result is linear, unlit where the model glows.
vec3 LitDiffuse(vec3 n, vec3 authored) {
    vec3 albedo = pow(max(authored, vec3(0.0)), vec3(2.2));
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < uLightCount; ++i)
        light += uLightColor[i] * max((dot(n, -uLightDirection[i]) + 0.25) / 1.25, 0.0);
    return mix(albedo * light, albedo, uEmission);
}
vec4 Place() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vToEye = uCameraPosition - world.xyz;
    return uViewProjection * world;
}
)";

// Distance fog towards the horizon colour, per pixel: a triangle of the ground spans more than the
// fog's whole range. uFog turns the distance into the fog's share (scale, offset; zero: no fog).
const char* const kFogFragmentCommon = R"(uniform vec3 uFogColor;
uniform vec2 uFog;
vec3 Fogged(vec3 color, vec3 toEye) {
    return mix(color, uFogColor, clamp(length(toEye) * uFog.x + uFog.y, 0.0, 1.0));
}
)";

// Matte models: their whole colour is known at the vertices, converted to display values there.
const char* const kMatteVertex = R"(out vec4 vColor;
void main() {
    gl_Position = Place();
    vec4 base = aColor * uColor;
    vec3 lit = LitDiffuse(normalize(uNormalMatrix * aNormal), base.rgb);
    vColor = vec4(pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
}
)";

const char* const kMatteFragment = R"(in vec3 vToEye;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(Fogged(vColor.rgb, vToEye), vColor.a);
}
)";

// Models with a highlight: the diffuse part comes from the vertices, the highlight (a power of 40,
// taken by squaring) is found per pixel since it is far smaller than a triangle.
const char* const kShinyVertex = R"(out vec3 vNormal;
out vec3 vDiffuse;
out float vAlpha;
void main() {
    gl_Position = Place();
    vNormal = uNormalMatrix * aNormal;
    vec4 base = aColor * uColor;
    vDiffuse = LitDiffuse(normalize(vNormal), base.rgb);
    vAlpha = base.a;
}
)";

// uSpecular already carries the share that emission leaves lit. The display conversion approximates
// pow(x, 1 / 2.2) within 2/255 with two square roots, which software GL does far faster than a pow.
const char* const kShinyFragment = R"(in vec3 vToEye;
in vec3 vNormal;
in vec3 vDiffuse;
in float vAlpha;
uniform float uSpecular;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
out vec4 fragColor;
float Pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x8;
}
vec3 ToDisplay(vec3 linear) {
    vec3 s = sqrt(linear);
    return mix(sqrt(s), s, 0.875);
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(vToEye);
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = -uLightDirection[i];
        if (dot(n, l) >= 0.0) highlight += uLightColor[i] * Pow40(max(dot(n, normalize(l + toEye)), 0.0));
    }
    vec3 color = ToDisplay(clamp(vDiffuse + highlight * uSpecular, 0.0, 1.0));
    fragColor = vec4(Fogged(color, vToEye), vAlpha);
}
)";

// A grid over the screen; each vertex's view ray picks its colour by elevation, and the sun's glow by
// its angle to the sun. Both change slowly across the screen, so the pixels only blend them.
const char* const kSkyVertex = R"(layout(location = 0) in vec2 aNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uSunDirection;
uniform vec4 uSun;
uniform float uSunSize;
out vec3 vColor;
out vec3 vDirection;
out float vGlow;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(aNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(aNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float e = clamp(dir.y, -1.0, 1.0);
    float t = pow(abs(e), max(uExponent, 0.01));
    vColor = e >= 0.0 ? mix(uHorizon, uTop, t) : mix(uHorizon, uBottom, t);
    float angle = degrees(acos(clamp(dot(dir, uSunDirection), -1.0, 1.0)));
    vGlow = uSun.a > 0.0 ? exp(-angle / max(uSunSize * 2.5, 0.1)) * 0.5 * uSun.a : 0.0;
    vDirection = dir;
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

// A little noise hides banding in slow gradients (a cheap hash of the pixel's place, no sine).
const char* const kSkyFragmentCommon = R"(in vec3 vColor;
in vec3 vDirection;
in float vGlow;
uniform vec3 uSunDirection;
uniform vec4 uSun;
out vec4 fragColor;
void Finish(float sun) {
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(mix(vColor, uSun.rgb, clamp(sun, 0.0, 1.0)) + (n - 0.5) / 255.0, 1.0);
}
)";

const char* const kSkyFragment = R"(void main() {
    Finish(vGlow);
}
)";

// The sun's core has a sharp rim, so it is found per pixel, and only drawn when it can be in view.
// uSunCore holds the cosines of its rim's outer and inner edge.
const char* const kSkySunFragment = R"(uniform vec2 uSunCore;
void main() {
    float c = dot(normalize(vDirection), uSunDirection);
    Finish(smoothstep(uSunCore.x, uSunCore.y, c) * uSun.a + vGlow);
}
)";

}  // namespace platform::shaders
