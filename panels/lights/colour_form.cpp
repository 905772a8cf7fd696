/*
 * Turns slider positions and spin steps into components, packs them and passes the colour to the
 * send function. SetColour stores without sending.
 */
#include "panels/lights/colour_form.h"

#include <algorithm>

namespace {

int component(int position) { return std::clamp(position, 0, ColourForm::kSteps); }

}  // namespace

void ColourForm::SetColour(int packed) {
  colour = start_colour = packed;
  red = packed & 0xFF;
  green = (packed >> 8) & 0xFF;
  blue = (packed >> 16) & 0xFF;
}

void ColourForm::Compose() {
  colour = red + green * 256 + blue * 65536;
  if (send_) send_(colour);
}

void ColourForm::RedMoved(int position) {
  red = component(position);
  Compose();
}

void ColourForm::GreenMoved(int position) {
  // Position 55 gives green 200.
  green = kSteps - component(position);
  Compose();
}

void ColourForm::BlueMoved(int position) {
  blue = component(position);
  Compose();
}

void ColourForm::Spin(int steps) {
  // Clamped separately: one step of -1 turns 250 into 255, not 260.
  red = component(red - 10 * steps);
  green = component(green - 10 * steps);
  blue = component(blue - 10 * steps);
  Compose();
}

void ColourForm::Cancel() const {
  if (send_) send_(start_colour);
}
