/*
 * Turns the interface's command list into one run of vertices and draws it in as few calls as list
 * order allows. Each command appends triangles to the shared stream, and close() records their
 * range with its texture and clip rectangle, or extends the previous range. Only when the whole
 * list is gathered is the stream uploaded and drawn. Painting clears that stream, so anything else
 * put in it must be drawn before. Positions have y upwards, while text layout counts downwards
 * from the top of the block, so the text step flips it.
 */
#include "engine/render/gl/InterfacePainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace engine::gl {

namespace {

constexpr float kTau = 6.28318530718f;

struct Patch {
  glm::vec2 min, max;      // screen pixels
  glm::vec2 uvMin, uvMax;  // texture coordinates
};

// Cuts a patch down to the part inside [lo, hi], its texture coordinates with it.
bool clipPatch(Patch& p, glm::vec2 lo, glm::vec2 hi) {
  // A patch from x = 0 to 100 with u from 0 to 1, clipped to 0 to 25, keeps u from 0 to 0.25: the
  // picture is cut, not squeezed.
  const glm::vec2 nmin = glm::max(p.min, lo), nmax = glm::min(p.max, hi);
  if (nmax.x <= nmin.x || nmax.y <= nmin.y) return false;
  const glm::vec2 size = p.max - p.min;
  auto uvAt = [&](glm::vec2 q) {
    const glm::vec2 t((size.x > 0 ? (q.x - p.min.x) / size.x : 0.0f), (size.y > 0 ? (q.y - p.min.y) / size.y : 0.0f));
    return p.uvMin + (p.uvMax - p.uvMin) * t;
  };
  const glm::vec2 uv0 = uvAt(nmin), uv1 = uvAt(nmax);
  p = {nmin, nmax, uv0, uv1};
  return true;
}

// Gives one patch for a plain picture and up to nine for a sliced one. Slice borders are in texels
// and become screen pixels through sliceScale.
std::vector<Patch> slicedPatches(const UiDrawCommand& cmd) {
  const Rect& r = cmd.rect;
  glm::vec2 uv0(cmd.uv.x, cmd.uv.y), uv1(cmd.uv.x + cmd.uv.width, cmd.uv.y + cmd.uv.height);
  if (cmd.texture && cmd.texture->width > 0 && cmd.texture->height > 0) {
    // Half a texel in from the outer edge, so filtering never blends in the far side of the picture.
    const glm::vec2 half = 0.5f / glm::vec2(cmd.texture->width, cmd.texture->height);
    const glm::vec2 inset = glm::min(half, glm::abs(uv1 - uv0) * 0.5f) * glm::sign(uv1 - uv0);
    uv0 += inset;
    uv1 -= inset;
  }
  const bool sliced = cmd.texture && cmd.texture->width > 0 && cmd.texture->height > 0 && cmd.slice != glm::vec4(0.0f);
  if (!sliced) return {{r.min(), r.max(), uv0, uv1}};
  const glm::vec2 tex(cmd.texture->width, cmd.texture->height);
  // Borders in screen pixels, shrunk together when the rectangle is smaller than they are.
  glm::vec4 b = cmd.slice * cmd.sliceScale;
  // Left and right borders of 20 each in a rectangle 30 wide give a factor of 0.75, so each
  // shrinks to 15 and they meet without overlapping.
  const float fx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
  const float fy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
  b.x *= fx, b.z *= fx, b.y *= fy, b.w *= fy;
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  const float us[4] = {uv0.x, uv0.x + cmd.slice.x / tex.x, uv1.x - cmd.slice.z / tex.x, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + cmd.slice.y / tex.y, uv1.y - cmd.slice.w / tex.y, uv1.y};
  std::vector<Patch> out;
  // Rows and columns without any width or height are left out, such as the middle column when the
  // borders meet.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        out.push_back({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
  return out;
}

}  // namespace

void InterfacePainter::close(GLuint texture, std::uint32_t first, const std::optional<Rect>& clip) {
  const std::uint32_t count = res_.stream.size() - first;
  if (count == 0) return;
  // Only the last batch may be extended: joining an earlier one would draw these vertices before
  // what lies between and change what covers what.
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    if (last.texture == texture && last.clip == clip && last.first + last.count == first) {
      last.count += count;
      return;
    }
  }
  batches_.push_back({texture, first, count, clip});
}

