// Compares two pictures of the same size pixel by pixel and prints how far
// they differ: pixels that differ at all, pixels that differ by more than
// the tolerance in some channel, the largest and the mean channel difference.
//   bench_compare_images A.png B.png [TOLERANCE [DIFF.png]]
// DIFF.png shows in red where the difference passes the tolerance.
// Exits 1 when the sizes differ or more than 1% of the pixels differ by more
// than the tolerance (default 40 of 255).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "backends/desktop/Screenshot.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_compare_images A.png B.png [TOLERANCE]\n");
    return 2;
  }
  int tolerance = argc > 3 ? std::atoi(argv[3]) : 40;
  std::string error;
  auto a = desktop::loadImage(argv[1], &error), b = a ? desktop::loadImage(argv[2], &error) : std::nullopt;
  if (!a || !b) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (a->width != b->width || a->height != b->height) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a->width, a->height, b->width, b->height);
    return 1;
  }
  long differ = 0, beyond = 0, total = long(a->pixels.size());
  int largest = 0;
  double sum = 0;
  for (std::size_t i = 0; i < a->pixels.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
      int d = std::abs(int((a->pixels[i] >> shift) & 255) - int((b->pixels[i] >> shift) & 255));
      worst = std::max(worst, d);
      sum += d;
    }
    if (argc > 4) a->pixels[i] = worst > tolerance ? 0xffff0000u : 0xff000000u | ((a->pixels[i] >> 2) & 0x3f3f3f);
    differ += worst > 0;
    beyond += worst > tolerance;
    largest = std::max(largest, worst);
  }
  double share = 100.0 * beyond / total;
  if (argc > 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(a->pixels.data(), a->width, a->height, 32, a->width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s) IMG_SavePNG(s, argv[4]);
    SDL_FreeSurface(s);
  }
  std::printf("%s: %ld of %ld pixels differ (%.2f%%), %ld beyond %d (%.3f%%), largest %d, mean %.3f\n", argv[2], differ,
              total, 100.0 * differ / total, beyond, tolerance, share, largest, sum / (3.0 * total));
  return share > 1.0 ? 1 : 0;
}
