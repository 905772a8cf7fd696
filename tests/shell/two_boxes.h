#pragma once
// The program with a model of two boxes side by side (trunks 1 and 2, each
// with its box as item 1), and points of the 3D window over them.

#include <optional>

#include "platform/window/messages.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {

// A point of the view's 3D window whose pick gives this trunk index (0:
// empty space).
platform::LParam point_over(XView& view, int trunk_index);

class TwoBoxes : public ShellTest {
 protected:
  void SetUp() override;
  platform::LParam point_over(int trunk_index) { return shell_test::point_over(xview(), trunk_index); }
  // The command as the view runs it after a popup choice.
  void run(int id);
};

}  // namespace shell_test