void InterfacePainter::addQuad(const UiDrawCommand& cmd) {
  StreamBuffer& stream = res_.stream;
  const GLuint texture = res_.textures.get(cmd.texture.get());
  const std::uint32_t first = stream.size();
  const Rect& r = cmd.rect;
  const float fill = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
  if (cmd.fillMethod == FillMethod::Radial360) {
    if (fill <= 0.0f || r.width <= 0 || r.height <= 0) return;
    const glm::vec2 c = r.center(), half = r.size() * 0.5f;
    const glm::vec2 uv0(cmd.uv.x, cmd.uv.y), uvSize(cmd.uv.width, cmd.uv.height);
    auto uvAt = [&](glm::vec2 p) { return uv0 + uvSize * (p - r.min()) / r.size(); };
    // Angles run counter-clockwise from the right, y up, so the bottom is minus a quarter turn.
    const float start = cmd.fillOrigin == FillOrigin::Bottom ? -kTau / 4
                        : cmd.fillOrigin == FillOrigin::Top  ? kTau / 4
                        : cmd.fillOrigin == FillOrigin::Left ? kTau / 2
                                                             : 0.0f;
    const float sign = cmd.fillClockwise ? -1.0f : 1.0f;
    const float sweep = fill * kTau;
    // Sweep positions: the two ends and every corner between them, so each step runs along one edge.
    std::vector<float> steps{0.0f, sweep};
    for (glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
      const float a = std::atan2(corner.y * half.y, corner.x * half.x);
      // How far the sweep travels before it reaches this corner; adding two turns keeps fmod's
      // input positive. On a square filled a quarter clockwise from the bottom, the bottom left
      // corner lies at -135 degrees, 45 after the start at -90, so the steps are 0, 45 and 90 and
      // two triangles are drawn.
      float s = std::fmod((a - start) * sign + 2 * kTau, kTau);
      if (s > 0.0f && s < sweep) steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    auto edgePoint = [&](float s) {
      const float a = start + sign * s;
      const glm::vec2 d(std::cos(a), std::sin(a));
      // The ray from the centre stops at whichever side it meets first; a direction almost
      // parallel to a side gets a huge distance instead of a division by zero.
      const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                               std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
      return c + d * t;
    };
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
      const glm::vec2 a = edgePoint(steps[i]), b = edgePoint(steps[i + 1]);
      stream.triangle({{c, 0}, uvAt(c)}, {{a, 0}, uvAt(a)}, {{b, 0}, uvAt(b)}, cmd.color);
    }
  } else {
    glm::vec2 lo = r.min(), hi = r.max();
    // The filled part is a window over the full picture. With x = 100, width 200 and fill 0.25,
    // origin Right shows 250 to 300 and Left shows 100 to 150.
    if (cmd.fillMethod == FillMethod::Horizontal) {
      if (cmd.fillOrigin == FillOrigin::Right) lo.x = hi.x - r.width * fill;
      else hi.x = lo.x + r.width * fill;
    } else if (cmd.fillMethod == FillMethod::Vertical) {
      if (cmd.fillOrigin == FillOrigin::Top) lo.y = hi.y - r.height * fill;
      else hi.y = lo.y + r.height * fill;
    }
    for (Patch p : slicedPatches(cmd)) {
      if (cmd.fillMethod != FillMethod::None && !clipPatch(p, lo, hi)) continue;
      stream.quad({{p.min, 0}, p.uvMin}, {{p.max.x, p.min.y, 0}, {p.uvMax.x, p.uvMin.y}}, {{p.max, 0}, p.uvMax},
                  {{p.min.x, p.max.y, 0}, {p.uvMin.x, p.uvMax.y}}, cmd.color);
    }
  }
  close(texture, first, cmd.clip);
}

