#pragma once
// A control's place in its window's client area, in pixels.

namespace panels {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  int bottom() const { return y + height; }
  int right() const { return x + width; }
  bool operator==(const Box&) const = default;
};

}  // namespace panels
