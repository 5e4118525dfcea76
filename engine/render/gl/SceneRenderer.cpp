/*
 * Draws a world's cameras one after another, then the interface over them. For a camera,
 * renderCamera gathers lights, particles, texts and mesh renderers as items in a solid and a
 * transparent list, sorts both, and writes their vertices and instance data in the sorted order.
 * Both buffers are uploaded before drawItems walks the lists and merges neighbours into shared
 * draws. A merged draw reads one unbroken range, which exists because filling and drawing follow
 * the same order. The lists, looks and matrix chain are members reused from camera to camera,
 * cleared before they are filled again.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/DrawOrder.h"
#include "engine/render/gl/NavDebugDraw.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine::gl {

namespace {

// Glyphs of world text are drawn from this raster size and scaled to the text's world size.
constexpr int kWorldTextPixels = 48;
// Materials with a queue from here up go to the transparent list; the queue of a particle or text
// material is raised to at least this.
constexpr int kTransparentQueue = 2500;

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// One thing to draw for one camera. Which fields count depends on `kind`: meshes are drawn through
// `instance`, the streamed kinds through `ranges`, which stay empty until the build step for that
// kind has run.
struct SceneRenderer::Item {
  // Sprites are unlit quads, streamed with texts and particles so that runs of them share one draw.
  enum class Kind { Mesh, Sprite, Text, Particles } kind = Kind::Mesh;
  // Where it comes from, for ties in the drawing order: the object's creation index, then its particles and
  // lights before its renderer or text (`late`), then the component's order.
  std::uint64_t object = 0, component = 0;
  bool late = false;
  int queue = 2000;
  int order = 0;
  // Distance along the camera's forward direction, not straight to the eye; negative behind the
  // camera.
  float depth = 0.0f;
  glm::mat4 model{1.0f};
  // Meshes.
  const GpuMesh* mesh = nullptr;
  MeshData::SubMesh range;
  const Material* material = nullptr;
  Color color = Color::white();
  GLuint texture = 0;
  glm::vec4 mainST{1, 1, 0, 0};
  bool lit = false;
  bool flat = false;
  bool cull = false;
  // In the solid list Off means fully solid and Alpha means soft edges; the sort key reads it that
  // way.
  Blend blend = Blend::Alpha;
  // Meshes: items of one batch differ only in their transform and colour.
  std::uint32_t batch = 0;
  // Meshes: this item's slot in the frame's instance buffer.
  std::uint32_t instance = 0;
  // Texts and particles: ranges of the stream, one per texture.
  const TextMesh* text = nullptr;
  const ParticleSystem* particles = nullptr;
  struct Range {
    GLuint texture;
    std::uint32_t first, count;
  };
  std::vector<Range> ranges;
};

// What a renderer's material makes of one range of its mesh: worked out once a frame for each material,
// mesh and range, then copied into every item drawn with them.
struct SceneRenderer::Look {
  const Material* material = nullptr;
  const GpuMesh* mesh = nullptr;
  std::size_t subMesh = 0;
  Item::Kind kind = Item::Kind::Mesh;
  Color color = Color::white();
  GLuint texture = 0;
  glm::vec4 mainST{1, 1, 0, 0};
  bool lit = false, cull = false, flat = false;
  // Drawn with the transparent items, back to front.
  bool transparent = false;
  // Solid but with pixels that blend (a picture with alpha, a colour below 1).
  bool soft = false;
  Blend blend = Blend::Alpha;
  int queue = 2000;
  std::uint32_t batch = 0;
};

// Multiplying by large odd numbers carries small differences between pointers into higher bits.
// lookOf discards the lowest 7 bits, so the spread matters for its slot index.
std::size_t SceneRenderer::LookKeyHash::operator()(const LookKey& k) const {
  const auto a = reinterpret_cast<std::uintptr_t>(k.material), b = reinterpret_cast<std::uintptr_t>(k.mesh);
  return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (k.subMesh * 0x165667B1ull));
}

// Finds or makes the look for a material, mesh and range. A small table with one slot per index
// answers most repeats; lookOverflow_ holds every key, so a key pushed out of its slot is still
// found. `quad` is not part of the key and must therefore be the same for every call with the same
// mesh. Use the returned reference before the next call, which may add to looks_.
const SceneRenderer::Look& SceneRenderer::lookOf(const Material* m, const GpuMesh* mesh, std::size_t subMesh, bool quad) {
  const LookKey key{m, mesh, subMesh};
  if (lookSlots_.empty()) lookSlots_.resize(512);
  // The shift binds before the mask: with 512 slots this gives an index from 0 to 511. The mask
  // works only while the table's size is a power of two.
  LookSlot& slot = lookSlots_[LookKeyHash{}(key) >> 7 & (lookSlots_.size() - 1)];
  if (slot.used && slot.key == key) return looks_[slot.index];
  // The index is taken before the look is added, so it names the place emplace_back fills below.
  // If the key is already known, the slot is refilled and no second look is made.
  auto [it, fresh] = lookOverflow_.try_emplace(key, static_cast<std::uint32_t>(looks_.size()));
  slot = {key, it->second, true};
  if (!fresh) return looks_[it->second];

  Look& look = looks_.emplace_back();
  look.material = m;
  look.mesh = mesh;
  look.subMesh = subMesh;
  if (m) {
    look.color = m->color();
    look.texture = res_->textures.get(m->mainTexture().get());
    const glm::vec2 scale = m->mainTextureScale(), offset = m->mainTextureOffset();
    // Scale in x and y, offset in z and w: a texture coordinate becomes uv * xy + zw.
    look.mainST = {scale.x, scale.y, offset.x, offset.y};
    look.lit = m->lit();
    look.cull = m->cullBackFaces;
    look.flat = m->shader == Shader::LitFlat;
    look.blend = m->shader == Shader::Additive ? Blend::Additive : Blend::Alpha;
    look.queue = m->renderQueue;
    // Either reason is enough: an otherwise solid material at queue 2499 stays solid, at 2500 it
    // does not.
    look.transparent = m->transparent() || m->renderQueue >= kTransparentQueue;
  } else {
    look.texture = res_->textures.white();
  }
  // A lit quad stays a mesh, since the streamed path sets no lighting.
  if (quad && !look.lit) look.kind = Item::Kind::Sprite;
  look.soft = look.color.a < 1.0f || res_->textures.translucent(look.texture);
  const MeshData::SubMesh& range = mesh->subMeshes[subMesh];
  const BatchKey batch{static_cast<int>(look.kind), mesh, range.firstIndex, range.indexCount, look.texture,
                       {look.mainST.x, look.mainST.y, look.mainST.z, look.mainST.w},
                       look.lit, look.cull, look.flat, look.blend};
  // Batches are numbered 0, 1, 2 in the order they first appear. Colour is not in the key because
  // each instance brings its own, so two materials that differ only in colour get the same number
  // and can share a draw.
  look.batch = batches_.try_emplace(batch, static_cast<std::uint32_t>(batches_.size())).first->second;
  return look;
}

SceneRenderer::SceneRenderer(ContextKind kind, World& world)
    : res_(std::make_unique<GlResources>(kind, world.assets())), painter_(std::make_unique<InterfacePainter>(*res_)) {}

SceneRenderer::~SceneRenderer() = default;

// Draws the cameras in order. The draw count restarts here and drawInterface adds to it, so the
// interface comes after this call in a frame.
void SceneRenderer::render(World& world) {
  if (world.drawingSuspended()) return;
  drawCalls_ = 0;
  QualitySettings& quality = QualitySettings::of(world);
  res_->textures.applyQuality(quality.masterTextureLimit, quality.anisotropicFiltering);
  const glm::vec2 screen = world.input().screenSize();
  res_->fit = ScreenFit::of(screen, world.frontInput().screenSize());
  if (res_->fit.scale != 1.0f || res_->fit.offset != glm::vec2(0.0f)) {
    // The bars beside a picture kept at another size.
    const glm::vec2 window = world.frontInput().screenSize();
    glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
    // glClear ignores the viewport but obeys the scissor test, which would keep the clear from
    // reaching the bars.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  res_->viewport(0, 0, screen.x, screen.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  // glClear also obeys the write masks, so depth and colour writes are opened before the clears
  // that follow.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  Camera::drawingOrder(world, cameras_);
  // When the first camera fills the screen and clears colour and depth itself, clearing beforehand
  // would be wasted work. Otherwise an old picture could remain where no camera draws.
  const bool covered = !cameras_.empty() && cameras_.front()->fullScreen() &&
                       (cameras_.front()->clearFlags == CameraClear::SolidColor ||
                        cameras_.front()->clearFlags == CameraClear::Skybox);
  if (!covered) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (cameras_.empty()) return;
  // Looked up once so that renderCamera can draw the navigation lines for this camera alone.
  const Camera* main = Camera::main(world);
  for (Camera* camera : cameras_) renderCamera(world, camera, camera == main);
  res_->viewport(0, 0, screen.x, screen.y);
  glDisable(GL_SCISSOR_TEST);
}

// Draws one camera from start to finish: clear its rectangle, gather items, sort them, fill and
// upload the buffers, then draw solid before transparent. It leaves depth writes on and scissoring
// and culling off.
void SceneRenderer::renderCamera(World& world, const Camera* camera, bool isMain) {
  const QualitySettings& quality = QualitySettings::of(world);
  // Drawing is mapped into the camera's rectangle (the viewport clips to it), and so is its clear.
  const glm::vec4 area = camera->pixelRect();
  // Rounded to whole pixels and at least 1 wide and high, so a camera squeezed to 0.3 pixels still
  // gets a viewport of 1.
  const glm::ivec4 pixels(std::lround(area.x), std::lround(area.y), std::max(1L, std::lround(area.z)),
                          std::max(1L, std::lround(area.w)));
  res_->viewport(pixels.x, pixels.y, pixels.z, pixels.w);
  const bool partial = !camera->fullScreen();
  if (partial) {
    // The viewport limits triangles but not glClear; without the scissor this clear would wipe the
    // pictures of other cameras too.
    res_->scissor(pixels.x, pixels.y, pixels.z, pixels.w);
    glEnable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);
  const Color bg = camera->backgroundColor;
  switch (camera->clearFlags) {
    case CameraClear::SolidColor:
    case CameraClear::Skybox:
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);

  View view;
  view.viewProjection = camera->projectionMatrix() * camera->viewMatrix();
  const Transform& ct = camera->transform();
  view.position = ct.position();
  view.forward = ct.forward();
  view.right = ct.right();
  view.up = ct.up();
  if (camera->clipToFit) {
    const glm::vec4 r = camera->clipRectOnScreen();
    view.clip = true;
    view.clipRect = glm::ivec4(std::floor(r.x), std::floor(r.y), std::ceil(r.z), std::ceil(r.w));
    view.backdropOrder = camera->backdropOrder;
  }
  // A point 5 ahead and 3 to the side has depth 5, so things on one plane facing the camera tie
  // and fall to the later sorting rules.
  auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - view.position, view.forward); };

  Lighting lighting;
  lighting.ambient = rgb(quality.ambientLight);
  bool haveSun = false;
  opaque_.clear();
  transparent_.clear();
  res_->stream.clear();
  chain_.clear();
  const GLuint soft = res_->textures.soft();

  // Only the layers the camera draws (most cameras draw them all).
  const bool everyLayer = camera->cullingMask == 0xFFFFFFFFu;
  auto drawn = [&](const Component& c) { return everyLayer || camera->drawsLayer(c.gameObject().layer()); };

  // The first directional light is the sun, whatever the layers drawn; spot lights leave pools of light
  // where they meet the ground, drawn like the rest of their layer.
  for (const auto& e : world.componentSet<Light>().entries()) {
    const auto* light = static_cast<const Light*>(e.item);
    if (!light || !light->enabled()) continue;
    // A second directional light matches neither branch and adds nothing.
    if (light->type == LightType::Directional && !haveSun) {
      haveSun = true;
      lighting.direction = glm::normalize(light->transform().forward());
      lighting.color = rgb(light->color) * light->intensity;
    } else if (light->type == LightType::Spot && drawn(*light)) {
      const glm::vec3 from = light->transform().position();
      const glm::vec3 dir = light->transform().forward();
      // The pool lies on the plane y = 0. A light that is level, points upward or sits at or below
      // the plane makes none, and the small limit keeps the division below away from zero.
      if (dir.y >= -1e-4f || from.y <= 0.0f) continue;
      const float along = -from.y / dir.y;
      if (along > light->range) continue;
      // From height 4 straight down with an angle of 60, `along` is 4 and the radius is 4 *
      // tan(30°) = 2.31. The clamp keeps the half angle short of 90°, where the tangent has no
      // bound. The pool stays round even if the light is slanted.
      const float radius = along * std::tan(glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f)) * 0.5f);
      const glm::vec3 centre = from + dir * along + glm::vec3(0, 0.01f, 0);
      Item& item = transparent_.emplace_back();
      item.object = e.object;
      item.component = e.component;
      item.mesh = res_->meshes.get(MeshKind::Disc, {});
      item.range = item.mesh->subMeshes.front();
      // Read from the right: the disc is scaled to the pool's diameter, tipped a quarter turn
      // about x to lie flat, then moved. The 0.01 in `centre` lifts it off the ground so the two
      // do not fight for depth.
      item.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(90.0f), {1, 0, 0}),
                              glm::vec3(radius * 2.0f));
      Color c = light->color;
      // Intensity 1 gives 0.6; from about 1.67 the alpha below is capped at 1, so brighter lights
      // make no stronger pool.
      const float strength = std::clamp(light->intensity, 0.0f, 8.0f) * 0.6f;
      item.color = Color(c.r, c.g, c.b, std::min(strength, 1.0f));
      item.texture = soft;
      item.blend = Blend::Additive;
      item.queue = 3000;
      item.depth = depthOf(centre);
    }
  }

  for (const auto& e : world.componentSet<ParticleSystem>().entries()) {
    const auto* ps = static_cast<const ParticleSystem*>(e.item);
    if (!ps || !ps->enabled() || ps->particleCount() == 0 || !drawn(*ps)) continue;
    Item& item = transparent_.emplace_back();
    item.object = e.object;
    item.component = e.component;
    item.kind = Item::Kind::Particles;
    item.particles = ps;
    const Material* m = ps->material.get();
    // A material made for solid things, say queue 2000, is raised to 2500 so the effect does not
    // sort ahead of the transparent range; higher queues are kept.
    item.queue = m ? std::max(m->renderQueue, kTransparentQueue) : 3000;
    item.color = m ? m->color() : Color::white();
    item.texture = m && m->mainTexture() ? res_->textures.get(m->mainTexture().get()) : soft;
    item.blend = m && m->shader == Shader::Additive ? Blend::Additive : Blend::Alpha;
    item.depth = depthOf(ps->transform().position());
  }

  // A text mesh is drawn by its object's renderer: switched off with it, tinted by its material. An object
  // with a text shows the text and not the renderer's mesh.
  textObjects_.clear();
  {
    const auto& texts = world.componentSet<TextMesh>().entries();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto* t = static_cast<const TextMesh*>(texts[i].item);
      if (!t || !t->enabled() || !drawn(*t)) continue;
      // The object's last text counts, as its last renderer does.
      bool later = false;
      // Relies on the entries of one object standing next to each other, so the search can stop at
      // the first other object.
      for (std::size_t j = i + 1; j < texts.size() && texts[j].object == texts[i].object; ++j)
        later = later || (texts[j].item && texts[j].item->enabled());
      if (later) continue;
      // The mesh loop below walks this list alongside the renderers, so it has to be in rising
      // order of object.
      textObjects_.push_back(texts[i].object);
      const MeshRenderer* renderer = nullptr;
      bool rendererOff = false;
      for (const auto& c : t->gameObject().components())
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
          // Each enabled renderer replaces the one before, which leaves the last. An object whose
          // renderers are all off hides its text, while one with no renderer at all still shows
          // it.
          if (r->enabled()) renderer = r;
          else rendererOff = true;
        }
      if (rendererOff && !renderer) continue;
      Item& item = transparent_.emplace_back();
      item.object = texts[i].object;
      item.component = texts[i].component;
      item.late = true;
      item.kind = Item::Kind::Text;
      item.text = t;
      item.color = t->color;
      item.queue = 3000;
      if (renderer) {
        // Without a material the text keeps its own colour and queue 3000.
        if (const Material* m = renderer->drawnMaterial(0)) {
          item.color = multiply(item.color, m->color());
          item.queue = std::max(m->renderQueue, kTransparentQueue);
        }
        item.order = renderer->sortingOrder;
      }
      item.model = t->transform().localToWorldMatrix();
      item.depth = depthOf(glm::vec3(item.model[3]));
    }
  }

  // Mesh renderers in creation order, so parents come before their children and the matrices of a
  // figure's joints are worked out once (worldMatrix). An object draws its last enabled renderer.
  looks_.clear();
  // Keeps the table's size but marks the slots unused; one left in use would point at a look that
  // has just been cleared. Before the first look the size is 0, and lookOf sets it.
  lookSlots_.assign(lookSlots_.size(), LookSlot{});
  lookOverflow_.clear();
  batches_.clear();
  const Frustum frustum(view.viewProjection);
  {
    const auto& renderers = world.componentSet<MeshRenderer>().entries();
    auto text = textObjects_.begin();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      const auto* renderer = static_cast<const MeshRenderer*>(renderers[i].item);
      if (!renderer || !renderer->enabled() || !drawn(*renderer)) continue;
      const std::uint64_t object = renderers[i].object;
      bool later = false;
      for (std::size_t j = i + 1; j < renderers.size() && renderers[j].object == object; ++j)
        later = later || (renderers[j].item && renderers[j].item->enabled());
      if (later) continue;
      while (text != textObjects_.end() && *text < object) ++text;
      // Both lists rise by object, so one cursor that moves only forward is enough. With texts on
      // objects 3 and 7, the renderer of 5 moves it to 7 and is drawn; the renderer of 7 is
      // skipped.
      if (text != textObjects_.end() && *text == object) continue;
      const GpuMesh* mesh = res_->meshes.get(renderer->mesh, renderer->meshFile);
      if (!mesh) continue;
      // Worked out before the frustum test, which needs it, so a culled parent still leaves its
      // matrix in the chain for its children.
      const glm::mat4 model = worldMatrix(renderer->transform());
      const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->centre, 1.0f));
      // The longest of the three scaled axes sizes the bounding sphere: a scale of (1, 3, 1)
      // triples the radius. Squared lengths are compared so that one square root is enough.
      const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                              glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                              glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
      if (!frustum.touches(centre, mesh->radius * scale)) continue;
      const float depth = depthOf(centre);
      const std::size_t materials = renderer->sharedMaterials.size();
      for (std::size_t s = 0; s < mesh->subMeshes.size(); ++s) {
        // Ranges beyond the last material reuse it: 2 materials on 4 ranges give slots 0, 1, 1, 1.
        // With no materials the slot is 0.
        const std::size_t slot = std::min(s, materials == 0 ? 0 : materials - 1);
        const Look& look = lookOf(renderer->drawnMaterial(slot), mesh, s, renderer->mesh == MeshKind::Quad);
        Item& item = (look.transparent ? transparent_ : opaque_).emplace_back();
        item.object = object;
        item.component = renderers[i].component;
        item.late = true;
        item.kind = look.kind;
        item.mesh = mesh;
        item.range = mesh->subMeshes[s];
        item.model = model;
        item.material = look.material;
        item.order = renderer->sortingOrder;
        item.depth = depth;
        item.color = look.color;
        item.texture = look.texture;
        item.mainST = look.mainST;
        item.lit = look.lit;
        item.cull = look.cull;
        item.flat = look.flat;
        // A solid item takes Alpha or Off from its softness; only transparent ones keep the
        // material's own blending.
        item.blend = look.transparent ? look.blend : (look.soft ? Blend::Alpha : Blend::Off);
        item.queue = look.queue;
        item.batch = look.batch;
      }
    }
  }

  // Solid items grouped by what they are drawn with, so that each group is one instanced draw, and front
  // to back within a group, so hidden pixels are rejected before they are shaded; items with soft edges
  // (pictures with alpha, colours below 1) after them, back to front, so their edges blend over what lies
  // behind. Transparent items keep their back-to-front order; neighbours that match still share a draw.
  // Ties go by creation order (then the order of the object's components).
  // One key per item: queue, soft edges, batch (solid items), then depth (back to front for soft edges).
  opaqueKeys_.resize(opaque_.size());
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    const Item& item = opaque_[i];
    const bool softEdges = item.blend == Blend::Alpha;
    // Adding 32768 keeps negative queues in front once the value is unsigned; queue 2000 becomes
    // 34768. It fills bits 48 to 63, above everything else, so no depth or batch can move an item
    // out of its queue.
    const auto queue = static_cast<std::uint64_t>(std::clamp(item.queue, -32768, 32767) + 32768);
    // Soft items give up their batch so that depth alone orders them within a queue. Batches from
    // 32767 up share one number and may interleave; sameDraw still compares the items themselves,
    // so this costs extra draws but merges nothing wrongly.
    const std::uint64_t batch = softEdges ? 0 : std::min<std::uint64_t>(item.batch, 0x7FFF);
    // Bit 47 puts soft items after the solid ones of their queue, and the batch takes bits 32 to
    // 46. Negating the depth turns the order round: soft items at 9 and 2 become -9 and -2, so the
    // far one comes first.
    opaqueKeys_[i] = {queue << 48 | std::uint64_t{softEdges} << 47 | batch << 32 |
                          orderedBits(softEdges ? -item.depth : item.depth),
                      static_cast<std::uint32_t>(i)};
  }
  sortByKey(opaqueKeys_, sortScratch_);
  opaqueOrder_.resize(opaque_.size());
  for (std::size_t i = 0; i < opaque_.size(); ++i) opaqueOrder_[i] = opaqueKeys_[i].second;
  transparentOrder_.resize(transparent_.size());
  for (std::size_t i = 0; i < transparent_.size(); ++i) transparentOrder_[i] = static_cast<std::uint32_t>(i);
  // Sorts indices, so the items themselves stay in place. The renderer's sorting order outranks
  // depth here, whereas the solid key has no room for it.
  std::sort(transparentOrder_.begin(), transparentOrder_.end(), [this](std::uint32_t ia, std::uint32_t ib) {
    const Item &a = transparent_[ia], &b = transparent_[ib];
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.object != b.object) return a.object < b.object;
    // Reached only when exactly one of the two is late; the other one goes first.
    if (a.late != b.late) return b.late;
    return a.component < b.component;
  });

  // Streamed vertices and mesh instances go out in drawing order, so neighbours that match are one range.
  res_->instances.clear();
  // Solid list first, then transparent, the same sequence in which drawItems reads them below.
  for (auto [list, order] : {std::pair{&opaque_, &opaqueOrder_}, std::pair{&transparent_, &transparentOrder_}})
    for (std::uint32_t index : *order) {
      Item& item = (*list)[index];
      // Only meshes take a slot, so mesh items that follow each other in the order have
      // neighbouring slots and one instanced draw can cover them.
      if (item.kind == Item::Kind::Mesh) item.instance = res_->instances.add(item.model, item.color);
      else if (item.kind == Item::Kind::Sprite) buildSprite(item);
      else if (item.kind == Item::Kind::Text) buildText(item);
      else if (item.kind == Item::Kind::Particles) buildParticles(item, view);
    }
  res_->stream.upload();
  res_->instances.upload();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  drawItems(opaque_, opaqueOrder_, view, lighting);
  // Transparent items test depth against the solid ones but write none; otherwise one see-through
  // surface could cut holes in another drawn after it.
  glDepthMask(GL_FALSE);
  drawItems(transparent_, transparentOrder_, view, lighting);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  // Has to come after the items are drawn, because it clears and refills the same stream.
  if (isMain) drawNavDebug(world, *res_, view.viewProjection, view.position);
  glDisable(GL_SCISSOR_TEST);
}

namespace {

// Mesh items drawn with the same mesh range, picture, texture placement, lighting and blending differ
// only in what each instance brings (transform and colour).
bool sameDraw(const SceneRenderer::Item& a, const SceneRenderer::Item& b);

}  // namespace

// Walks one sorted list and turns it into as few draws as the order allows. Streamed items collect
// in `run` until a range does not fit; meshes are drawn at once, after the pending run, because
// skipping ahead would break the sorted order.
void SceneRenderer::drawItems(const std::vector<Item>& items, const std::vector<std::uint32_t>& order, const View& view,
                              const Lighting& lighting) {
  StreamRun run;
  // Draws the pending run, if there is one, and empties it. Call it before the scissor state
  // changes or a mesh is drawn, or the waiting vertices would come out clipped wrongly or too
  // late.
  auto flush = [&] {
    if (run.count == 0) return;
    SpriteProgram& p = res_->spriteProgram();
    p.program.use();
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    setBlend(run.blend);
    res_->stream.draw(run.first, run.count);
    ++drawCalls_;
    run = StreamRun{};
  };
  bool clipping = false;
  glDisable(GL_SCISSOR_TEST);
  // The rectangle is set once here; the loop only switches the test on and off.
  if (view.clip) res_->scissor(view.clipRect.x, view.clipRect.y, view.clipRect.z, view.clipRect.w);
  for (std::size_t at = 0; at < order.size(); ++at) {
    const Item& item = items[order[at]];
    // With a backdrop order of 0, items of order 1 and up are cut to the rectangle, while those at
    // 0 and below may reach past it.
    const bool clip = view.clip && item.order > view.backdropOrder;
    if (clip != clipping) {
      flush();
      clipping = clip;
      if (clip) glEnable(GL_SCISSOR_TEST);
      else glDisable(GL_SCISSOR_TEST);
    }
    if (item.kind == Item::Kind::Mesh) {
      flush();
      std::size_t end = at + 1;
      // sameDraw does not look at the sorting order, so the clip state is compared separately: a
      // group must not cross the edge between clipped and unclipped items.
      if (instancing_)
        while (end < order.size() && sameDraw(item, items[order[end]]) &&
               (view.clip && items[order[end]].order > view.backdropOrder) == clip)
          ++end;
      drawMeshes(item, static_cast<std::uint32_t>(end - at), view, lighting);
      // The loop's own step then lands on the first item not yet drawn: from 4 with 3 items
      // merged, `end` is 7 and `at` becomes 6.
      at = end - 1;
      continue;
    }
    for (const auto& r : item.ranges) {
      if (r.count == 0) continue;
      // A range joins only if it starts where the run ends: a run of 12 vertices from 0 takes a
      // range that starts at 12. Across a gap the draw would include vertices that belong to
      // something else.
      if (run.count > 0 && run.texture == r.texture && run.blend == item.blend && run.first + run.count == r.first) {
        run.count += r.count;
        continue;
      }
      flush();
      run = StreamRun{r.texture, item.blend, r.first, r.count};
    }
  }
  flush();
}

namespace {

// The caller has already made sure that `a` is a mesh. Anything added to drawMeshes that is set
// once per draw has to be compared here too, or later items of a group would be drawn with the
// first one's value.
bool sameDraw(const SceneRenderer::Item& a, const SceneRenderer::Item& b) {
  return b.kind == SceneRenderer::Item::Kind::Mesh && a.mesh == b.mesh && a.range.firstIndex == b.range.firstIndex &&
         a.range.indexCount == b.range.indexCount && a.texture == b.texture && a.mainST == b.mainST &&
         a.lit == b.lit && a.flat == b.flat && a.cull == b.cull && a.blend == b.blend;
}

}  // namespace

// Draws `count` instances with the state of the first item. The others must match it by sameDraw
// and hold the slots right after its own.
void SceneRenderer::drawMeshes(const Item& first, std::uint32_t count, const View& view, const Lighting& lighting) {
  MeshProgram& p = res_->meshProgram(first.flat, first.blend != Blend::Off, first.texture != res_->textures.white());
  p.program.use();
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform4f(p.mainST, first.mainST.x, first.mainST.y, first.mainST.z, first.mainST.w);
  // A negative location means the chosen program has no such uniform.
  if (p.lit >= 0) glUniform1i(p.lit, first.lit ? 1 : 0);
  glUniform3fv(p.ambient, 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(p.lightDirection, 1, glm::value_ptr(lighting.direction));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(lighting.color));
  glUniform1i(p.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, first.texture);
  setBlend(first.blend);
  if (first.cull) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  // Bound before the instance data, because attribute pointers are stored in whichever vertex
  // array is bound at the time.
  glBindVertexArray(first.mesh->vertexArray(first.flat));
  res_->instances.bindFrom(first.instance);
  // With an index buffer bound, the pointer argument is an offset in bytes: first index 36 gives
  // 144.
  glDrawElementsInstanced(
      GL_TRIANGLES, static_cast<GLsizei>(first.range.indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.range.firstIndex) * sizeof(std::uint32_t)),
      static_cast<GLsizei>(count));
  ++drawCalls_;
}

// Writes the quad's corners already moved into the world, so sprites with different transforms can
// share one draw. The colour goes into the vertices for the same reason.
void SceneRenderer::buildSprite(Item& item) {
  StreamBuffer& stream = res_->stream;
  const std::uint32_t first = stream.size();
  auto corner = [&](float x, float y) {
    const glm::vec3 at = glm::vec3(item.model * glm::vec4(x - 0.5f, y - 0.5f, 0.0f, 1.0f));
    // The unit square is centred on the object. With mainST (0.5, 1, 0.5, 0) u runs from 0.5 to 1,
    // which shows the right half of the picture.
    return Corner{at, glm::vec2(x, y) * glm::vec2(item.mainST) + glm::vec2(item.mainST.z, item.mainST.w)};
  };
  stream.quad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1), item.color);
  item.ranges.push_back({item.texture, first, stream.size() - first});
}

// Lays the text out in pixels, scales it to world units and adds one range per atlas page. An
// empty text leaves no ranges, so drawItems passes over it.
void SceneRenderer::buildText(Item& item) {
  const TextMesh& t = *item.text;
  if (t.text.empty()) return;
  TextStyle style;
  style.pixelSize = kWorldTextPixels;
  style.bold = t.bold;
  style.lineSpacing = t.lineSpacing;
  style.alignment = t.alignment;
  GlyphAtlas& atlas = res_->glyphs;
  const TextBlock block = layoutText(atlas, t.text, style);
  const float fontSize = t.fontSize > 0 ? static_cast<float>(t.fontSize) : 10.0f;
  // Height of a line in world units: font size 20 and character size 0.5 give 1. A font size of 0
  // or less counts as 10. If the atlas line were 50 pixels high, the scale would be 0.02.
  const float worldLine = t.characterSize * fontSize / 10.0f;
  const float scale = worldLine / atlas.lineHeight(kWorldTextPixels, t.bold, false);
  const glm::vec2 corner = anchorOffset(t.anchor, block.size);  // pixels, y up from the anchor
  StreamBuffer& stream = res_->stream;
  std::uint8_t rgba[4];
  StreamBuffer::pack(item.color, rgba);
  // Quads go out page by page so each page is one draw.
  std::vector<int> pages;
  for (const auto& q : block.quads)
    if (std::find(pages.begin(), pages.end(), q.page) == pages.end()) pages.push_back(q.page);
  // Goes through all quads once for each page, so the vertices of a page lie together even where
  // the text mixes pages.
  for (int page : pages) {
    const std::uint32_t first = stream.size();
    for (const auto& q : block.quads) {
      if (q.page != page) continue;
      const float x0 = (corner.x + q.min.x) * scale, x1 = (corner.x + q.max.x) * scale;
      // Layout y grows downward and world y upward, so it is subtracted; y0 is the glyph's top
      // edge and y1 its bottom.
      const float y0 = (corner.y - q.min.y) * scale, y1 = (corner.y - q.max.y) * scale;
      auto at = [&](float x, float y) { return glm::vec3(item.model * glm::vec4(x, y, 0.0f, 1.0f)); };
      const glm::vec3 bl = at(x0, y1), br = at(x1, y1), tr = at(x1, y0), tl = at(x0, y0);
      stream.add(bl, {q.uvMin.x, q.uvMax.y}, rgba);
      stream.add(br, {q.uvMax.x, q.uvMax.y}, rgba);
      stream.add(tr, {q.uvMax.x, q.uvMin.y}, rgba);
      stream.add(bl, {q.uvMin.x, q.uvMax.y}, rgba);
      stream.add(tr, {q.uvMax.x, q.uvMin.y}, rgba);
      stream.add(tl, {q.uvMin.x, q.uvMin.y}, rgba);
    }
    item.ranges.push_back({atlas.pageTexture(page), first, stream.size() - first});
  }
}

// Writes one quad per particle, spanned by the camera's right and up so that it faces the viewer.
// Particles kept in the object's own space go through its matrix; those in world space are used as
// they are.
void SceneRenderer::buildParticles(Item& item, const View& view) {
  const ParticleSystem& ps = *item.particles;
  const glm::mat4 local = ps.worldSpace ? glm::mat4(1.0f) : ps.transform().localToWorldMatrix();
  StreamBuffer& stream = res_->stream;
  const std::uint32_t first = stream.size();
  // Back to front within the effect too.
  std::vector<std::pair<float, const Particle*>> order;
  order.reserve(ps.particles().size());
  for (const auto& p : ps.particles()) {
    const glm::vec3 at = glm::vec3(local * glm::vec4(p.position, 1.0f));
    // Keeps pointers into the system's own list, which must not change until the quads are
    // written.
    order.emplace_back(glm::dot(at - view.position, view.forward), &p);
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, p] : order) {
    const glm::vec3 at = glm::vec3(local * glm::vec4(p->position, 1.0f));
    // The matrix moves only the centre, so scaling the object does not change the size of its
    // particles.
    const float half = ps.sizeOf(*p) * 0.5f;
    const glm::vec3 r = view.right * half, u = view.up * half;
    const Color c = multiply(ps.colorOf(*p), item.color);
    stream.quad({at - r - u, {0, 0}}, {at + r - u, {1, 0}}, {at + r + u, {1, 1}}, {at - r + u, {0, 1}}, c);
  }
  item.ranges.push_back({item.texture, first, stream.size() - first});
}

namespace {

// Scale, then rotation, then translation: multiplying the columns of the rotation stretches the
// object along its own axes before it is turned.
glm::mat4 localMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.localRotation());
  const glm::vec3 s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(t.localPosition(), 1.0f);
  return m;
}

}  // namespace

// Gives an object's world matrix, reusing the chain left by the previous call. With torso and arm
// in the chain, a leg under the torso drops the arm and multiplies once. The chain is valid only
// while no transform changes, which is why each camera starts it empty.
glm::mat4 SceneRenderer::worldMatrix(const Transform& t) {
  // Objects come parents first, children in order below them, so the matrices of the chain of parents
  // above the object just drawn are kept: a figure's parts share the matrices of the joints above them.
  const Transform* parent = t.parent();
  while (!chain_.empty() && chain_.back().first != parent) chain_.pop_back();
  // The parent was not in the chain, for instance because it has no renderer and so was never
  // passed in. The whole line above is then rebuilt from the root down, and the parent ends up
  // last.
  if (parent && chain_.empty()) {
    std::vector<const Transform*> above;
    for (const Transform* p = parent; p; p = p->parent()) above.push_back(p);
    glm::mat4 m(1.0f);
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
      m = m * localMatrix(**it);
      chain_.emplace_back(*it, m);
    }
  }
  const glm::mat4 m = parent ? chain_.back().second * localMatrix(t) : localMatrix(t);
  // Kept so that a child that comes next finds its parent at the end of the chain.
  chain_.emplace_back(&t, m);
  return m;
}

// Sets the fit itself, since render leaves early while drawing is suspended. The overlay is
// painted second and so lies on top.
void SceneRenderer::drawInterface(World& world) {
  res_->fit = ScreenFit::of(world.input().screenSize(), world.frontInput().screenSize());
  if (auto* ui = world.system<UiSystem>()) {
    drawList(ui->drawList(), world.input().screenSize());
    if (!ui->overlay().commands.empty()) drawList(ui->overlay(), world.input().screenSize());
  }
}

void SceneRenderer::drawList(const UiDrawList& list, glm::vec2 screenSize) {
  drawCalls_ += painter_->paint(list, screenSize);
}

}  // namespace engine::gl
