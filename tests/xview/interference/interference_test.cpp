// The interference check on boxes built by the scene model: the coarse and
// fine tests, the pair marks, the groups from the conditions, Esc between
// pairs and the progress line on the window's real pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "tests/xview/view/view_pixels.h"
#include "xview/core/xview.h"
#include "xview/interference/interference_settings.h"

namespace {

using view_test::pixel;
using view_test::reddish;
using view_test::Rgb;

// Tests the interference check from the bottom up: the chord of a line in a face, two faces, the
// coarse test of two items, two trunks, and then the whole check. The whole check sorts trunks
// into groups A and B, tests the pairs and leaves its result as colour and transparency overrides
// on the trunks, which the tests read back directly or as pixels. The key poll runs once for each
// tested pair, so the tests use it both to count pairs and to press Esc in the middle of a check.
constexpr int kWidth = 320;
constexpr int kHeight = 64;
constexpr int kPale = 0xDED2C8;
// Colours have red in the lowest byte, as a Windows COLORREF does.
constexpr int kRed = 0x0000FF;

// トランク干渉チェック\t%6d -> 総数( %6d ) 干渉数(%6d)
constexpr char kPairsFormat[] =
    "\x83g\x83\x89\x83\x93\x83N\x8a\xb1\x8f\xc2\x83`\x83"
    "F\x83"
    "b\x83N\t%6d -> \x91\x8d\x90\x94( %6d ) "
    "\x8a\xb1\x8f\xc2\x90\x94(%6d)";

// Installs a key poll for one test and takes it away again.
class PollGuard {
 public:
  // set_key_poll returns the poll it replaces, which is kept here for the destructor.
  explicit PollGuard(platform::KeyPoll poll) : previous_(platform::set_key_poll(std::move(poll))) {}
  // The keys are released too, because a poll may have pressed Esc. If it stayed down, the next
  // check would stop early.
  ~PollGuard() {
    platform::set_key_poll(std::move(previous_));
    platform::release_all_keys();
  }
  // A copy would put the previous poll back a second time, so copying is ruled out.
  PollGuard(const PollGuard&) = delete;
  PollGuard& operator=(const PollGuard&) = delete;

 private:
  platform::KeyPoll previous_;
};

class InterferenceTest : public ::testing::Test {
 protected:
  // The camera stands at y = -3000 and looks at the origin, so x runs from left to right across
  // the low, wide window and boxes placed along x appear side by side.
  InterferenceTest() : view(owner.handle(), nullptr) {
    view.background_colour = view_test::kWindowsGreen;
    view.LayoutWindows(0, kWidth, kHeight);
    view.SetCamera({0, -3000, 0}, {0, 0, 0}, 55, 0);
  }
  ~InterferenceTest() override { platform::release_all_keys(); }

  // A cube trunk of the given side centred on the point.
  XTrunk* cube(ScenePoint centre, double side) { return block(centre, side, side, side); }
  // Turns the centre into the low corner that CreateBoxTrunk takes: a 200 x 200 x 2000 block at
  // the origin starts at (-100, -100, -1000). The world transforms are updated at once because the
  // tests read world positions without a redraw in between.
  XTrunk* block(ScenePoint centre, double width, double depth, double height) {
    const double corner[3] = {centre.x - width / 2, centre.y - depth / 2, centre.z - height / 2};
    XTrunk* trunk = view.GetTrunk(view.CreateBoxTrunk(corner, width, depth, height, 0, 0x808080));
    trunk->UpdateWorldTransforms(1);
    return trunk;
  }
  // A mark is a colour together with a transparency, and both must match.
  static bool red(const XTrunk* t) { return t->colour_override == kRed && t->transparency_override == 0.0001; }
  static bool pale(const XTrunk* t) { return t->colour_override == kPale && t->transparency_override == 0.9; }
  // Every trunk in both groups, each pair tested once.
  static InterferenceSettings every_pair_once() {
    // With both settings, n trunks give n(n - 1) / 2 pairs.
    InterferenceSettings s;
    s.method = 0;
    s.a_against_a = 1;
    return s;
  }
  // The pairs a check tests, counted by the key polls between them.
  int pairs_tested(const InterferenceSettings& s) {
    // Declared before the guard, so the counter outlives the poll that writes to it.
    int polls = 0;
    PollGuard guard([&] { ++polls; });
    view.CheckInterference(&s);
    return polls;
  }
  // The mean x of the reddish pixels in the row, or -1 when there are none, which keeps "no red"
  // apart from column 0.
  int column_of_red(int row) {
    int sum = 0, count = 0;
    for (int x = 0; x < kWidth; ++x)
      if (reddish(pixel(*view.main_dc, x, row))) sum += x, ++count;
    return count > 0 ? sum / count : -1;
  }

