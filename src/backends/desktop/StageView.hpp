#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Geometry.hpp"
#include "platform/display/Stage.hpp"

namespace desktop {

// Where the stage lands in the output, in pixels. The device screen is the
// largest rectangle of the device's shape that fits the output, centred (black
// bars around it); the stage is fitted into the screen and centred, so on a
// taller or wider device the screen shows some of what lies around the stage,
// as a phone does.
struct StageView {
  SDL_Rect screen{0, 0, 640, 960};
  double scale = 1;                 // pixels per stage unit
  double originX = 0, originY = 0;  // the pixel of stage point (0, 0)

  static StageView fit(int outputWidth, int outputHeight, int deviceWidth, int deviceHeight) {
    StageView v;
    if (outputWidth <= 0 || outputHeight <= 0) return v;
    if (deviceWidth <= 0 || deviceHeight <= 0) deviceWidth = 640, deviceHeight = 960;
    double k = std::min(double(outputWidth) / deviceWidth, double(outputHeight) / deviceHeight);
    int w = std::max(1, int(std::lround(deviceWidth * k))), h = std::max(1, int(std::lround(deviceHeight * k)));
    v.screen = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
    v.scale = std::min(w / platform::Stage::kWidth, h / platform::Stage::kHeight);
    v.originX = v.screen.x + w / 2.0 - v.scale * platform::Stage::kWidth / 2;
    v.originY = v.screen.y + h / 2.0 - v.scale * platform::Stage::kHeight / 2;
    return v;
  }

  platform::Point toPixels(platform::Point stagePoint) const {
    return {originX + scale * stagePoint.x, originY + scale * stagePoint.y};
  }
  platform::Point toStage(double pixelX, double pixelY) const {
    return {(pixelX - originX) / scale, (pixelY - originY) / scale};
  }
  // The part of the stage's plane that the screen shows.
  platform::Rect visibleStageRect() const {
    platform::Point a = toStage(screen.x, screen.y), b = toStage(screen.x + screen.w, screen.y + screen.h);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
};

}  // namespace desktop
