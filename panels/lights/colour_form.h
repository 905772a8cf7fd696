#pragma once
// The background colour dialog without its widgets: red, green and blue
// from three sliders (the green one upside down), the spin that moves all
// three, and every change sent at once to the view's window.

#include <functional>

class ColourForm {
 public:
  static constexpr int kSteps = 255;
  using Send = std::function<void(int colour)>;  // JCOM_SET_BACK_COLOR's colour

  explicit ColourForm(Send send = {}) : send_(std::move(send)) {}

  // The colour the dialog opens on (packed, red in the low byte).
  void SetColour(int colour);
  void SetTarget(Send send) { send_ = std::move(send); }

  int red = 200, green = 200, blue = 200;
  int colour = 0xC8C8C8;
  int start_colour = 0xC8C8C8;

  int RedPosition() const { return red; }
  int GreenPosition() const { return kSteps - green; }
  int BluePosition() const { return blue; }

  // A slider's notification: the component taken over, the colour
  // composed and sent.
  void RedMoved(int position);
  void GreenMoved(int position);
  void BlueMoved(int position);
  // A spin of d steps: 10 x d taken off each component, each kept in 0..255.
  void Spin(int steps);
  // Cancel: the starting colour sent back.
  void Cancel() const;

 private:
  void Compose();
  Send send_;
};
