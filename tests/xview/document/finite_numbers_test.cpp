/*
 * These tests feed number texts that stand for no finite double, or finite ones too large to
 * calculate with, through the ways a model takes in text: model lines, setting lines and the
 * clipboard's exchange polygons. Each test fills the fixture's view, then looks at the result in
 * the records, the text a save writes, or the camera. Several compare the saved text with that of
 * an ordinary bad number or a plain 0, so the substitute value is pinned as well as its
 * finiteness. The view is shared by the rounds of a test, so rounds that load a model call
 * ResetModel first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/draw/desktop.h"
#include "platform/clipboard/clipboard.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// Number texts of other programs that are no finite double.
constexpr const char* kNotFinite[] = {"nan", "inf", "-nan", "1e309"};

// The model texts below hold no other word with these letters.
bool SpellsNotFinite(std::string text) {
  // Lower case lets one search catch spellings such as "NaN" and "INF"; the cast is needed because
  // tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// The fields are listed by hand, so a double added to COBJECTA goes unchecked until it is named
// here.
bool AllFinite(const COBJECTA& r) {
  bool finite = true;
  auto check = [&finite](std::initializer_list<double> values) {
    for (double v : values) finite = finite && std::isfinite(v);
  };
  for (const double* three : {r.position, r.rotation, r.base_position, r.base_rotation, r.sizes})
    check({three[0], three[1], three[2]});
  check({r.wtop, r.dtop, r.div, r.domebtm, r.dometop, r.dispmode, r.btmangle, r.topangle, r.camera_distance,
         r.thickness[0], r.thickness[1], r.travelled});
  check({r.wtop_extras[0], r.wtop_extras[1], r.wtop_extras[2], r.wtop_extras[3], r.dtop_extras[0],
         r.dtop_extras[1], r.dtop_extras[2]});
  const MaterialColor& c = r.colour;
  check({c.ambient, c.diffuse, c.specular, c.trans, c.red, c.green, c.blue});
  return finite;
}

// The view is built on the owner's window handle, so owner must stay declared before view: it is
// then constructed first and destroyed last.
class FiniteNumbers : public ::testing::Test {
 protected:
  // The setter returns the store it replaces. Keeping that and putting it back in TearDown
  // confines the texts to memory and leaves later tests their own store.
  void SetUp() override { previous = platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  void TearDown() override { platform::set_clipboard_store(std::move(previous)); }

  // Adds the enclosing braces itself, so callers pass bare lines, each ended with \r\n. PushBlock
  // and PopBlock must stay paired around the parse.
  void Read(const std::string& text) {
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + text + "}\r\n").c_str());
    view.PopBlock("");
    view.root->UpdateWorldTransforms(1);
  }
  // What a save writes: the settings and the whole tree.
  std::string Written() {
    std::string text;
    view.WriteSettingLines(&text, "\t");
    view.WriteTrunkTreeText(view.root, &text, 1, 1);
    return text;
  }
  // Every record of the model holds finite numbers only.
  bool RecordsFinite() const {
    for (int i = 0; i < view.trunk_count; ++i) {
      const XTrunk* trunk = view.GetTrunk(i);
      for (int k = 0; trunk != nullptr && k < trunk->item_count(); ++k)
        if (!AllFinite(trunk->item(k)->record())) return false;
    }
    return true;
  }
  // The first match in number order wins and trunk 0 is not considered; null when no trunk has the
  // name.
  XTrunk* Named(const char* name) const {
    for (int i = 1; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return view.GetTrunk(i);
    }
    return nullptr;
  }

  std::unique_ptr<platform::ClipboardStore> previous;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// n comma-joined copies of the text.
std::string Repeat(const std::string& text, int n) {
  // Repeat("7", 3) gives "7,7,7", with no comma at either end; an n of 0 gives an empty text.
  std::string out;
  for (int i = 0; i < n; ++i) out += (i > 0 ? "," : "") + text;
  return out;
}

// Every number column, the ";" groups, the camera distance and the
// thickness; the key=value form; pose rows.
std::string ModelWith(const std::string& t) {
  return "trunk," + Repeat(t, 15) + ",,,,,,,,,,,,,,part\r\n" + "box," + Repeat(t, 15) + "," + t + ";" + t + ";" + t +
         "," + t + ";" + t + ";" + t + ";" + t + "," + t + "," + t + ";" + t + "," + t + ";" + t + "," + Repeat(t, 8) +
         ",lid,,,,,,,1;" + t + ",," + t + ";" + t + "\r\n" + "box,dx=" + t + ",w=" + t + ",red=" + t + ",trans=" + t +
         ",name=key\r\n" + "pose3\t0\t1.5\t1\topen\tlid\t" + t + "\t" + t + "\t" + t + "\t" + t + "\t" + t +
         "\t" + t + "\t[p]\r\n";
}

TEST_F(FiniteNumbers, ModelLinesReadSuchNumbersAsBadOnes) {
  // The reset keeps the trunks of one text out of the next one's saved text, which would otherwise
  // differ from the baseline.
  const auto read = [this](const std::string& t) {
    view.ResetModel();
    Read(ModelWith(t));
    return Written();
  };
  const std::string bad = read("abc");
  // Guards the baseline: if the model failed to load, later comparisons could match two texts that
  // both lack the boxes.
  ASSERT_NE(bad.find("lid"), std::string::npos);
  for (const std::string t : kNotFinite) {
    SCOPED_TRACE(t);
    const std::string written = read(t);
    XTrunk* part = Named("part");
    ASSERT_NE(part, nullptr);
    // The head record counts as an item, so 3 means the head and the two boxes: a bad number must
    // not drop a line.
    ASSERT_EQ(part->item_count(), 3);
    EXPECT_TRUE(RecordsFinite());
    EXPECT_EQ(part->item(1)->record().position[0], 0);
    EXPECT_EQ(written, bad) << "as a bad number";
    EXPECT_FALSE(SpellsNotFinite(written)) << written;
  }
}

TEST_F(FiniteNumbers, SettingLinesKeepRefusingThem) {
  for (const std::string t : kNotFinite) {
    SCOPED_TRACE(t);
    // Set again in each round to a value other than 0, so that keeping the old value can be told
    // from reading 0.
    view.lights.sun_factors[0] = 0.7;
    view.ReadSettingLine(("sun amb\t" + t).c_str());
    EXPECT_EQ(view.lights.sun_factors[0], 0.7) << "the value stays";
    // The seven numbers are eye, look-at point and lens. With "nan" the eye is 5, nan, 7 and must
    // become 5, 0, 7; the lens need only be finite, so its fallback is not pinned.
    view.ReadSettingLine(("eye point\t5\t" + t + "\t7\t" + t + "\t1\t2\t" + t).c_str());
    EXPECT_EQ(view.file_eye.x, 5);
    EXPECT_EQ(view.file_eye.y, 0) << "as a missing value";
    EXPECT_EQ(view.file_look_at.x, 0);
    EXPECT_TRUE(std::isfinite(view.file_lens));
  }
  view.ReadSettingLine("sun amb\tabc");
  EXPECT_EQ(view.lights.sun_factors[0], 0) << "a bad number still reads as 0";
}

// The exchange texts of the 2D CAD program as another program sent them.
const std::string kFarPolygons =
    "!trunk\r\n!poly,3,1,2,3,4,5,6,7,8,nan\r\n!poly,3,1e308,1e308,1e308,-1e308,0,0,0,0,inf\r\n";

// The first polygon's points become 1,2,3, then 4,5,6, then 7,8,0, which span a plane. In the
// second, x runs from 1e308 to -1e308, a difference of 2e308 that no double holds. The expected 2
// items are thus the head record and one polygon.
TEST_F(FiniteNumbers, ExchangeTextReceivedOrPastedWritesOnlyFiniteNumbers) {
  for (int pasted = 0; pasted < 2; ++pasted) {
    SCOPED_TRACE(pasted);
    view.ResetModel();
    // Put there afresh in each round, so neither way of taking the text depends on what the other
    // leaves on the clipboard.
    ASSERT_EQ(clipboard_put_text(kFarPolygons.c_str(), 0), 1);
    if (pasted == 1) view.PasteFromClipboard();
    else view.ReceiveCadFigure();
    XTrunk* part = Named("3Dsub");
    ASSERT_NE(part, nullptr);
    // The first polygon, its last coordinate read as 0; the second's points
    // lie too far apart for any plane and it is left out.
    EXPECT_EQ(part->item_count(), 2);
    EXPECT_TRUE(RecordsFinite());
    const std::string written = Written();
    EXPECT_FALSE(SpellsNotFinite(written)) << written;
  }
}

TEST_F(FiniteNumbers, ExchangePolygonTakesSuchACoordinateAsZero) {
  const auto poly_line = [this](const std::string& coordinates) {
    view.ResetModel();
    const std::string text = "!trunk\r\n!poly,3," + coordinates + "\r\n";
    EXPECT_EQ(clipboard_put_text(text.c_str(), 0), 1);
    view.ReceiveCadFigure();
    std::string written;
    XTrunk* part = Named("3Dsub");
    // With no trunk made the text stays empty, which the search for "poly" in the expected text
    // below turns into a failure.
    if (part != nullptr) view.WriteTrunkBlock(&written, part, "\t");
    return written;
  };
  // Three points that keep a plane whichever coordinate becomes 0.
  const std::string points[9] = {"0", "0", "0", "10", "20", "5", "30", "40", "2"};
  // Replaces one of the nine coordinates: with(4, "nan") gives "0,0,0,10,nan,5,30,40,2".
  const auto with = [&points](int at, const std::string& value) {
    std::string joined;
    for (int i = 0; i < 9; ++i) joined += (i > 0 ? "," : "") + (i == at ? value : points[i]);
    return joined;
  };
  for (int at = 0; at < 9; ++at) {
    // Worked out anew for each position, since a 0 in another place gives another triangle.
    const std::string expected = poly_line(with(at, "0"));
    ASSERT_NE(expected.find("poly"), std::string::npos);
    for (const std::string t : kNotFinite) EXPECT_EQ(poly_line(with(at, t)), expected) << with(at, t);
  }
}

// The model's records, what a save writes and the camera the next drawing
// hands the 3D container hold finite numbers only.
void ExpectAllFinite(XView& view, const std::string& written, bool records_finite) {
  EXPECT_TRUE(records_finite);
  EXPECT_FALSE(SpellsNotFinite(written)) << written;
  // Must come before GetCamera, which reads back what this call hands over.
  view.ApplyCameraToModel(0);
  _R3idCamera camera;
  view.bridge->Modelar()->GetCamera(camera);
  for (double v : {camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y, camera.target.z,
                   camera.fieldOfView, camera.nearClip, camera.farClip, camera.aspect})
    EXPECT_TRUE(std::isfinite(v)) << camera.nearClip << " " << camera.farClip;
}

// Binary mode keeps the \r\n line ends as stored; a file that cannot be opened gives an empty
// text.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every number finite, but a normal of points 1e308 apart overflows.
const std::string kOverflowingNormals = "!trunk\r\n!poly,4,0,1e308,1,0,0,1,1,0,0,1,0\r\n";

// A finite check on the input alone cannot catch this: 1e308 is a valid double, but its square is
// not. The triangle follows the overflowing polygon to show that leaving one out does not stop the
// lines after it from being read.
TEST_F(FiniteNumbers, ExchangePolygonWhoseWorkedOutNumbersOverflowIsLeftOut) {
  for (int pasted = 0; pasted < 2; ++pasted) {
    SCOPED_TRACE(pasted);
    view.ResetModel();
    const std::string text = kOverflowingNormals + "!poly,3,0,0,0,10,0,0,0,10,0\r\n";
    ASSERT_EQ(clipboard_put_text(text.c_str(), 0), 1);
    if (pasted == 1) view.PasteFromClipboard();
    else view.ReceiveCadFigure();
    XTrunk* part = Named("3Dsub");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->item_count(), 2) << "the triangle alone";
    ExpectAllFinite(view, Written(), RecordsFinite());
  }
}

TEST_F(FiniteNumbers, KeptExchangeTextsLeaveModelAndCameraFinite) {
  int kept = 0;
  // A file added to this folder is tested without a change here. A missing folder makes the
  // iterator throw, so the test cannot pass by finding nothing.
  for (const auto& file : std::filesystem::directory_iterator(KOBU_CAD_TEXT_REPRODUCERS)) {
    SCOPED_TRACE(file.path().filename().string());
    ++kept;
    view.ResetModel();
    ASSERT_EQ(clipboard_put_text(FileText(file.path()).c_str(), 0), 1);
    view.PasteFromClipboard();
    ExpectAllFinite(view, Written(), RecordsFinite());
  }
  // Fails when the folder is there but holds fewer than three texts, where the loop alone would
  // pass.
  EXPECT_GE(kept, 3);
}

}  // namespace
