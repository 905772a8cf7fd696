#pragma once
// The colour choice of the program's prompter as Qt's colour dialog.
// Colours are packed 0x00BBGGRR values.

#include <array>

namespace platform::qt {

// Modal; the initial colour is selected and the 16 custom colours offered.
// True and *chosen on OK; false (nothing written) when cancelled.
bool choose_colour_dialog(int initial, const std::array<int, 16>& custom, int* chosen);

}  // namespace platform::qt
