/*
 * Measures the Text on the same object and changes the RectTransform's sizeDelta on each axis set
 * to PreferredSize; it does nothing unless both components are there.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

void ContentSizeFitter::refreshLayout() {
  auto* rt = gameObject().getComponent<RectTransform>();
  const auto* text = gameObject().getComponent<Text>();
  if (!rt || !text) return;
  const glm::vec2 size = rt->size();
  TextMeasureRequest request;
  request.text = text->text;
  request.fontSize = static_cast<float>(text->fontSize);
  request.bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
  request.lineSpacing = text->lineSpacing;
  // Lines can only wrap at a width that is already settled, so a fitted width is measured with 0
  // here.
  request.wrapWidth = text->wrap && horizontalFit == FitMode::Unconstrained ? size.x : 0.0f;
  const glm::vec2 wanted = measureText(request);
  // sizeDelta is relative to the anchors' span, so change it by what the size lacks.
  if (horizontalFit == FitMode::PreferredSize) rt->sizeDelta.x += wanted.x - size.x;
  // An element 40 high whose text needs 55 gets 15 added, whatever part of its height comes from
  // the anchors.
  if (verticalFit == FitMode::PreferredSize) rt->sizeDelta.y += wanted.y - size.y;
}

}  // namespace engine
