#pragma once
// A view of a few trunks for the panels' tests: boxes with attributes, the
// attribute-key list as the main view makes it without a ledger, a
// settings folder of its own and scripted file dialogs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

class XTrunk;

namespace panels_test {

// UTF-8 written in the tests, Shift-JIS as the program keeps it.
std::string sj(std::string_view utf8);

class PanelTest : public ::testing::Test {
 protected:
  PanelTest();
  ~PanelTest() override;

  // A cube of the given side centred at (x, y, z), with attributes given
  // as name, value pairs ("#type" and the other system keys included).
  XTrunk* cube(double x, double y, double z, double side,
               const std::vector<std::pair<std::string, std::string>>& attributes = {});
  // A 100 mm cube at the origin with the name and, when given, a "floor"
  // attribute, under the parent when one is given.
  XTrunk* named_cube(XTrunk* parent, const char* name, const char* floor = nullptr);
  // The ten system keys, then the model's attribute names sorted.
  std::vector<std::string> attribute_keys();
  // A host file of the temporary folder as a stored path.
  std::string stored(const std::string& name) const;
  std::string settings_text() const;

  test_support::TempDir temp;
  test_support::ScriptedPrompter prompts;
  shell_test::ScriptedDialogs dialogs;
  xview_test::OwnerWindow owner{160, 120};
  XView view;
};

}  // namespace panels_test
