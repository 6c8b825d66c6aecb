#pragma once
#include <string>

namespace desktop {

// The SVG decoder of SDL_image (nanosvg) reads a gradient's coordinates in
// the shape's bounding box only when they are written in percent: a plain
// "1", which SVG defines as the whole box, it takes as one unit, so every
// such gradient draws as its last colour. The art writes plain fractions, as
// SVG allows; this rewrites them into percent before decoding.
std::string svgForDecoder(std::string svg);

}  // namespace desktop
