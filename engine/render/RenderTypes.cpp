// Level-data names of the rendering components, and the loaders of materials and pictures.
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAndPictureCheck.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureAnimator.h"

namespace engine {

// The parameter is unnamed because only its type matters: it picks the overload, so any value of
// the enum will do in a call. std::pair deduces const char* for each literal, which gives the
// elements one type whatever the length of the name, as std::array needs to work out its size from
// the list.
constexpr auto enumEntries(LightType) {
  return std::array{std::pair{"directional", LightType::Directional}, std::pair{"point", LightType::Point},
                    std::pair{"spot", LightType::Spot}};
}
constexpr auto enumEntries(CameraClear) {
  return std::array{std::pair{"solidColor", CameraClear::SolidColor}, std::pair{"skybox", CameraClear::Skybox},
                    std::pair{"depthOnly", CameraClear::DepthOnly}, std::pair{"nothing", CameraClear::Nothing}};
}
// The strings are what data files spell out, so renaming one breaks the files that use it, while
// an enumerator can be renamed in the code alone.
constexpr auto enumEntries(Shader) {
  return std::array{std::pair{"unlit", Shader::Unlit}, std::pair{"lit", Shader::Lit},
                    std::pair{"unlitTransparent", Shader::UnlitTransparent},
                    std::pair{"litTransparent", Shader::LitTransparent}, std::pair{"additive", Shader::Additive},
                    std::pair{"litFlat", Shader::LitFlat}};
}

namespace {

// Builds a material from its JSON file, starting from the defaults of Material and changing only
// what the keys name. nlohmann::json keeps object keys sorted, so the loop meets them in
// alphabetical order, not in file order: renderQueue is read before shader, and textures comes
// last. The result is shared as const; a renderer that wants to change it works on a copy, made by
// Renderer::material().
std::shared_ptr<const Material> loadMaterial(Assets& assets, const std::string& path) {
  nlohmann::json doc;
  try {
    // An AssetError leaves with its own type, and another std::runtime_error becomes a
    // LevelDataError with the same text. The first handler that matches wins, so the AssetError
    // one has to stay in front.
    doc = parseJsonText(assets.readText(path), path);
  } catch (const AssetError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw LevelDataError(e.what());
  }
  BindContext ctx;
  ctx.file = path;
  ctx.assets = &assets;
  // Checked ahead of the loop because it.key() is only allowed while iterating over an object; on
  // the elements of an array it would throw the JSON library's own exception instead.
  if (!doc.is_object()) ctx.fail("a material file holds one JSON object");
  auto m = std::make_shared<Material>();
  m->name = path;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Set before the value is read, so that a failure raised through ctx carries the key it
    // belongs to.
    ctx.field = it.key();
    const auto& v = it.value();
    if (it.key() == "shader") {
      FieldCodec<Shader>::read(m->shader, v, ctx);
      // A transparent shader moves the material to queue 3000 unless the file chose 2500 or more.
      // This relies on renderQueue sorting ahead of shader, so its value is already in place: a
      // file with 2600 keeps 2600, and one with 2000 ends at 3000, whichever key it writes first.
      if (m->transparent() && m->renderQueue < 2500) m->renderQueue = 3000;
    } else if (it.key() == "color") {
      Color c;
      FieldCodec<Color>::read(c, v, ctx);
      m->setColor(c);
    } else if (it.key() == "mainTexture") {
      std::shared_ptr<const Texture> t;
      FieldCodec<std::shared_ptr<const Texture>>::read(t, v, ctx);
      m->setMainTexture(t);
    } else if (it.key() == "mainTextureOffset") {
      glm::vec2 o;
      FieldCodec<glm::vec2>::read(o, v, ctx);
      m->setMainTextureOffset(o);
    } else if (it.key() == "mainTextureScale") {
      glm::vec2 s;
      FieldCodec<glm::vec2>::read(s, v, ctx);
      m->setMainTextureScale(s);
    } else if (it.key() == "cullBackFaces") {
      FieldCodec<bool>::read(m->cullBackFaces, v, ctx);
    } else if (it.key() == "renderQueue") {
      FieldCodec<int>::read(m->renderQueue, v, ctx);
    } else if (it.key() == "textures") {
      if (!v.is_object()) ctx.fail("expected an object of named textures");
      for (auto t = v.begin(); t != v.end(); ++t) {
        // A copy, so that the longer field name stays with this entry: for a texture called
        // _MainTex the slot's field is textures._MainTex, while ctx still says textures.
        BindContext slot = ctx;
        slot.field = "textures." + t.key();
        if (!t.value().is_object()) slot.fail("expected {\"texture\": path, \"offset\": [x, y], \"scale\": [x, y]}");
        // Each of the three keys is optional, and a missing one leaves that part of the material
        // alone. They come sorted too, so offset and scale reach the material before the texture
        // does.
        for (auto k = t.value().begin(); k != t.value().end(); ++k) {
          if (k.key() == "texture") {
            std::shared_ptr<const Texture> tex;
            FieldCodec<std::shared_ptr<const Texture>>::read(tex, k.value(), slot);
            m->setTexture(t.key(), tex);
          } else if (k.key() == "offset" || k.key() == "scale") {
            glm::vec2 xy;
            FieldCodec<glm::vec2>::read(xy, k.value(), slot);
            if (k.key() == "offset") m->setTextureOffset(t.key(), xy);
            else m->setTextureScale(t.key(), xy);
          } else {
            slot.fail("unknown key \"" + k.key() + "\"");
          }
        }
      }
    } else {
      // A misspelt key is reported as a failure, not skipped, so a new material setting needs its
      // own branch above.
      ctx.fail("unknown key");
    }
  }
  return m;
}

// Describes a picture by its header alone; no pixels are read here. The texture keeps the path as
// it was given, and the resolved one serves for reading and for the message.
std::shared_ptr<const Texture> loadTexture(Assets& assets, const std::string& path) {
  auto t = std::make_shared<Texture>();
  t->path = path;
  const std::string full = assets.resolve(path).string();
  // Tested ahead of the header, since readPngSize also returns false for a file it cannot open and
  // the message would then blame the format.
  if (!assets.exists(path)) throw AssetError("picture \"" + path + "\" not found (looked in " + full + ")");
  if (!readPngSize(full, t->width, t->height)) throw AssetError("picture \"" + path + "\" is not a PNG file");
  // The limit is inclusive: 16384 × 16384 passes, 16385 × 1 does not.
  if (t->width > kMaxPictureSide || t->height > kMaxPictureSide)
    throw AssetError("picture \"" + path + "\" is " + std::to_string(t->width) + " × " + std::to_string(t->height) +
                     " pixels; a side may be at most " + std::to_string(kMaxPictureSide));
  return t;
}

}  // namespace

