#include "platform/render/gl/RenderShaders.hpp"

namespace platform::shaders {

const char* const kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uColor;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vAlbedo;
// Colours arrive as authored (sRGB). A model's colour is constant over each of its triangles, so the
// conversion to linear light is made here, once a vertex, instead of once a pixel.
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec4 base = aColor * uColor;
    vAlbedo = vec4(pow(max(base.rgb, vec3(0.0)), vec3(2.2)), base.a);
    gl_Position = uViewProjection * world;
}
)";

// Lighting is summed in linear light and converted back. The diffuse term wraps a little past the
// terminator and the ambient blends sky and ground tones by the normal's height, which keeps shadows
// soft. Models without a highlight skip its terms; its power of 40 is taken by squaring, which software
// GL does far faster than a general pow.
const char* const kLitFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec4 vAlbedo;
uniform float uSpecular;
uniform float uEmission;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
float Pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x8;
}
void main() {
    vec3 albedo = vAlbedo.rgb;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 highlight = vec3(0.0);
    vec3 toEye = uSpecular != 0.0 ? normalize(uCameraPosition - vWorld) : vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = -uLightDirection[i];
        float ndl = dot(n, l);
        light += uLightColor[i] * max((ndl + 0.25) / 1.25, 0.0);
        if (uSpecular != 0.0 && ndl >= 0.0)
            highlight += uLightColor[i] * (Pow40(max(dot(n, normalize(l + toEye)), 0.0)) * uSpecular);
    }
    vec3 lit = mix(albedo * light + highlight, albedo, uEmission);
    vec3 color = pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 2.2));
    if (uFog.y > uFog.x) {
        float f = clamp((length(uCameraPosition - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, vAlbedo.a);
}
)";

// One triangle over the whole screen; each pixel's view ray picks its colour by elevation.
const char* const kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uSunDirection;
uniform vec4 uSun;
uniform float uSunSize;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float e = clamp(dir.y, -1.0, 1.0);
    float t = pow(abs(e), max(uExponent, 0.01));
    vec3 color = e >= 0.0 ? mix(uHorizon, uTop, t) : mix(uHorizon, uBottom, t);
    if (uSun.a > 0.0) {
        float angle = degrees(acos(clamp(dot(dir, uSunDirection), -1.0, 1.0)));
        float core = 1.0 - smoothstep(uSunSize * 0.5, uSunSize * 0.5 + 0.75, angle);
        float glow = exp(-angle / max(uSunSize * 2.5, 0.1)) * 0.5;
        color = mix(color, uSun.rgb, clamp((core + glow) * uSun.a, 0.0, 1.0));
    }
    // A little noise hides banding in slow gradients.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(color + (n - 0.5) / 255.0, 1.0);
}
)";

}  // namespace platform::shaders