  // Declared before view, which is built on its handle and so must be destroyed first.
  xview_test::OwnerWindow owner{kWidth, kHeight};
  XView view;
};

TEST_F(InterferenceTest, CuttingBoxesTurnRedAndTheRestStayPaleOnThePixels) {
  // These two span x from -1700 to -1300 and from -1400 to -1000, so they overlap by 100.
  XTrunk* left = cube({-1500, 0, 0}, 400);
  XTrunk* cutting = cube({-1200, 0, 0}, 400);
  // Radii 141 each: 250 apart is close enough for the coarse test, but the
  // faces do not meet.
  XTrunk* near = cube({500, 0, 0}, 200);
  XTrunk* beside = cube({750, 0, 0}, 200);
  XTrunk* far = cube({1500, 0, 0}, 200);
  // Makes sure that the pair gets past the coarse test (141 + 141 is more than 250). The pale
  // marks below are then the verdict of the faces.
  EXPECT_EQ(XView::ItemsMayInterfere(near->item(1), beside->item(1)), 1);

  const InterferenceSettings s = every_pair_once();
  ASSERT_EQ(view.CheckInterference(&s), 1);
  EXPECT_TRUE(red(left));
  EXPECT_TRUE(red(cutting));
  for (XTrunk* t : {near, beside, far}) EXPECT_TRUE(pale(t)) << t->number;
  EXPECT_EQ(view.root->colour_override, 0);  // the root is never tinted

  // The redraw at the end kept the marks: red where the pair stands only.
  const int column = column_of_red(kHeight / 2);
  // The colliding pair lies at negative x, which is the left half of the window.
  EXPECT_GT(column, 0);
  EXPECT_LT(column, kWidth / 2);
  for (int x = kWidth / 2; x < kWidth; ++x) EXPECT_FALSE(reddish(pixel(*view.main_dc, x, kHeight / 2))) << x;
  // One more redraw must neither clear the marks nor move the red on the screen.
  view.Redraw(0);
  EXPECT_TRUE(red(left));
  EXPECT_EQ(column_of_red(kHeight / 2), column);
}

TEST_F(InterferenceTest, FacesInParallelPlanesNeverInterfere) {
  XTrunk* a = cube({0, 0, 0}, 400);
  XTrunk* b = cube({100, 100, 0}, 400);  // coplanar top and bottom faces
  XTrunk* c = cube({0, 0, 1000}, 400);
  // Two cubes with the same orientation have 6 x 6 = 36 face pairs. Each face is parallel to two
  // faces of the other cube, which makes 12 parallel pairs and 24 crossing ones.
  int parallel_pairs = 0, crossing_pairs = 0;
  for (int k = 0; k < a->item(1)->face_count(); ++k)
    for (int l = 0; l < b->item(1)->face_count(); ++l) {
      const XLeaf* f = a->item(1)->face(k);
      const XLeaf* g = b->item(1)->face(l);
      ScenePoint nf{}, ng{}, n{};
      // A face lies in its own z = 0 plane, so its normal is the local z axis turned by the face's
      // world matrix.
      mat4_transform_direction(&nf, {0, 0, 1}, f->world());
      mat4_transform_direction(&ng, {0, 0, 1}, g->world());
      vec3_cross_product(&n, nf, ng);
      // The cross product vanishes for opposite normals as well as for equal ones, so both kinds
      // of parallel pair are caught.
      if (vec3_length(n) < 1e-9) {
        ++parallel_pairs;
        EXPECT_EQ(XView::FacesInterfere(f, g), 0) << k << " " << l;
      } else {
        // Only the sum is checked, since faces in crossing planes can still miss each other.
        crossing_pairs += XView::FacesInterfere(f, g);
      }
    }
  EXPECT_EQ(parallel_pairs, 12);
  EXPECT_GT(crossing_pairs, 0);  // the side faces cut each other
  // The coplanar faces report nothing, so the collision has to come from the side faces.
  EXPECT_EQ(XView::TrunksCollide(a, b), 1);
  EXPECT_EQ(XView::TrunksCollide(a, c), 0);
}

// P spans -200..200 on every axis, Q -100..300 in x and y and 100..500 in
// z: P's top face meets Q's sides at x = -100 and y = -100 over part of
// their chords only, and misses those at x = 300 and y = 300.
TEST_F(InterferenceTest, PartlyOverlappingChordsMeetWhicheverWayTheFacesRun) {
  XLeaves& p = *cube({0, 0, 0}, 400)->item(1);
  XLeaves& q = *cube({100, 100, 300}, 400)->item(1);
  const auto normal = [](const XLeaf* f) {
    ScenePoint n{};
    mat4_transform_direction(&n, {0, 0, 1}, f->world());
    return n;
  };
  // The top is found by its normal rather than by an index, so the test does not depend on the
  // order of the faces.
  const XLeaf* top = nullptr;
  for (int k = 0; k < p.face_count(); ++k)
    if (normal(p.face(k)).z > 0.99) top = p.face(k);
  ASSERT_NE(top, nullptr);
  int sides_met = 0;
  for (int l = 0; l < q.face_count(); ++l) {
    const XLeaf* side = q.face(l);
    // Leaves out Q's top and bottom, which are parallel to P's top.
    if (std::abs(normal(side).z) > 0.01) continue;
    sides_met += XView::FacesInterfere(top, side);
    EXPECT_EQ(XView::FacesInterfere(top, side), XView::FacesInterfere(side, top)) << l;
  }
  EXPECT_EQ(sides_met, 2);
  // Repeats the swap for all 36 pairs: the answer must not depend on which face comes first.
  for (int k = 0; k < p.face_count(); ++k)
    for (int l = 0; l < q.face_count(); ++l)
      EXPECT_EQ(XView::FacesInterfere(p.face(k), q.face(l)), XView::FacesInterfere(q.face(l), p.face(k)))
          << k << " " << l;
}

TEST_F(InterferenceTest, StackedBoxesAreReportedOnlyWhenTheirFacesMeet) {
  // The ground ends at z = 200, where the standing box begins, so the two touch. The lifted box
  // begins at 201 and leaves a gap of 1. Contact counts as interference, and it is found through
  // the upright sides, because parallel faces never report.
  XTrunk* ground = cube({0, 0, 0}, 400);
  XTrunk* standing = cube({0, 0, 400}, 400);
  XTrunk* lifted = cube({1000, 0, 401}, 400);
  XTrunk* under_lifted = cube({1000, 0, 0}, 400);
  // Both pairs pass the coarse test; the faces decide.
  EXPECT_EQ(XView::ItemsMayInterfere(ground->item(1), standing->item(1)), 1);
  EXPECT_EQ(XView::ItemsMayInterfere(under_lifted->item(1), lifted->item(1)), 1);
  EXPECT_EQ(XView::TrunksCollide(ground, standing), 1);
  EXPECT_EQ(XView::TrunksCollide(under_lifted, lifted), 0);
}

TEST_F(InterferenceTest, CoarseTestRejectsByAxisDistanceAndExtent) {
  // The column reaches from z = -1000 to 1000, and its radius is half the diagonal of its base,
  // 141. The small box below spans y from 75 to 125 and so cuts the column's side at y = 100.
  XTrunk* column = block({0, 0, 0}, 200, 200, 2000);
  const struct {
    ScenePoint centre;
    double side;
    int expected;
  } cases[] = {
      {{400, 0, 0}, 200, 0},    // axes 400 apart, radii 141 + 141
      {{250, 0, 0}, 200, 1},    // within the radii
      {{0, 0, 1100}, 200, 1},   // on the same axis, standing on the top
      {{0, 0, 1150}, 200, 0},   // on the same axis, 50 above the top
      {{0, 0, 1500}, 200, 0},   // on the same axis, beyond the reach
      {{0, 100, 0}, 50, 1},     // a small box cutting the side, wholly inside the column's band
      {{0, 0, -1100}, 200, 1},  // under the bottom
  };
  for (const auto& c : cases) {
    // The earlier cubes stay in the view, but they do not matter here because each pair is tested
    // directly.
    XTrunk* other = cube(c.centre, c.side);
    EXPECT_EQ(XView::ItemsMayInterfere(column->item(1), other->item(1)), c.expected)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    EXPECT_EQ(XView::ItemsMayInterfere(other->item(1), column->item(1)), c.expected) << "swapped";
    // Only the small box has side 50. For it the face test must confirm the collision that the
    // coarse test allows.
    if (c.side == 50) {
      EXPECT_EQ(XView::TrunksCollide(column, other), 1);
    }
  }
}

TEST_F(InterferenceTest, ItemsOffTheVerticalAreMeasuredAlongTheirOwnAxis) {
  XTrunk* column = block({0, 0, 0}, 200, 200, 2000);
  // The axis of the lying beam is 30 degrees off y. Moving it 400 in x leaves 400 cos 30 = 346
  // between the axes, more than the radii 141 + 141. Moving it 300 in y leaves only 300 sin 30 =
  // 150, so it still hits.
  const struct {
    ScenePoint position;
    int expected;
  } cases[] = {{{0, 0, 0}, 1}, {{0, 0, 600}, 1}, {{400, 0, 0}, 0}, {{0, 300, 0}, 1}};
  // A slanting beam from the column's foot upwards crosses it only there.
  XTrunk* slanting = block({0, 0, 0}, 200, 200, 2000);
  const ScenePoint foot{0, 0, -900}, slant{60, 0, 30};
  slanting->SetPlacement(&foot, &slant);
  // SetPlacement comes after the update made in block(), so the world values have to be computed
  // again before the tests read them.
  slanting->UpdateWorldTransforms(1);
  EXPECT_EQ(XView::ItemsMayInterfere(slanting->item(1), column->item(1)), 1);
  EXPECT_EQ(XView::ItemsMayInterfere(column->item(1), slanting->item(1)), 1);
  EXPECT_EQ(XView::TrunksCollide(slanting, column), 1);
  // A cube on the upper end of a beam rising at 45 degrees.
  XTrunk* rising = block({3000, 0, 0}, 200, 200, 2000);
  const ScenePoint at{3000, 0, 0}, tilt{45, 0, 0};
  rising->SetPlacement(&at, &tilt);
  rising->UpdateWorldTransforms(1);
  // Centred on the beam's end, the cube is partly inside the beam and partly beyond it.
  XTrunk* end = cube(rising->item(1)->world_top_centre, 200);
  EXPECT_EQ(XView::ItemsMayInterfere(rising->item(1), end->item(1)), 1);
  EXPECT_EQ(XView::TrunksCollide(rising, end), 1);
  // Further up the same line it is out of reach.
  const ScenePoint& top = rising->item(1)->world_top_centre;
  const ScenePoint& d = rising->item(1)->axis;
  // The offset of 1000 along the axis is far more than the cube's half diagonal of 173, so the
  // cube clears the end in whatever way it is turned.
  XTrunk* beyond = cube({top.x + 1000 * d.x, top.y + 1000 * d.y, top.z + 1000 * d.z}, 200);
  EXPECT_EQ(XView::ItemsMayInterfere(rising->item(1), beyond->item(1)), 0);
  for (const auto& c : cases) {
    XTrunk* beam = block({0, 0, 0}, 200, 200, 2000);
    const ScenePoint lying{90, 0, 30};  // its axis turned off the vertical and off y
    beam->SetPlacement(&c.position, &lying);
    beam->UpdateWorldTransforms(1);
    // The expected values hold only for a beam that lies level, so the test stops here if it does
    // not.
    ASSERT_LT(std::abs(beam->item(1)->axis.z), 1e-9);
    EXPECT_EQ(XView::ItemsMayInterfere(beam->item(1), column->item(1)), c.expected) << c.position.x;
    EXPECT_EQ(XView::ItemsMayInterfere(column->item(1), beam->item(1)), c.expected) << c.position.x;
    EXPECT_EQ(XView::TrunksCollide(beam, column), c.expected) << c.position.x;
  }
}

TEST_F(InterferenceTest, ChordThroughACornerReachesTheOppositeEdge) {
  const XLeaf* face = cube({0, 0, 0}, 400)->item(1)->face(0);
  ASSERT_EQ(face->vertex_count(), 4);
  const std::vector<ScenePoint> p = face->points().ToVector();
  // The middle of the edge opposite p[1]. The z is 0 because the chord is computed in the face's
  // own plane.
  const ScenePoint mid{(p[2].x + p[3].x) / 2, (p[2].y + p[3].y) / 2, 0};
  ScenePoint chord[2];
  // The line meets both edges that share p[1] at the same point. That double hit must not be taken
  // for the two ends of the chord.
  ASSERT_EQ(XView::FaceLineChord(face, p[1], mid, chord), 1);
  // The ends are expected in order of x, and in order of y when x agrees within 1e-7. Both
  // branches are lvalues, so low refers to p[1] or mid itself and the next line can compare
  // addresses.
  const ScenePoint& low = p[1].x < mid.x || (std::abs(p[1].x - mid.x) <= 1e-7 && p[1].y < mid.y) ? p[1] : mid;
  const ScenePoint& high = &low == &p[1] ? mid : p[1];
  EXPECT_NEAR(chord[0].x, low.x, 1e-6);
  EXPECT_NEAR(chord[0].y, low.y, 1e-6);
  EXPECT_NEAR(chord[1].x, high.x, 1e-6);
  EXPECT_NEAR(chord[1].y, high.y, 1e-6);

  // A line beside the face misses it.
  const double far = 10 * (std::abs(p[0].x) + std::abs(p[0].y) + std::abs(p[2].x) + std::abs(p[2].y));
  EXPECT_EQ(XView::FaceLineChord(face, {far, far, 0}, {far, far + 1, 0}, chord), 0);
}

TEST_F(InterferenceTest, RelativesAreNeverTestedAndEachNewRedTrunkCountsOnce) {
  XTrunk* parent = cube({0, 0, 0}, 400);
  XTrunk* child = cube({100, 0, 0}, 400);
  XTrunk* grandchild = cube({0, 100, 0}, 400);
  child->SetParent(parent);
  grandchild->SetParent(child);
  // One counter serves both halves: it must stay at 0 for the relatives and then reach 3.
  int count = 0;
  EXPECT_EQ(view.TestTrunkPair(parent, child, &count), 0);
  // Kinship is refused over two generations and with the descendant given first, and a trunk is
  // not tested against itself either, although all these boxes overlap.
  EXPECT_EQ(view.TestTrunkPair(grandchild, parent, &count), 0);
  EXPECT_EQ(view.TestTrunkPair(parent, parent, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(red(parent) || red(child) || red(grandchild));

  // Three unrelated trunks that all collide: three marks, not six.
  XTrunk* a = cube({2000, 0, 0}, 400);
  XTrunk* b = cube({2100, 0, 0}, 400);
  XTrunk* c = cube({2000, 100, 0}, 400);
  // The first pair marks two trunks, the second adds only c, and the third adds none: 2 + 1 + 0 =
  // 3. Each call still returns 1, because the pair does collide.
  for (auto [x, y] : {std::pair{a, b}, std::pair{a, c}, std::pair{b, c}})
    EXPECT_EQ(view.TestTrunkPair(x, y, &count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(red(a) && red(b) && red(c));
}

TEST_F(InterferenceTest, HiddenAndReferTrunksTakeNoPart) {
  XTrunk* shown = cube({0, 0, 0}, 400);
  XTrunk* hidden = cube({100, 0, 0}, 400);
  XTrunk* refer = cube({0, 100, 0}, 400);
  hidden->display = 0;
  // str_set hands back the new string, which has to be stored in the field again.
  refer->head_record().frefer = str_set(refer->head_record().frefer, "part.fig");
  const InterferenceSettings s = every_pair_once();
  for (XTrunk* t : {hidden, refer})
    for (char g : {'A', 'B'}) EXPECT_EQ(view.InterferenceGroup(t, s, g), 0) << g;
  EXPECT_EQ(view.InterferenceGroup(shown, s, 'A'), 1);
  view.CheckInterference(&s);
  // Both other trunks overlap this one, so it would be red if either of them took part.
  EXPECT_FALSE(red(shown));
  EXPECT_TRUE(pale(hidden) && pale(refer));  // tinted all the same
}

TEST_F(InterferenceTest, GroupsFollowTheMethodAndBMode) {
  // The cubes stand 1000 apart and none collide; only the number of pairs matters here.
  for (int i = 0; i < 4; ++i) cube({1000.0 * i, 0, 0}, 200);
  EXPECT_EQ(pairs_tested(every_pair_once()), 6);

  InterferenceSettings by_rows;  // method 1, group A by "#id" = 0 (every trunk)
  std::strcpy(by_rows.item_names[0], "#id");
  std::strcpy(by_rows.contents[0], "0");
  by_rows.b_mode = 0;
  // With this mode and a_against_a left at its default there is nothing to pair, yet the trunks
  // are still tinted.
  EXPECT_EQ(pairs_tested(by_rows), 0);
  // trunk_count includes the root, so four cubes give 5 and the loop starts at 1.
  for (int i = 1; i < view.trunk_count; ++i) EXPECT_TRUE(pale(view.GetTrunk(i))) << i;

  by_rows.b_mode = 2;  // B = every trunk outside A: none
  EXPECT_EQ(pairs_tested(by_rows), 0);
  // Group B is still empty, so all six pairs come from group A tested against itself.
  by_rows.a_against_a = 1;
  EXPECT_EQ(pairs_tested(by_rows), 6);

  std::strcpy(by_rows.contents[0], "7");  // nobody: nothing tinted, result 0
  // Clears the tint of the earlier checks; otherwise the zeros expected below would prove nothing.
  for (int i = 1; i < view.trunk_count; ++i) view.GetTrunk(i)->colour_override = 0;
  EXPECT_EQ(view.CheckInterference(&by_rows), 0);
  for (int i = 1; i < view.trunk_count; ++i) EXPECT_EQ(view.GetTrunk(i)->colour_override, 0) << i;
}

TEST_F(InterferenceTest, ConditionsCompareIdsAsNumbersAndTextsWithoutCase) {
  XTrunk* t = cube({0, 0, 0}, 200);
  t->id = 5;
  t->PutAttribute("#type", "Desk", nullptr, 0);
  t->PutAttribute("colour", "Blue", nullptr, 1);
  // Row 0 counts although its checked value is 0 in every case. Rows 1 and 2 count only when
  // checked, and or_join of a row says how it joins the rows before it: desk (true) with red
  // (false) gives 0 by AND and 1 by OR.
  const struct {
    const char* names[3];
    const char* contents[3];
    int checked[3];
    int or_join[3];
    int expected;
  } cases[] = {
      {{"#id", "", ""}, {"05", "", ""}, {0, 0, 0}, {1, 1, 1}, 1},
      {{"#id", "", ""}, {"6", "", ""}, {0, 0, 0}, {1, 1, 1}, 0},
      {{"#type", "", ""}, {"DESK", "", ""}, {0, 0, 0}, {1, 1, 1}, 1},
      {{"#type", "colour", ""}, {"desk", "red", ""}, {0, 1, 0}, {1, 0, 1}, 0},  // AND
      {{"#type", "colour", ""}, {"desk", "red", ""}, {0, 1, 0}, {1, 1, 1}, 1},  // OR
      {{"#type", "colour", ""}, {"desk", "red", ""}, {0, 0, 0}, {1, 0, 1}, 1},  // unchecked row ignored
      {{"unknown", "colour", ""}, {"-", "blue", ""}, {0, 1, 0}, {1, 1, 1}, 1},
      {{"unknown", "", ""}, {"-", "", ""}, {0, 0, 0}, {1, 1, 1}, 0},
  };
  for (const auto& c : cases) {
    // Fresh settings for each case, so no row is left over from the one before.
    InterferenceSettings s;
    for (int k = 0; k < 3; ++k) {
      std::strcpy(s.item_names[k], c.names[k]);
      std::strcpy(s.contents[k], c.contents[k]);
      s.checked[k] = c.checked[k];
      s.or_join[k] = c.or_join[k];
      // The same rows for group B.
      std::strcpy(s.item_names[k + 3], c.names[k]);
      std::strcpy(s.contents[k + 3], c.contents[k]);
      s.checked[k + 3] = c.checked[k];
      s.or_join[k + 3] = c.or_join[k];
    }
    EXPECT_EQ(view.InterferenceGroup(t, s, 'A'), c.expected) << c.names[0] << " " << c.contents[0];
    EXPECT_EQ(view.InterferenceGroup(t, s, 'B'), c.expected) << c.names[0] << " " << c.contents[0];
  }
}

TEST_F(InterferenceTest, AContentFilledToItsLastByteEndsThere) {
  XTrunk* t = cube({0, 0, 0}, 200);
  const std::string full(kInterferenceTextSize, 'a');
  t->PutAttribute("#type", full.c_str(), nullptr, 0);
  InterferenceSettings s;
  std::strcpy(s.item_names[0], "#type");
  std::memcpy(s.contents[0], full.data(), kInterferenceTextSize);  // no terminator
  // Fills the next content so that a read running past the end of the first would find a "b" and
  // no longer match.
  std::strcpy(s.contents[1], "b");
  EXPECT_EQ(view.InterferenceGroup(t, s, 'A'), 1);
}

TEST_F(InterferenceTest, ASecondCheckGivesWhatItGivesAlone) {
  // Builds the same two colliding pairs, one of type a and one of type b, in whichever view it is
  // given, so the results can be compared trunk by trunk.
  const auto model = [&](XView& v) {
    std::vector<XTrunk*> t;
    const ScenePoint centres[] = {{0, 0, 0}, {100, 0, 0}, {2000, 0, 0}, {2100, 0, 0}};
    const char* types[] = {"a", "a", "b", "b"};
    for (int i = 0; i < 4; ++i) {
      const double corner[3] = {centres[i].x - 200, -200, -200};
      XTrunk* trunk = v.GetTrunk(v.CreateBoxTrunk(corner, 400, 400, 400, 0, 0x808080));
      trunk->UpdateWorldTransforms(1);
      trunk->PutAttribute("#type", types[i], nullptr, 0);
      t.push_back(trunk);
    }
    return t;
  };
  const auto settings = [](const char* type) {
    InterferenceSettings s;
    std::strcpy(s.item_names[0], "#type");
    std::strcpy(s.contents[0], type);
    s.a_against_a = 1;
    s.b_mode = 0;
    return s;
  };
  const std::vector<XTrunk*> twice = model(view);
  const InterferenceSettings first = settings("a"), second = settings("b");
  view.CheckInterference(&first);
  // The first check has left group marks and red trunks behind, and the second must replace them
  // all.
  view.CheckInterference(&second);

  xview_test::OwnerWindow other_owner{kWidth, kHeight};
  XView alone_view(other_owner.handle(), nullptr);
  alone_view.LayoutWindows(0, kWidth, kHeight);
  const std::vector<XTrunk*> alone = model(alone_view);
  alone_view.CheckInterference(&second);
  for (std::size_t i = 0; i < twice.size(); ++i) {
    EXPECT_EQ(twice[i]->interference_groups[0], alone[i]->interference_groups[0]) << i;
    EXPECT_EQ(twice[i]->colour_override, alone[i]->colour_override) << i;
  }
  // Red after the first check, these two must be pale now, since type a has no part in the second.
  EXPECT_TRUE(pale(twice[0]) && pale(twice[1]));
  EXPECT_TRUE(red(twice[2]) && red(twice[3]));
}

TEST_F(InterferenceTest, EscAfterTheFirstPairEndsBothLoopsWithTheProgressShown) {
  // Five trunks: the first two collide, and so do the last two.
  std::vector<XTrunk*> t;
  for (ScenePoint c : {ScenePoint{-1200, 0, 0}, ScenePoint{-1000, 0, 0}, ScenePoint{0, 0, 0}, ScenePoint{1000, 0, 0},
                       ScenePoint{1200, 0, 0}})
    t.push_back(cube(c, 300));
  ASSERT_EQ(view.trunk_count, 6);

  std::vector<Rgb> row_shown;
  int polls = 0;
  {
    // The first poll copies the strip holding the progress line and then presses Esc. Later polls
    // would only be counted.
    PollGuard guard([&] {
      if (++polls > 1) return;
      for (int y = 19; y < 38; ++y)
        for (int x = 0; x < kWidth; ++x) row_shown.push_back(pixel(*view.main_dc, x, y));
      platform::set_key_down(platform::kVkEscape, true);
    });
    const InterferenceSettings s = every_pair_once();
    ASSERT_EQ(view.CheckInterference(&s), 1);
  }
  // Esc has to end the outer loop as well. Leaving only the inner one would go on to the next
  // trunk and poll again.
  EXPECT_EQ(polls, 1);
  EXPECT_TRUE(red(t[0]) && red(t[1]));
  // The last two overlap as well (850 to 1150 and 1050 to 1350), so their pale marks show that
  // their pair was never reached.
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(pale(t[i])) << i;
  EXPECT_GT(column_of_red(kHeight / 2), 0);  // redrawn with the marks

  // The same text drawn by itself looks the same on another window.
  char expected[128];
  // The total is 6 because it includes the root. The count of collisions is still 0, as the line
  // was drawn before the first result was added.
  std::snprintf(expected, sizeof expected, kPairsFormat, 0, 6, 0);
  xview_test::OwnerWindow other_owner{kWidth, kHeight};
  XView other(other_owner.handle(), nullptr);
  other.LayoutWindows(0, kWidth, kHeight);
  other.Redraw(0);
  other.DrawProgressLine(10, 1, expected);
  std::vector<Rgb> row_expected;
  for (int y = 19; y < 38; ++y)
    for (int x = 0; x < kWidth; ++x) row_expected.push_back(pixel(*other.main_dc, x, y));
  // Fails when the poll never ran and the strip is empty, and keeps the loop below inside both
  // vectors.
  ASSERT_EQ(row_shown.size(), row_expected.size());
  // Two blank strips would also be equal, so the pixels in the text colour are counted as well.
  int lit = 0;
  for (std::size_t i = 0; i < row_shown.size(); ++i) {
    EXPECT_EQ(row_shown[i], row_expected[i]) << i % kWidth << "," << 19 + i / kWidth;
    if (row_shown[i] == Rgb{0, 255, 0}) ++lit;
  }
  EXPECT_GT(lit, 20);  // green strokes drawn
}

}  // namespace