// Loaders and the scene check go to static functions of Assets and SceneManager; only the
// component types go into the given registry. Each string is the name used in level data and may
// differ from the member it is tied to, as "materials" does from sharedMaterials and "lightType"
// from type.
void registerRenderTypes(TypeRegistry& registry) {
  Assets::registerLoader<Material>(loadMaterial);
  Assets::registerLoader<Texture>(loadTexture);

  // The messages are changed in place, each getting the scene's path in front, because the check
  // itself is handed only assets and objects and cannot tell which scene they came from.
  SceneManager::addSceneCheck([](const std::string& scene, World& world) {
    std::vector<const GameObject*> objects(world.objects().begin(), world.objects().end());
    auto problems = checkMeshesAndPictures(world.assets(), objects);
    for (auto& problem : problems) problem = SceneManager::scenePath(scene) + ": " + problem;
    return problems;
  });

  registry.add<Camera>("Camera")
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("fitSize", &Camera::fitSize)
      .field("clipToFit", &Camera::clipToFit)
      .field("clipSize", &Camera::clipSize)
      .field("backdropOrder", &Camera::backdropOrder)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("clearFlags", &Camera::clearFlags)
      .field("depth", &Camera::depth)
      .field("rect", &Camera::rect)
      .field("cullingMask", &Camera::cullingMask);
  registry.add<MeshRenderer>("MeshRenderer")
      .field("materials", &MeshRenderer::sharedMaterials)
      .field("sortingOrder", &MeshRenderer::sortingOrder)
      .field("mesh", &MeshRenderer::mesh)
      .field("meshFile", &MeshRenderer::meshFile);
  // With characterSize at its default of 1, the font size limits of 1 and 512 stand for lines of
  // 0.1 to 51.2 world units.
  registry.add<TextMesh>("TextMesh")
      .field("text", &TextMesh::text)
      .field("characterSize", &TextMesh::characterSize)
      .field("fontSize", &TextMesh::fontSize, FieldRange{1, 512})
      .field("color", &TextMesh::color)
      .field("anchor", &TextMesh::anchor)
      .field("alignment", &TextMesh::alignment)
      .field("lineSpacing", &TextMesh::lineSpacing)
      .field("bold", &TextMesh::bold);
  registry.add<Light>("Light")
      .field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle);
  registry.add<ParticleSystem>("ParticleSystem")
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("rateOverTime", &ParticleSystem::rateOverTime, FieldRange{0, 10000})
      .field("burstCount", &ParticleSystem::burstCount, FieldRange{0, 10000})
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("gravity", &ParticleSystem::gravity)
      .field("maxParticles", &ParticleSystem::maxParticles, FieldRange{0, 100000})
      .field("worldSpace", &ParticleSystem::worldSpace)
      .field("material", &ParticleSystem::material);
  // Columns and rows start at 1 because the animator divides by them. At the upper limit a sheet
  // has 4096 × 4096 = 16777216 frames, which fits an int and is still exact as the float that
  // update() turns it into.
  registry.add<TextureAnimator>("TextureAnimator")
      .field("textureName", &TextureAnimator::textureName)
      .field("columns", &TextureAnimator::columns, FieldRange{1, 4096})
      .field("rows", &TextureAnimator::rows, FieldRange{1, 4096})
      .field("framesPerSecond", &TextureAnimator::framesPerSecond)
      .field("scrollSpeed", &TextureAnimator::scrollSpeed);
}

}  // namespace engine
