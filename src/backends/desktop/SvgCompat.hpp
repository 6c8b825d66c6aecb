#pragma once
#include <string>

namespace desktop {

// The SVG decoder of SDL_image (nanosvg) reads a gradient's coordinates in
// the shape's bounding box only when they are written in percent: a plain
// "1", which SVG defines as the whole box, it takes as one unit, so every
// such gradient draws as its last colour. The art writes plain fractions, as
// SVG allows; this rewrites them into percent before decoding.
std::string svgForDecoder(std::string svg);

// The same drawing cut to one window of its pixels: rasterised at the
// window's size, it gives the pixels of `x, y, w, h` within the drawing
// rasterised whole at `width` x `height` (scaled as the decoder scales, by
// the smaller of the two ratios). Empty when the root's size cannot be read
// as plain numbers, or its viewBox is not the same size at the origin.
std::string svgWindow(const std::string& svg, int width, int height, int x, int y, int w, int h);

}  // namespace desktop
