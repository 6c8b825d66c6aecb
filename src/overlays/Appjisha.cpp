#include "overlays/Appjisha.hpp"

#include "common/SoundDirector.hpp"
#include "common/VisibleArea.hpp"
#include "overlays/Overlays.hpp"

namespace murko {

Appjisha::Appjisha(Overlays& shell, platform::Stage& stage, const std::string& domain, int appID,
                   const std::string& vNo)
    : platform::Clip("Appjisha"), oya(&shell) {
  shell.assets().build(*this, "Appjisha");
  _in = find("_in");
  close_btn = find("close_btn");
  moji = find("moji");
  loading = find("loading");

  const VisibleArea& area = shell.visibleArea();
  displayWidth = area.width;
  displaynHeight = area.height;
  // The caption, the page and the close button keep to the display's top
  // corners (their layout holds them there); the dim, the band and the page
  // grow with the display.
  const double up = area.surplusY(), side = area.surplusX();
  if (auto* dim = find("dim")) coverDisplay(*dim, displayWidth, displaynHeight);
  // The caption and the close button stand on a band of their own above the
  // page: through the dim alone the scene's own texts would read under them.
  if (auto* head = find("head"); head && head->shapeContent() && _in) {
    platform::ShapeContent band = *head->shapeContent();
    constexpr double margin = 40;
    band.rect = {-side - margin, -up - margin, displayWidth + 2 * margin, _in->y + up + margin};
    head->x = head->y = 0;
    head->setShape(band);
  }
  const int width = displayWidth - 20, height = displaynHeight - 120;
  if (_in) {
    _in->setWidth(width);
    _in->setHeight(height);
  }
  adZengamen = std::make_unique<AdAppJisha>(*this, shell, stage, domain, appID, vNo, width, height);
  if (close_btn) {
    closePress_ = close_btn->onPress.connect([this](platform::PointerEvent&) {
      oya->sound().clickSE();
      call_stop(0);
    });
  }
  if (loading) loading->visible = false;
  park();
  if (_in) adZengamen->_set(int(_in->x), int(_in->y), width, height);
  else adZengamen->_set(10, 100, width, height);
}

Appjisha::~Appjisha() { closePress_.disconnect(); }

void Appjisha::park() {
  Clip::park();
  y = platform::kOffStage;
}

void Appjisha::_start() {
  if (auto* p = parent()) p->setChildIndex(*this, p->numChildren() - 1);
  if (stat == 9) {
    // The scene has already paused the small ads and idles its loop for the
    // page: a page that cannot come up must let them go at once.
    oya->call_appJisha_stop(0);
    return;
  }
  // The position is set before the view starts, because adZengamen->_start() may call _complete()
  // or _error() before it returns; set afterwards, it would undo the parking of a failed page.
  x = 0;
  y = 0;
  if (stat == 0 && loading) loading->visible = true;
  adZengamen->_start();
}

void Appjisha::_complete() {
  if (loading) loading->visible = false;
  stat = 2;
  x = 0;
  y = 0;
}

// With stat at 9, later calls of _start() take the early exit and load nothing.
void Appjisha::_error() {
  stat = 9;
  park();
  adZengamen->_stop();
  oya->call_appJisha_stop(0);
}

// stat is kept, so a page that has come up reopens without the loading clip.
void Appjisha::call_stop(int flg) {
  park();
  adZengamen->_stop();
  oya->call_appJisha_stop(flg);
}

void Appjisha::_chudan() { adZengamen->_chudan(); }
void Appjisha::_onActive() { adZengamen->_onActive(); }

void Appjisha::_remove() {
  closePress_.disconnect();
  // adZengamen is still used after this call, so the object has to outlive it.
  oya->retireOverlay(*this);
  adZengamen->_stop();
}

std::optional<platform::FieldValue> Appjisha::field(std::string_view name) const {
  static const platform::FieldTable<Appjisha> table{{
      {"stat", &Appjisha::stat},
      {"x", &Appjisha::x},
      {"displayWidth", &Appjisha::displayWidth},
      {"displaynHeight", &Appjisha::displaynHeight},
  }};
  return table.find(*this, name);
}

const platform::Queryable* Appjisha::member(std::string_view name) const {
  return name == "adZengamen" ? adZengamen.get() : nullptr;
}

}  // namespace murko
