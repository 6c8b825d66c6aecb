#pragma once

namespace platform {

// Tint of a clip and its children: each channel becomes channel * multiplier +
// offset (offsets in 0..255), as the battle's red and white flashes use it.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool identity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // The effect of this inside an outer transform.
  ColorTransform concat(const ColorTransform& outer) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * outer.redMultiplier;
    r.greenMultiplier = greenMultiplier * outer.greenMultiplier;
    r.blueMultiplier = blueMultiplier * outer.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * outer.alphaMultiplier;
    r.redOffset = redOffset * outer.redMultiplier + outer.redOffset;
    r.greenOffset = greenOffset * outer.greenMultiplier + outer.greenOffset;
    r.blueOffset = blueOffset * outer.blueMultiplier + outer.blueOffset;
    r.alphaOffset = alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
    return r;
  }
};

}  // namespace platform
