/*
 * These tests drive the exchange of figures with a CAD program as comma-separated "!" lines. A
 * test reads model text into an XView, has WriteTrunkCadText turn a trunk into exchange text, or
 * puts such text on the clipboard and lets ReceiveCadFigure build trunks from it. The helpers at
 * the top compose model lines, split the written text and compute world positions for comparison.
 * World matrices must be up to date before writing, which Read in the fixture sees to. The fixture
 * holds an in-memory clipboard for each test and a scripted prompter that stands in for message
 * boxes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "common/draw/desktop.h"
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "platform/clipboard/clipboard.h"
#include "platform/text_codec.h"
#include "scene/tree/xleaf.h"
#include "scene/generators/poly_outline.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/scripted_prompter.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// The name is the 29th field after the keyword, so 29 commas come before it and the fields between
// stay blank.
std::string TrunkLine(const std::string& name) { return "trunk" + std::string(29, ',') + name; }
// A trunk placed by its first fields ("x,y,z" or "x,y,z,rx,ry,rz").
std::string TrunkLine(const std::string& placement, const std::string& name) {
  // One more than the commas. "50,0,0" gives 3 fields, so 1 comma after the keyword, 2 inside and
  // 26 after make 29 again. More than 29 fields would wrap the unsigned subtraction below.
  const auto fields = static_cast<std::size_t>(std::count(placement.begin(), placement.end(), ',')) + 1;
  return "trunk," + placement + std::string(29 - fields, ',') + name;
}
// The last three numbers are the colour, written later as "!color,255,0,0"; 10,20,30 are the box's
// sizes.
const std::string kRedBox = "box,100,200,0,0,0,0,0,0,0,0,0,0,10,20,30,,,,,,0,255,0,0";

// Splits at "\n" and checks that the "\r" before it is there, then drops it, so callers compare
// bare lines. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.back(), '\r') << line;
    line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Corners in the face's own order, carried through its world matrix; a stale matrix gives stale
// positions.
std::vector<ScenePoint> WorldVertices(const XLeaf& face) {
  std::vector<ScenePoint> out;
  for (const ScenePoint& p : face.points()) {
    ScenePoint at{0, 0, 0};
    mat4_transform_point(&at, p, face.world());
    out.push_back(at);
  }
  return out;
}

// The index is not checked: the face must hold a normal for that corner.
ScenePoint WorldNormal(const XLeaf& face, int vertex) {
  ScenePoint n{0, 0, 0};
  mat4_transform_direction(&n, face.normals()[static_cast<std::size_t>(vertex)], face.world());
  return n;
}

// Compares each axis by itself, the limit included. A NaN coordinate makes the comparison false,
// so it is never near anything.
bool Near(const ScenePoint& a, const ScenePoint& b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Models whose numbers are all finite but whose world positions are not:
// placements that add up past the doubles.
std::string NestedFar() {
  // "b" ends up at 1e308 + 1e308, past the largest double of about 1.798e308, so its box has no
  // finite place. The box in "near" does, and shows that the rest is still sent.
  return TrunkLine("1e308,0,0", "a") + "\r\n{\r\n" + TrunkLine("1e308,0,0", "b") + "\r\n" + kRedBox + "\r\n}\r\n" +
         TrunkLine("near") + "\r\n" + kRedBox + "\r\n";
}
// Trunks "d1" to "dN", each holding a box and the next trunk.
std::string DeepFar(int levels) {
  // Level n lies at n * 1e306: level 179 at 1.79e308 still fits, level 180 at 1.80e308 does not.
  std::string text;
  for (int i = 1; i <= levels; ++i)
    text += TrunkLine("1e306,0,0", "d" + std::to_string(i)) + "\r\n" + kRedBox + "\r\n{\r\n";
  // Each level left its brace open for the next trunk, so as many closing braces follow.
  for (int i = 1; i <= levels; ++i) text += "}\r\n";
  return text;
}
// Here the trunk stays at the origin and the box itself overflows: its position is the largest
// double and its size comes on top.
const std::string kHugeBox =
    TrunkLine("huge") + "\r\nbox,1.7976931348623157e308,0,0,0,0,0,0,0,0,0,0,0,1e308,1e308,1e308,,,,,,0,255,0,0\r\n";

// Takes a copy to lower its case, so "INF" and "NaN" are found too. The cast to unsigned char is
// needed because tolower is undefined for negative values, which bytes above 127 may be.
bool SpellsNotFinite(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// rfind from position 0 can match only at the start of the line. Callers end the start with a
// comma where needed, so "!poly,4," does not count "!poly,40".
int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  for (const std::string& line : Lines(text)) n += line.rfind(start, 0) == 0;
  return n;
}

// Swaps the process-wide clipboard store for one in memory, so tests neither read nor disturb the
// desktop's clipboard, and puts the former one back afterwards.
class Exchange : public ::testing::Test {
 protected:
  void SetUp() override { previous = platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  void TearDown() override { platform::set_clipboard_store(std::move(previous)); }
  // Parses the text as a block of children below the root. The text must end with a line break, or
  // the closing brace would land on its last line. The update at the end fills the world matrices
  // that the writer and WorldVertices use.
  void Read(XView& view, const std::string& text) {
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + text + "}\r\n").c_str());
    view.PopBlock("");
    view.root->UpdateWorldTransforms(1);
  }
  static XTrunk* Named(const XView& view, const char* name) {
    for (int i = 0; i < view.trunk_count; ++i) {
      // A trunk may have no name, and a std::string must not be built from null. With equal names
      // the first trunk wins.
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return view.GetTrunk(i);
    }
    return nullptr;
  }
  // Receives exchange text and gives the first "3Dsub" part.
  XTrunk* Receive(XView& view, const std::string& text) {
    EXPECT_EQ(clipboard_put_text(text.c_str(), 0), 1);
    view.ReceiveCadFigure();
    XTrunk* top = Named(view, "3Dtop");
    EXPECT_NE(top, nullptr);
    // Without a part the top itself is returned, and null when there is no top, since EXPECT_NE
    // does not stop the test. Callers that need a real part must check for both.
    return top != nullptr && top->child_count() > 0 ? top->child(0) : top;
  }
  std::unique_ptr<platform::ClipboardStore> previous;
  OwnerWindow owner;
  test_support::ScriptedPrompter prompts;
};

TEST_F(Exchange, TrunkTextListsColoursAndWorldPolygons) {
  XView view{owner.handle(), nullptr};
  Read(view, TrunkLine("50,0,0", "boxes") + "\r\n" + kRedBox + "\r\n" + kRedBox + "\r\n");
  XTrunk* boxes = Named(view, "boxes");
  // Old content shows that writing replaces the string: had it been appended to, the first line
  // would not be "!trunk".
  std::string text = "old";
  view.WriteTrunkCadText(boxes, &text, 0);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 1u + 2 * 7);
  EXPECT_EQ(lines[0], "!trunk");
  for (int box = 0; box < 2; ++box) {
    EXPECT_EQ(lines[1 + 7 * box], "!color,255,0,0");
    for (int face = 0; face < 6; ++face) {
      const std::string& line = lines[2 + 7 * box + face];
      ASSERT_EQ(line.rfind("!poly,4,", 0), 0u) << line;
      // Four corners of three numbers, each a comma and 12 characters: 7 + 156 = 163.
      EXPECT_EQ(line.size(), std::string("!poly,4").size() + 4 * 3 * 13) << line;
    }
  }
  // World coordinates, but the sent trunk's own position (50) counts as 0.
  const XLeaf& first = *boxes->item(1)->face(0);
  char expected[64];
  const std::vector<ScenePoint> world = WorldVertices(first);
  std::snprintf(expected, sizeof expected, ",%12.3lf,%12.3lf,%12.3lf", world[0].x - 50, world[0].y, world[0].z);
  // The first corner follows the 7 characters of "!poly,4" and takes 3 * 13 = 39 characters.
  EXPECT_EQ(lines[2].substr(7, 39), expected);

  // Coordinates of any size are written whole.
  Read(view, TrunkLine("far") + "\r\nbox,1e120,0,0,0,0,0,0,0,0,0,0,0,10,20,30\r\n");
  view.WriteTrunkCadText(Named(view, "far"), &text, 0);
  const std::string far_poly = Lines(text).at(2);
  // The comma after the corner count is at index 7, so the number starts behind it, and strtod
  // stops at the next comma. Dividing by 1e120 makes the tolerance relative.
  EXPECT_NEAR(std::strtod(far_poly.c_str() + far_poly.find(',', 7) + 1, nullptr) / 1e120, 1.0, 1e-9) << far_poly;

  // A head item alone writes nothing.
  Read(view, TrunkLine("empty") + "\r\n");
  view.WriteTrunkCadText(Named(view, "empty"), &text, 1);
  EXPECT_EQ(text, "");
}

// Items whose corners lie past the doubles are left out, and the user is
// told once which trunks held them.
TEST_F(Exchange, ItemsBeyondTheFiniteNumbersAreLeftOutAndTold) {
  struct Case {
    const char* what;
    std::string model;
    const char* sent;  // null: the root
    int items_written;
    std::vector<std::string> told;  // empty: no message
    bool cut_short;
  };
  std::vector<std::string> deep_told;
  // Levels 180 to 1100 are all left out, but the message names the first 20, "d180" to "d199", and
  // then ends in "...".
  for (int i = 180; i < 200; ++i) deep_told.push_back("d" + std::to_string(i));
  // Sent from "a", the nested model fits: the position of "a" counts as 0, which leaves "b" at
  // 1e308, and "near" is outside the tree sent.
  const std::vector<Case> cases = {
      {"nested", NestedFar(), nullptr, 1, {"b"}, false},
      {"nested, sent from its top", NestedFar(), "a", 1, {}, false},
      {"deep: 179 levels fit", DeepFar(1100), nullptr, 179, deep_told, true},
      {"huge box", kHugeBox + TrunkLine("near") + "\r\n" + kRedBox + "\r\n", nullptr, 1, {"huge"}, false},
      {"finite", TrunkLine("near") + "\r\n" + kRedBox + "\r\n", nullptr, 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XView view{owner.handle(), nullptr};
    Read(view, c.model);
    // The prompter is shared by all cases, so messages are counted from here.
    const std::size_t seen = prompts.seen().size();
    if (!c.told.empty()) prompts.expect("TOB-CAD", "", platform::kIdOk);
    std::string text;
    view.WriteTrunkCadText(c.sent != nullptr ? Named(view, c.sent) : view.root, &text, 1);
    EXPECT_FALSE(SpellsNotFinite(text)) << text.substr(0, 2000);
    // The root's own box, at the origin, goes with it.
    const int written = c.items_written + (c.sent == nullptr ? 1 : 0);
    ASSERT_EQ(view.root->item_count(), 2);
    EXPECT_EQ(CountLines(text, "!color,"), written);
    EXPECT_EQ(CountLines(text, "!poly,4,"), 6 * written);
    // Equal to the number of colour lines because no trunk in these models holds more than one
    // box.
    EXPECT_EQ(CountLines(text, "!trunk"), written) << "a trunk with nothing written has no block";
    EXPECT_EQ(prompts.seen().size(), seen + (c.told.empty() ? 0 : 1));
    // Without a new message, back() would give one from an earlier case, or fail on an empty list.
    if (c.told.empty() || prompts.seen().size() == seen) continue;
    std::string expected = platform::utf8_to_cp932("次のトランクの部品は位置が数の範囲を超えるため、送りませんでした。");
    for (const std::string& name : c.told)
      expected += "\r\n" + platform::utf8_to_cp932("トランク「") + name + platform::utf8_to_cp932("」");
    if (c.cut_short) expected += "\r\n...";
    EXPECT_EQ(prompts.seen().back().text, expected);
  }
}

// A trunk far from the origin sends its shape: its own position counts as
// 0, its rotation and its children's places stay; the model keeps its place.
TEST_F(Exchange, TheSentTrunksOwnPositionCountsAsZero) {
  // The position takes three fields and the rotation three more; both copies differ only in
  // position and names, and names are not part of the text sent.
  const auto model = [](const std::string& at, const std::string& name) {
    return TrunkLine(at + ",0,0,30", name) + "\r\n" + kRedBox + "\r\n{\r\n" + TrunkLine("7,0,0", name + "-child") +
           "\r\n" + kRedBox + "\r\n}\r\n";
  };
  XView view{owner.handle(), nullptr};
  Read(view, model("0,0,0", "home") + model("1e308,-2e307,5", "far"));
  XTrunk* home = Named(view, "home");
  XTrunk* far = Named(view, "far");
  XTrunk* child = Named(view, "far-child");
  // Copies, not references, so that they still hold the state before the writes.
  const SceneMatrix placed = far->item(1)->world;
  const SceneMatrix child_placed = child->item(1)->world;
  const int modified = far->modified;
  for (int with_children : {1, 0}) {
    SCOPED_TRACE(with_children);
    std::string from_home, from_far;
    view.WriteTrunkCadText(home, &from_home, with_children);
    view.WriteTrunkCadText(far, &from_far, with_children);
    EXPECT_EQ(CountLines(from_far, "!trunk"), 1 + with_children);
    // Subtracting the position afterwards could not pass this: at 1e308 neighbouring doubles are
    // about 1e292 apart, so the box's 100 would already be lost. The places have to be computed
    // with the position at 0.
    EXPECT_EQ(from_far, from_home);
  }
  EXPECT_EQ(far->head_record().position[0], 1e308);
  EXPECT_EQ(far->head_record().position[1], -2e307);
  // Compared byte by byte, so even a rounding difference left in the matrices would show.
  EXPECT_EQ(std::memcmp(far->item(1)->world.m, placed.m, sizeof placed.m), 0);
  EXPECT_EQ(std::memcmp(child->item(1)->world.m, child_placed.m, sizeof placed.m), 0);
  EXPECT_EQ(far->modified, modified);
}

TEST_F(Exchange, TreeTextHasOneBlockPerTrunk) {
  XView view{owner.handle(), nullptr};
  Read(view, TrunkLine("parent") + "\r\n" + kRedBox + "\r\n{\r\n" + TrunkLine("a") + "\r\n" + kRedBox + "\r\n" +
                 TrunkLine("b") + "\r\n" + kRedBox + "\r\n}\r\n");
  std::string text;
  auto count = [&text] {
    int n = 0;
    for (const std::string& line : Lines(text)) n += line == "!trunk";
    return n;
  };
  view.WriteTrunkCadText(Named(view, "parent"), &text, 1);
  EXPECT_EQ(count(), 3);
  view.WriteTrunkCadText(Named(view, "parent"), &text, 0);
  EXPECT_EQ(count(), 1);
  // The root always takes its whole tree, after its own block.
  std::string tree;
  view.WriteTrunkCadText(Named(view, "parent"), &tree, 1);
  view.WriteTrunkCadText(view.root, &text, 0);
  // Keeps the subtraction below from wrapping. The parent sits at the origin, so its text is the
  // same whether it is sent alone or within the root.
  ASSERT_GE(text.size(), tree.size());
  EXPECT_EQ(text.substr(text.size() - tree.size()), tree);
}

TEST_F(Exchange, WrittenBoxesComeBackAsPolygonsInPlace) {
  XView view{owner.handle(), nullptr};
  // The parent's position stays in the world coordinates sent.
  Read(view, TrunkLine("7.25,-3,1.5", "base") + "\r\n{\r\n" + TrunkLine("0,0,0,0,0,30", "boxes") + "\r\n" +
                 kRedBox + "\r\n" + "box,-20,5,2,10,0,45,0,0,0,0,0,0,4,6,8,,,,,,0,0,0,255\r\n}\r\n");
  XTrunk* boxes = Named(view, "boxes");
  std::string text;
  view.WriteTrunkCadText(boxes, &text, 0);
  XTrunk* part = Receive(view, text);
  ASSERT_NE(part, nullptr);
  // The head item, then one polygon for each of the 2 * 6 faces, in the order written; "item" runs
  // on across both boxes.
  ASSERT_EQ(part->item_count(), 1 + 12);
  int item = 1;
  for (int b = 1; b <= 2; ++b) {
    for (int f = 0; f < boxes->item(b)->face_count(); ++f, ++item) {
      SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(f));
      XLeaves& poly = *part->item(item);
      EXPECT_EQ(poly.record().kind, kObjectPoly);
      EXPECT_EQ(poly.record().colour.red, b == 1 ? 255 : 0);
      ASSERT_EQ(poly.face_count(), 1);
      const std::vector<ScenePoint> got = WorldVertices(*poly.face(0));
      for (const ScenePoint& want : WorldVertices(*boxes->item(b)->face(f))) {
        // Three decimals leave a tilted face slightly out of its plane.
        const double tolerance = b == 1 ? 0.0005 : 0.001;
        bool found = false;
        // Looks through all corners, so the polygon may start at another corner. Rounding to three
        // decimals moves a coordinate by up to 0.0005; the 1e-9 covers the floating-point error.
        for (const ScenePoint& p : got) found = found || Near(p, want, tolerance + 1e-9);
        EXPECT_TRUE(found) << want.x << "," << want.y << "," << want.z;
      }
    }
  }
}

TEST_F(Exchange, NeighbouringPolygonsShareNormalsWhenNearlyAligned) {
  const double c = std::sqrt(0.5);
  struct Case {
    std::string second;  // a triangle on the edge (0,0,0)-(1,0,0)
    bool averaged;
  };
  // The tilted triangle at 45 degrees, moved by an offset: corners less
  // than 0.01 apart in every axis count as one.
  auto tilted = [c](double dx, double dy, double dz) {
    char line[160];
    std::snprintf(line, sizeof line, "!poly,3,%.9f,%.9f,%.9f,%.9f,%.9f,%.9f,%.9f,%.9f,%.9f", dx, dy, dz, dx, dy - c,
                  dz + c, 1 + dx, dy, dz);
    return std::string(line);
  };
  // The offset of 0.009 on all three axes still joins the corners, while 0.011 on one axis keeps
  // them apart. The last triangle stands at a right angle to the flat one, too steep for
  // averaging.
  const std::vector<Case> cases = {{tilted(0, 0, 0), true},
                                   {tilted(0.009, 0.009, 0.009), true},
                                   {tilted(0, 0, 0.011), false},
                                   {"!poly,3,0,0,0,0,0,-1,1,0,0", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.second);
    XView view{owner.handle(), nullptr};
    XTrunk* part = Receive(view, "!trunk\r\n!poly,3,0,0,0,1,0,0,0,1,0\r\n" + k.second +
                                     "\r\n!poly,5,0,0,5,1,0,5,2,1,5,1,2,5,0,1,5\r\n");
    ASSERT_EQ(part->item_count(), 4);
    const XLeaf& flat = *part->item(1)->face(0);
    // The flat normal (0,0,1) plus the tilted one (0,c,c) gives (0,c,1+c), about (0,0.38,0.92)
    // once normalized. Without averaging it stays (0,0,1).
    ScenePoint mixed{0, k.averaged ? c : 0, k.averaged ? 1 + c : 1};
    vec3_normalize_to(mixed, &mixed);
    for (int v = 0; v < 3; ++v) {
      const std::vector<ScenePoint> at = WorldVertices(flat);
      // The common edge lies on y = 0, so two corners take the mixed normal, and the third, at y =
      // 1, keeps the flat one.
      const bool shared = std::fabs(at[static_cast<std::size_t>(v)].y) < 1e-6;
      EXPECT_TRUE(Near(WorldNormal(flat, v), shared ? mixed : ScenePoint{0, 0, 1}, 1e-6)) << v;
    }
    EXPECT_EQ(part->item(1)->record().normals_mode, 2);
    // The stored outline reads back with one normal per corner.
    const auto outline = read_poly_outline(part->item(1)->record().poldat);
    ASSERT_TRUE(outline.has_value());
    EXPECT_TRUE(outline->normals_given);
    EXPECT_EQ(outline->points.size(), 3u);
    // Five corners take no part.
    EXPECT_NE(part->item(3)->record().normals_mode, 2);
  }
}

TEST_F(Exchange, ReaderBoundsAndAttributes) {
  XView view{owner.handle(), nullptr};
  std::string big = "!poly,300";
  for (int i = 0; i < 300; ++i) big += "," + std::to_string(std::cos(i * 0.02)) + "," + std::to_string(std::sin(i * 0.02)) + ",0";
  std::string long_line = "!poly,3,0,0,0,1,0,0,0,1,0," + std::string(4090, '0');
  // Cut to exactly 4090 characters; the line starts as a valid triangle, followed by one long
  // field of zeros.
  long_line.resize(4090);
  // The string is split before "ATR" because a hex escape takes in every hex digit after it, and
  // "A" is one.
  XTrunk* part = Receive(view, "!poly,3,0,0,0,2,0,0,0,2,0\r\n!trunk\r\n!color,10,20,30\r\n" + big + "\r\n" + long_line +
                                   "\r\n!poly,2,0,0,0,1,1,1\r\n!poly,256\r\n!poly,4,0,0,0,1,0,0,1,1,0,0,1,0\r\n"
                                   "!atr,w,1,,[a]room,\x95\x94\x89\xae,,[a]\r\n"
                                   "!atr_layname,layer\x81\x43" "ATR,k,v,,<a>\r\n!unknown,1\r\n");
  XTrunk* top = Named(view, "3Dtop");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->item_count(), 2);  // a polygon before any part goes into the top itself
  // Receive falls back to the top when no part was made, so this must hold before the part's items
  // mean anything.
  ASSERT_NE(part, top);
  ASSERT_EQ(part->item_count(), 2);  // only the quad: 300, 2 and 256 corners and the long line are passed over
  EXPECT_EQ(part->item(1)->record().colour.blue, 30);
  char value[64];
  EXPECT_GE(part->GetAttribute("w", value, sizeof value), 0);
  EXPECT_STREQ(value, "1");
  EXPECT_GE(part->GetAttribute("room", value, sizeof value), 0);
  EXPECT_STREQ(value, "\x95\x94\x89\xae");
  EXPECT_GE(part->GetAttribute("k", value, sizeof value), 0);
  EXPECT_STREQ(value, "v");
  EXPECT_EQ(view.cad_import, 0);
}

}  // namespace
