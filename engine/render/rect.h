#pragma once
// A rectangle in pixels (or any 2D unit): x, y of one corner, then width and
// height. Which corner depends on the caller; each function that takes one
// says whether y counts from the bottom or from the top.
namespace updraft {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace updraft
