#pragma once
// The two programs everything is drawn with: meshes (unlit or lit) and streamed sprites (texts,
// particles, the interface). The version line is added by Program for the context in use.
namespace engine::gl::shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec4 uMainST;
out vec2 vUv;
out vec3 vNormal;
void main() {
  vUv = aUv * uMainST.xy + uMainST.zw;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * uColor;
  if (c.a < 0.004) discard;
  if (uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
  }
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
