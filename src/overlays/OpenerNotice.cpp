/*
 * Builds a two-line notice once and from then on shows and hides it only by moving x. show puts it
 * on the stage and loads a frame count; the stage's frame callback counts that down through tick
 * and parks the notice again at zero.
 */
#include "overlays/OpenerNotice.hpp"

namespace murko {

namespace {
constexpr double kWidth = 520, kHeight = 100;
// Above the footer band on every display, clear of the maps' bottom bars.
constexpr double kY = 700;
}  // namespace

OpenerNotice::OpenerNotice(platform::Stage& stage) : platform::Clip("OpenerNotice") {
  // The notice takes no pointer input, so buttons beneath it can still be pressed.
  mouseEnabled = false;
  mouseChildren = false;
  setShape({{-kWidth / 2, -kHeight / 2, kWidth, kHeight}, 0xE6201a16, 0xFFe8d36a, 3, 14});
  auto line = [this](const char* name, const char* words, double size, std::uint32_t color, double y) {
    auto field = std::make_unique<platform::Clip>(name);
    platform::TextContent text;
    text.text = words;
    text.size = size;
    text.color = color;
    text.align = platform::TextAlign::Center;
    text.width = kWidth - 40;
    text.height = size + 10;
    text.bold = true;
    field->setTextContent(text);
    field->x = -text.width / 2;
    field->y = y;
    addChild(std::move(field));
  };
  line("notice_txt", kText, 28, 0xffffff, -40);
  line("reason_txt", kReason, 20, 0xe8d36a, 4);
  x = platform::kOffStage;
  y = kY;
  frame_ = stage.onEnterFrame([this] { tick(); });
}

void OpenerNotice::show() {
  // A call while the notice is up starts the count afresh.
  framesLeft_ = kShownFrames;
  // The box is drawn around the clip's origin, so on the 640 wide stage it spans 60 to 580.
  x = 320;
  if (Clip* p = parent()) p->setChildIndex(*this, p->numChildren() - 1);
}

void OpenerNotice::tick() {
  // Zero means parked; without this return the count would run below zero.
  if (framesLeft_ == 0) return;
  if (--framesLeft_ == 0) x = platform::kOffStage;
}

}  // namespace murko
