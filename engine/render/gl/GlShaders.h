#pragma once
// The two programs everything is drawn with: meshes (unlit or lit, instanced) and streamed sprites (texts,
// particles, the interface). The version line is added by Program for the context in use.
namespace engine::gl::shaders {

// Meshes are drawn instanced: each instance brings its model matrix (the three rows of a transform's
// matrix; the fourth is always 0 0 0 1) and colour, so renderers that share a
// mesh and a material's look are one draw whatever their colours. The fragment programs are built twice:
// with BLENDED defined for what blends (nearly clear pixels are dropped), and without for solid meshes,
// whose pixels are all opaque: a program that never discards lets the depth test run before shading. And
// with TEXTURED for materials with a picture; without, no texture coordinates are carried to the pixels.
// The colour is the instance's, the same at every corner, so it is not interpolated.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModelRow0;
layout(location = 4) in vec4 aModelRow1;
layout(location = 5) in vec4 aModelRow2;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uMainST;
uniform highp int uLit;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec3 vNormal;
flat out vec4 vColor;
void main() {
  vec4 p = vec4(aPosition, 1.0);
#ifdef TEXTURED
  vUv = aUv * uMainST.xy + uMainST.zw;
#endif
  // The inverse transpose of a rotation and scale: each axis divided by its squared length.
  mat3 m = transpose(mat3(aModelRow0.xyz, aModelRow1.xyz, aModelRow2.xyz));
  vNormal = uLit == 1 ? m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))) : aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(dot(aModelRow0, p), dot(aModelRow1, p), dot(aModelRow2, p), 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec3 vNormal;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform highp int uLit;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = texture(uTexture, vUv) * vColor;
#else
  vec4 c = vColor;
#endif
#ifdef BLENDED
  if (c.a < 0.004) discard;
#endif
  if (uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = c;
}
)";

// Flat-lit meshes: each face lit by its own plane, worked out from how the world position changes across
// the pixel, so the mesh's normals are not read and corners are shared between faces.
inline constexpr const char* kFlatMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModelRow0;
layout(location = 4) in vec4 aModelRow1;
layout(location = 5) in vec4 aModelRow2;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uMainST;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec3 vWorld;
flat out vec4 vColor;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(aModelRow0, p), dot(aModelRow1, p), dot(aModelRow2, p), 1.0);
#ifdef TEXTURED
  vUv = aUv * uMainST.xy + uMainST.zw;
#endif
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kFlatMeshFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec3 vWorld;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = texture(uTexture, vUv) * vColor;
#else
  vec4 c = vColor;
#endif
#ifdef BLENDED
  if (c.a < 0.004) discard;
#endif
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
  c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
  fragColor = c;
}
)";

inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  // Mipmap level from the less squeezed axis: a nine-slice strip squashed one way stays sharp.
  vec2 dx = dFdx(vUv), dy = dFdy(vUv);
  float m = min(length(dx), length(dy));
  vec4 c = textureGrad(uTexture, vUv, vec2(m, 0.0), vec2(0.0, m)) * vColor;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

}  // namespace engine::gl::shaders
