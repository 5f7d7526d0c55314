#pragma once
// The window designs give positions and sizes in twips, 15 to a pixel.
#include <cmath>

namespace core::forms {

inline constexpr int TWIP_PER_PIXEL = 15;

// To the nearest pixel, so that a control and its neighbour shift by at most half a pixel each way.
inline int px(double twips) { return static_cast<int>(std::lround(twips / TWIP_PER_PIXEL)); }

inline int twips(int pixel) { return pixel * TWIP_PER_PIXEL; }

}  // namespace core::forms
