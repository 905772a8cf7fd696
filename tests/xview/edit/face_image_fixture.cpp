/*
 * Sets up boxes whose face images can be checked in two ways, by the file name a face holds and by
 * the colour drawn in the window. SetUp makes the image files, maps their drive and swaps the
 * clipboard before it builds trunks and gives them paste lists; TearDown undoes the platform
 * changes, which are shared beyond the fixture. Paste lists go through set_pastes, which carries a
 * text from the record to the built faces and on to a new frame. The drop helper sends a window
 * message, so tests enter by the same route as a user's drop.
 */
#include "tests/xview/edit/face_image_fixture.h"

#include <QImage>

#include <cstdio>

#include "platform/input_state.h"
#include "platform/path_map.h"
#include "platform/window/dropped_files.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace xview_test {

namespace {

constexpr double kSide = 200;
constexpr const char* kEverywhere = "C;1000-6999;K:\\a.png;;;;;;0;0;0;0;0;0|";
// The two ranges leave out 5000 to 5999, so the front face, number 5000, has no entry.
constexpr const char* kAllButFront = "C;1000-4999.6000-6999;K:\\a.png;;;;;;0;0;0;0;0;0|";

// One flat colour fills the image, so any pixel sampled from a face tells which file it shows.
void write_png(const std::string& path, Qt::GlobalColor colour) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(colour);
  image.save(QString::fromStdString(path), "PNG");
}

}  // namespace

void FaceImageFixture::SetUp() {
  write_png((temp.path() / "a.png").string(), Qt::blue);
  write_png((temp.path() / "b.png").string(), Qt::red);
  platform::path_map().map_drive('K', temp.path());
  previous_clipboard = platform::set_clipboard_store(platform::make_memory_clipboard_store());
  view.background_colour = view_test::kWindowsGreen;
  t = box_trunk({kX1, 0, 400}, kSide, 0xFFFFFF);
  u = box_trunk({kXU, 0, 400}, kSide, 0xFFFFFF);
  v = box_trunk({kXV, 0, 400}, kSide, 0xFFFFFF);
  // T's second item, beside its first.
  char line[256];
  // The line takes the low corner and the sizes, not the centre: x = -150 - 100 = -250, y = -100,
  // z = 300, each side 200.
  std::snprintf(line, sizeof line, "box,%f,%f,%f,,,,,,0,,,,%f,%f,%f,,,,,,1,255,255,255,,,,,,,,,", kX2 - kSide / 2,
                -kSide / 2, 400 - kSide / 2, kSide, kSide, kSide);
  COBJECTA* record = view.NewObjectRecord(nullptr, view.GetTrunk(t));
  record->ParseLine(line);
  view.AddLeavesFromRecord(t, record, -1);
  XView::DeleteObjectRecord(record);
  set_pastes(t, 1, kEverywhere);
  set_pastes(t, 2, kAllButFront);
  set_pastes(u, 1, kEverywhere);
  // Clears what the setup itself marked, so a later 1 comes from the action under test.
  for (int k : {t, u, v}) view.GetTrunk(k)->modified = 0;
}

void FaceImageFixture::TearDown() {
  platform::release_all_keys();
  platform::set_clipboard_store(std::move(previous_clipboard));
  platform::path_map().clear();
}

void FaceImageFixture::set_pastes(int trunk, int index, const char* list) {
  item(trunk, index).record().ParsePasteList(list);
  item(trunk, index).record().FormatPasteList();
  item(trunk, index).Build(nullptr);
  view.GetTrunk(trunk)->UpdateWorldTransforms(1);
  view.Redraw(1);
}

XLeaves& FaceImageFixture::item(int trunk, int index) { return *view.GetTrunk(trunk)->item(index); }

// An unknown number fails the test without stopping it. Face 0 is then returned to keep the
// reference valid, so the item needs at least one face.
XLeaf& FaceImageFixture::face(int trunk, int index, int face_number) {
  XLeaves& leaves = item(trunk, index);
  for (int k = 0; k < leaves.face_count(); ++k)
    if (leaves.face(k)->face_number == face_number) return *leaves.face(k);
  ADD_FAILURE() << "no face " << face_number;
  return *leaves.face(0);
}

platform::LParam FaceImageFixture::front_of(double x) {
  const std::int64_t s = screen_of({x, -kSide / 2, 400});
  return platform::pack_point(static_cast<int>(s & 0xFFFFFFFF), static_cast<int>(s >> 32));
}

std::vector<int> FaceImageFixture::faces_showing(int trunk, int index, const char* file) {
  std::vector<int> numbers;
  XLeaves& leaves = item(trunk, index);
  for (int k = 0; k < leaves.face_count(); ++k) {
    // A face without an image gives null, which must be ruled out before a std::string is made
    // from it.
    const char* shown = view.StringAt(leaves.face(k)->paste_string_index());
    if (shown != nullptr && std::string(shown) == file) numbers.push_back(leaves.face(k)->face_number);
  }
  return numbers;
}

std::vector<int> FaceImageFixture::all_faces(int trunk, int index) {
  std::vector<int> numbers;
  for (int k = 0; k < item(trunk, index).face_count(); ++k) numbers.push_back(item(trunk, index).face(k)->face_number);
  return numbers;
}

// Reads the frame already drawn and draws nothing itself; a caller that changed records directly
// must redraw first.
view_test::Rgb FaceImageFixture::front_pixel(double x) {
  const platform::LParam p = front_of(x);
  return view_test::pixel(*view.main_dc, platform::point_x(p), platform::point_y(p));
}

void FaceImageFixture::drop(const std::vector<std::string>& files, platform::LParam point) {
  platform::DroppedFiles dropped{files};
  platform::send_message(view.main_window, platform::wm::drop_files, platform::to_wparam(dropped), point);
}

std::string FaceImageFixture::clipboard_text() {
  std::string text;
  return view.ReadClipboardText(text, 0) ? text : std::string();
}

}  // namespace xview_test
