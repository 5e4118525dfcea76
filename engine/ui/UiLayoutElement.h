#pragma once
// A component that places or sizes interface elements itself (slider fills, scroll contents, text that
// grows with its lines). The interface system calls it whenever it lays out the tree, before reading any
// rectangle below it.
namespace engine {

struct UiLayoutElement {
  virtual ~UiLayoutElement() = default;
  virtual void refreshLayout() = 0;
};

}  // namespace engine