void InterfacePainter::addText(const UiDrawCommand& cmd) {
  // Outlines take their alpha from the text's as well, so a fully clear text has nothing to draw.
  if (cmd.text.empty() || cmd.color.a <= 0.0f) return;
  TextStyle style;
  style.pixelSize = GlyphAtlas::clampSize(cmd.fontSize);
  style.bold = cmd.bold;
  style.italic = cmd.italic;
  style.lineSpacing = cmd.lineSpacing;
  // Text that does not wrap passes 0, so wrapped text is kept at 1 or more even in an empty
  // rectangle.
  style.wrapWidth = cmd.wrap ? std::max(cmd.rect.width, 1.0f) : 0.0f;
  style.alignment = alignmentOf(cmd.alignment);
  const TextBlock block = layoutText(res_.glyphs, cmd.text, style);
  const Rect& r = cmd.rect;
  float left = r.x, top = r.y + r.height;
  switch (style.alignment) {
    case TextAlignment::Left: break;
    case TextAlignment::Center: left = r.x + (r.width - block.size.x) * 0.5f; break;
    case TextAlignment::Right: left = r.x + r.width - block.size.x; break;
  }
  switch (cmd.alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    // For y = 100, height 60 and a block 20 high, top is 140, so the text spans 120 to 140 around
    // the middle at 130.
    case TextAnchor::MiddleRight: top = r.y + (r.height + block.size.y) * 0.5f; break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: top = r.y + block.size.y; break;
    default: break;
  }
  // Whole pixels keep the glyph pictures lined up with the screen's, so filtering does not blur
  // them.
  left = std::round(left);
  top = std::round(top);
  StreamBuffer& stream = res_.stream;
  auto emit = [&](glm::vec2 shift, const Color& color) {
    std::uint8_t rgba[4];
    StreamBuffer::pack(color, rgba);
    for (const auto& q : block.quads) {
      const std::uint32_t first = stream.size();
      const float x0 = left + q.min.x + shift.x, x1 = left + q.max.x + shift.x;
      const float y0 = top - q.min.y + shift.y, y1 = top - q.max.y + shift.y;
      stream.add({x0, y1, 0}, {q.uvMin.x, q.uvMax.y}, rgba);
      stream.add({x1, y1, 0}, {q.uvMax.x, q.uvMax.y}, rgba);
      stream.add({x1, y0, 0}, {q.uvMax.x, q.uvMin.y}, rgba);
      stream.add({x0, y1, 0}, {q.uvMin.x, q.uvMax.y}, rgba);
      stream.add({x1, y0, 0}, {q.uvMax.x, q.uvMin.y}, rgba);
      stream.add({x0, y0, 0}, {q.uvMin.x, q.uvMin.y}, rgba);
      // Closed glyph by glyph because neighbours may lie on different atlas pages; those on the
      // same page join again in close().
      close(res_.glyphs.pageTexture(q.page), first, cmd.clip);
    }
  };
  if (cmd.outlined) {
    const glm::vec2 d = cmd.outlineDistance;
    Color oc = cmd.outlineColor;
    oc.a *= cmd.color.a;
    // Four shifted copies go in before the text itself, which then covers them.
    for (glm::vec2 s : {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)}) emit(s, oc);
  }
  emit({0, 0}, cmd.color);
}

int InterfacePainter::paint(const UiDrawList& list, glm::vec2 screen) {
  if (list.commands.empty()) return 0;
  batches_.clear();
  res_.stream.clear();
  for (const auto& cmd : list.commands) {
    if (cmd.kind == UiCommandKind::Quad) addQuad(cmd);
    else addText(cmd);
  }
  res_.stream.upload();

  res_.viewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  setBlend(Blend::Alpha);
  SpriteProgram& p = res_.spriteProgram();
  p.program.use();
  const glm::mat4 mvp = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniform1i(p.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  for (const auto& b : batches_) {
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Rounded outwards so that partly covered pixels stay: x = 10.4 with width 5.2 gives 10 to
      // 16.
      const float x0 = std::floor(b.clip->x), y0 = std::floor(b.clip->y);
      const float x1 = std::ceil(b.clip->x + b.clip->width), y1 = std::ceil(b.clip->y + b.clip->height);
      res_.scissor(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    res_.stream.draw(b.first, b.count);
    ++calls;
  }
  // The scissor test and the depth mask also limit glClear, so both are put back; the depth test
  // stays off.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  return calls;
}

}  // namespace engine::gl
