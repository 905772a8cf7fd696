#pragma once
// A laid-out view with a small model read from model text, for the
// command script tests; its redraws are counted by the status texts the
// owner receives.

#include <gtest/gtest.h>

#include <string>

#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace script_test {

class ScriptView : public ::testing::Test {
 protected:
  ScriptView();
  ~ScriptView() override;
  // Reads the text as the contents of a model file.
  void Read(const std::string& text);
  XTrunk* Named(const char* name) const;
  // Redraws since the last call.
  int Redraws();
  double Run(const char* script, double offset = 0, int trunk = -1, int item = -1) {
    return view.RunCommandScript(script, offset, trunk, item);
  }

  xview_test::OwnerWindow owner{64, 64};
  XView view;

 private:
  std::size_t seen_redraws_ = 0;
};

}  // namespace script_test
