// The colour dialog answers with the packed colour chosen, or nothing when
// cancelled; it starts on the initial colour and offers the custom ones.
#include "platform/qt/colour_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

namespace {

// Runs `act` on the colour dialog once it is open.
void when_open(std::function<void(QColorDialog&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QColorDialog*>(w); dialog != nullptr && dialog->isVisible()) act(*dialog);
  });
}

TEST(ColourDialog, OkGivesThePackedColourAndCancelGivesNothing) {
  std::array<int, 16> custom{};
  custom[0] = 0x123456;
  QColor seen_initial;
  when_open([&](QColorDialog& d) {
    seen_initial = d.currentColor();
    d.setCurrentColor(QColor(0x11, 0x22, 0x33));
    d.accept();
  });
  int chosen = -1;
  ASSERT_TRUE(platform::qt::choose_colour_dialog(0x0000FF, custom, &chosen));
  EXPECT_EQ(seen_initial, QColor(0xFF, 0, 0));
  EXPECT_EQ(chosen, 0x332211);
  EXPECT_EQ(QColorDialog::customColor(0), QColor(0x56, 0x34, 0x12));

  when_open([](QColorDialog& d) { d.reject(); });
  chosen = -1;
  EXPECT_FALSE(platform::qt::choose_colour_dialog(0x00FF00, custom, &chosen));
  EXPECT_EQ(chosen, -1);
}

}  // namespace
