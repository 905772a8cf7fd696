#pragma once
// Four boxes in a row facing the eye, on real EGL pictures: trunk T with
// items 1 and 2 whose faces show a blue "a.png" (item 2's front shows
// nothing), trunk U whose faces show "a.png", and trunk V without images.
// The images live in a folder mapped to drive K; the clipboard is a memory
// one.

#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/select/select_fixture.h"
#include "tests/xview/view/view_pixels.h"

class XLeaf;
class XLeaves;
class XTrunk;

namespace xview_test {

class FaceImageFixture : public SelectFixture {
 protected:
  static constexpr const char* kA = "K:\\a.png";
  static constexpr const char* kB = "K:\\b.png";
  static constexpr int kFront = 5000;

  void SetUp() override;
  void TearDown() override;
  XLeaves& item(int trunk, int index);
  // The item's paste list from the text, the item built and shown again.
  void set_pastes(int trunk, int index, const char* list);
  XLeaf& face(int trunk, int index, int face_number);
  // The window point of the front face's middle of the box centred at x.
  platform::LParam front_of(double x);
  // The face numbers of the item whose faces show the file.
  std::vector<int> faces_showing(int trunk, int index, const char* file);
  std::vector<int> all_faces(int trunk, int index);
  // The front's colour in the last frame.
  view_test::Rgb front_pixel(double x);
  // Drops the files on the main window at the point.
  void drop(const std::vector<std::string>& files, platform::LParam point);
  std::string clipboard_text();

  static constexpr double kX1 = -450, kX2 = -150, kXV = 150, kXU = 450;
  test_support::TempDir temp;
  std::unique_ptr<platform::ClipboardStore> previous_clipboard;
  int t = 0, u = 0, v = 0;
};

}  // namespace xview_test
