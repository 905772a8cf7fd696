/*
 * Sets up the view that the animation tests share, laid out at 320 by 240 on a manual clock that
 * starts at kStart. The helpers turn calendar times into clock points and back into milliseconds,
 * and make boxes whose item 1 carries an action text.
 */
#include "tests/xview/animation/animation_fixture.h"

#include "common/files/calendar.h"
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace xview_test {

std::chrono::system_clock::time_point at_local(const platform::LocalTime& t) {
  return platform::from_local_time(t).value();
}

platform::LocalTime plus_ms(platform::LocalTime t, double ms) {
  systime_add_seconds(&t, ms / 1000.0);
  return t;
}

// The header declares the clock and its installation before the view, so the view is built on
// manual time.
AnimationFixture::AnimationFixture() : manual(at_local(kStart)), view(owner.handle(), nullptr) {
  view.LayoutWindows(0, 320, 240);
}

AnimationFixture::~AnimationFixture() {
  // Runs before the members are destroyed, so the timer stops while its view still exists.
  if (view.timer_slot >= 0) mmtimer_stop(view.timer_slot);
}

int AnimationFixture::box_with_actions(const char* action_text, double x) {
  const double corner[3] = {x, 0, 0};
  const int index = view.CreateBoxTrunk(corner, 100, 100, 100, 0, 0x808080);
  XLeaves* item = view.GetTrunk(index)->item(1);
  // str_set returns the string to keep, so its result must be stored back in the record.
  item->record().action = str_set(item->record().action, action_text);
  view.GetTrunk(index)->UpdateWorldTransforms(1);
  return index;
}

double AnimationFixture::ms_since_start(const platform::LocalTime& stamp) const {
  return systime_diff_ms(&kStart, &stamp);
}

}  // namespace xview_test
