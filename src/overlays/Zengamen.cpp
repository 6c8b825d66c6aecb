/*
 * Opens and closes the full-screen ad around a page that loads on its own. Opening shows the
 * loading sign and arms a timer; then the page reports that it is up or has failed, or the timer
 * gives up on it. Each outcome takes down the loading state and tells the shell, which pauses or
 * resumes the small ads. stat remembers a page that came up or failed for later openings.
 */
#include "overlays/Zengamen.hpp"

#include "common/SoundDirector.hpp"
#include "common/VisibleArea.hpp"
#include "overlays/Overlays.hpp"

namespace murko {

Zengamen::Zengamen(Overlays& shell, platform::Stage& stage, const std::string& domain, int appID,
                   const std::string& vNo)
    : platform::Clip("Zengamen"), oya(&shell), stage_(stage) {
  shell.assets().build(*this, "Zengamen");
  haikei = find("haikei");
  loading = find("loading");
  if (auto* dim = find("dim")) coverDisplay(*dim, shell.visibleArea().width, shell.visibleArea().height);
  adZengamen = std::make_unique<AdZengamen>(*this, shell, stage, domain, appID, vNo);
  if (auto* close = find("haikei.close_btn")) {
    closePress_ = close->onPress.connect([this](platform::PointerEvent&) {
      oya->sound().clickSE();
      call_zengamen_stop(0);
    });
  }
  if (haikei) haikei->visible = false;
  if (loading) loading->visible = false;
  // Parked before the page is placed, so the overlay is off the stage while its page loads.
  park();
  // The page loads from now on, so that it is usually ready when the overlay opens.
  adZengamen->_set(80, 235);
}

Zengamen::~Zengamen() {
  closePress_.disconnect();
  abort_.disconnect();
}

void Zengamen::park() {
  Clip::park();
  y = platform::kOffStage;
}

void Zengamen::disarmTimer() {
  if (timerFlg == 1 && timer) timer->stop();
  timerFlg = 0;
}

void Zengamen::_start() {
  if (haikei) haikei->visible = false;
  // The last child index is the front, above scenes added since the overlay was built.
  if (auto* p = parent()) p->setChildIndex(*this, p->numChildren() - 1);
  if (stat == 9) return;
  x = 0;
  y = 0;
  // The page has been up before, so neither the loading sign nor the timer is needed.
  if (stat == 2) {
    adZengamen->_start();
    return;
  }
  if (loading) loading->visible = true;
  adZengamen->_start();
  abort_.disconnect();
  timer = std::make_unique<platform::Timer>(stage_.timers(), 3000, 1);
  abort_ = timer->onTimer.connect([this] { onAbort(); });
  timer->start();
  timerFlg = 1;
}

void Zengamen::_complete() {
  if (haikei) haikei->visible = true;
  disarmTimer();
  if (loading) loading->visible = false;
  stat = 2;
  x = 0;
  y = 0;
  oya->call_zengamen_ok();
}

void Zengamen::_error() {
  // From here _start() returns before it moves the overlay onto the stage.
  stat = 9;
  disarmTimer();
  park();
  adZengamen->_stop();
  oya->call_zengamen_ng();
}

void Zengamen::onAbort() {
  // adZengamen->_start() can report a page loaded ahead before _start() arms the timer; the timer
  // then still runs out and must not close the open ad.
  if (stat == 2 || stat == 9) return;
  try {
    // Timed out: the load under way is stopped too, and stat stays 0.
    timerFlg = 0;
    park();
    adZengamen->_stop();
    oya->call_zengamen_ng();
  } catch (...) {
    stat = 9;
    _remove();
  }
}

void Zengamen::call_zengamen_stop(int flg) {
  park();
  adZengamen->_stop();
  oya->call_zengamen_stop(flg);
}

void Zengamen::_chudan() { adZengamen->_chudan(); }
void Zengamen::_onActive() { adZengamen->_onActive(); }

void Zengamen::_remove() {
  closePress_.disconnect();
  disarmTimer();
  // The shell keeps this object alive after taking it off the display, so adZengamen can still be
  // used on the next line.
  oya->retireOverlay(*this);
  adZengamen->_stop();
}

std::optional<platform::FieldValue> Zengamen::field(std::string_view name) const {
  static const platform::FieldTable<Zengamen> table{{
      {"stat", &Zengamen::stat},
      {"timerFlg", &Zengamen::timerFlg},
      {"x", &Zengamen::x},
  }};
  return table.find(*this, name);
}

const platform::Queryable* Zengamen::member(std::string_view name) const {
  return name == "adZengamen" ? adZengamen.get() : nullptr;
}

}  // namespace murko
