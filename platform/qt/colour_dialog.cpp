/*
 * Wraps Qt's modal colour dialog, converting packed colours to QColor on the way in and back on
 * the way out.
 */
#include "platform/qt/colour_dialog.h"

#include <QColorDialog>

namespace platform::qt {

namespace {
// Red sits in the low byte: 0x00FF8000 is red 0, green 128, blue 255.
QColor colour_of(int packed) { return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF); }
int packed_of(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
}  // namespace

bool choose_colour_dialog(int initial, const std::array<int, 16>& custom, int* chosen) {
  // Custom colours belong to QColorDialog as a class, not to one dialog.
  for (int i = 0; i < static_cast<int>(custom.size()); ++i)
    QColorDialog::setCustomColor(i, colour_of(custom[static_cast<std::size_t>(i)]));
  QColorDialog dialog(colour_of(initial));
  if (dialog.exec() != QDialog::Accepted) return false;
  if (chosen != nullptr) *chosen = packed_of(dialog.selectedColor());
  return true;
}

}  // namespace platform::qt
