/*
 * Tests the COBJECTA record on its own, mostly without a host or trunk: the packed display mode,
 * access to parameters by index, the small text codecs, and copying and freeing. Parameter indices
 * match the column numbers of a scene line, so SetParamByIndex and GetParamByIndex reach the same
 * values that the line parser fills. Several setters also update derived state, such as the packed
 * colour or the position, and the tests check both sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/record/cobjecta.h"

namespace {

// The expected fields are those after decoding; encoded is what encoding them again yields, which
// differs from dispmode where information is dropped.
struct DispCase {
  double dispmode;
  int normals, draw, width;
  double encoded;
};

class DispModeTest : public testing::TestWithParam<DispCase> {};

TEST_P(DispModeTest, DecodesAndEncodes) {
  const DispCase c = GetParam();
  COBJECTA record(nullptr, nullptr, nullptr);
  record.dispmode = c.dispmode;
  record.DecodeDispMode();
  EXPECT_EQ(record.normals_mode, c.normals);
  EXPECT_EQ(record.draw_mode, c.draw);
  EXPECT_EQ(record.line_width, c.width);
  record.EncodeDispMode();
  EXPECT_DOUBLE_EQ(record.dispmode, c.encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DispModeTest,
    testing::Values(DispCase{3, 2, 2, 0, 3},
                    // Draw mode 3 keeps both bits, so 6.3 survives a write.
                    DispCase{6.3, 1, 3, 3, 6.3}, DispCase{-1, 0, 0, 0, 0},
                    DispCase{1.95, 2, 1, 9, 1.9}, DispCase{1.9999, 1, 2, 0, 2},
                    DispCase{4, 1, 1, 0, 0}, DispCase{0, 1, 1, 0, 0}, DispCase{7.05, 2, 3, 0, 7},
                    DispCase{2.9999, 2, 2, 0, 3}, DispCase{1e300 + 3, 1, 1, 0, 0}));

// Index 15 reaches sizes[2] for reading, but setting it returns 0 and leaves the size alone. An
// index without a parameter, such as 30, returns 0 and does not touch the output. The output
// pointer may be null when just the class is wanted.
TEST(RecordParams, ShapeIndicesReadButNeverSet) {
  COBJECTA record(nullptr, nullptr, nullptr);
  record.sizes[2] = 40;
  EXPECT_EQ(record.SetParamByIndex(15, 99), 0);
  EXPECT_EQ(record.sizes[2], 40);
  double value = 0;
  EXPECT_EQ(record.GetParamByIndex(15, &value), 2);
  EXPECT_EQ(value, 40);
  value = -7;
  EXPECT_EQ(record.GetParamByIndex(30, &value), 0);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(record.SetParamByIndex(30, 1), 0);
  EXPECT_EQ(record.GetParamByIndex(12, nullptr), 1);
}

TEST(RecordParams, ClassesAndSideEffects) {
  COBJECTA record(nullptr, nullptr, nullptr);
  EXPECT_EQ(record.SetParamByIndex(1, 5), 1);
  EXPECT_EQ(record.SetParamByIndex(12, 7), 1);
  EXPECT_EQ(record.position[0], 5);
  EXPECT_EQ(record.base_rotation[2], 7);
  EXPECT_EQ(record.SetParamByIndex(21, 3), 16);
  EXPECT_EQ(record.normals_mode, 2);
  EXPECT_EQ(record.draw_mode, 2);
  EXPECT_EQ(record.SetParamByIndex(22, 255.7), 4);
  EXPECT_EQ(record.SetParamByIndex(24, 16), 4);
  EXPECT_EQ(record.colour.rgb, 0x1000FF);
  EXPECT_EQ(record.SetParamByIndex(26, 0.5), 4);
  EXPECT_EQ(record.colour.diffuse, 0.5);
  EXPECT_EQ(record.SetParamByIndex(28, 0.25), 32);
  EXPECT_EQ(record.colour.trans, 0.25);
}

// The packed colour takes each component's whole part modulo 256, in range
// or not (a component set by index is not held in range).
TEST(RecordParams, PackedColourTakesTheLowByteOfEachWholePart) {
  struct Case {
    double red;
    int packed_red;
  };
  const Case cases[] = {{0, 0},      {-0.0, 0},     {255.99, 255}, {256, 0},   {257.5, 1},
                        {-1, 255},   {-255.5, 1},   {1e300, 0},    {1e10, 0},  {0.5, 0}};
  for (const Case& c : cases) {
    COBJECTA record(nullptr, nullptr, nullptr);
    // Green is set first so that repacking for red has to preserve it; 2 << 8 adds 512 to each
    // expected value. For instance -255.5 has the whole part -255, which is 1 modulo 256.
    record.SetParamByIndex(23, 2);
    record.SetParamByIndex(22, c.red);
    EXPECT_EQ(record.colour.rgb, c.packed_red | 2 << 8) << c.red;
  }
}

// Setting the travelled distance moves the record by the difference from the previous distance, so
// a second 10 moves it nowhere. After the turn upwards, 14 adds 14 - 10 = 4 in height.
TEST(RecordParams, TravelledWalksAlongTheHeading) {
  COBJECTA record(nullptr, nullptr, nullptr);
  record.rotation[2] = 90;
  EXPECT_EQ(record.SetParamByIndex(41, 10), 1);
  EXPECT_NEAR(record.position[0], 10, 1e-9);
  EXPECT_NEAR(record.position[1], 0, 1e-9);
  record.SetParamByIndex(41, 10);
  EXPECT_NEAR(record.position[0], 10, 1e-9);
  double travelled = 0;
  EXPECT_EQ(record.GetParamByIndex(41, &travelled), 1);
  EXPECT_EQ(travelled, 10);
  record.rotation[0] = 90;  // heading straight up
  record.SetParamByIndex(41, 14);
  EXPECT_NEAR(record.position[2], 4, 1e-9);
}

// A distance of 0 is left out of the text, and an empty text resets the flags to 0.
TEST(RecordCodecs, CameraValue) {
  COBJECTA record(nullptr, nullptr, nullptr);
  char text[64];
  record.camera_flags = 5;
  EXPECT_STREQ(record.FormatCameraValue(text, sizeof text), "5");
  record.camera_distance = 2.5;
  EXPECT_STREQ(record.FormatCameraValue(text, sizeof text), "5;2.5");
  record.ParseCameraValue("3");
  EXPECT_EQ(record.camera_flags, 3);
  EXPECT_EQ(record.camera_distance, 2.5);  // a missing distance is kept
  record.ParseCameraValue("16;100");
  EXPECT_EQ(record.camera_flags, 16);
  EXPECT_EQ(record.camera_distance, 100);
  record.ParseCameraValue("");
  EXPECT_EQ(record.camera_flags, 0);
}

// The text is changed in place, so it needs a writable buffer. A run of four backslashes shrinks
// to one, not two, while the leading pair of a network path stays.
TEST(RecordCodecs, CollapsesDoubledBackslashesButKeepsANetworkStart) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"\\\\srv\\\\dir\\\\a.fig", "\\\\srv\\dir\\a.fig"},
               {"C:\\\\a\\\\\\\\b", "C:\\a\\b"},
               {"ab", "ab"},
               {"", ""}};
  for (const auto& c : cases) {
    std::string text = c.in;
    EXPECT_STREQ(COBJECTA::CollapseDoubleBackslashes(text.data()), c.out) << c.in;
  }
}

// The source is destroyed before the checks, so a pointer shared with the copy would refer to
// freed memory. The entries cover a mapped face, an explicit range and an open one.
TEST(RecordLifecycle, CopyOutlivesTheFreedSource) {
  auto source = std::make_unique<COBJECTA>(nullptr, nullptr, nullptr);
  source->ParseLine(
      "box,1,2,3,,,,,,,,,,,,,,,,,,,,,,,,,,door,wall,"
      "A;0.1-5;a.png;;;;;;;;;;;|C;2001-;[text=hi];;;;;;;;;;;|R;3;b.jpg;;;;;;;;;;;|,,,,,,note");
  ASSERT_EQ(source->paste_count, 3);
  source->type = strdup("kind");
  COBJECTA copy(source.get(), nullptr, nullptr);
  source.reset();
  ASSERT_EQ(copy.paste_count, 3);
  EXPECT_STREQ(copy.name, "door");
  EXPECT_STREQ(copy.elder_name, "wall");
  EXPECT_STREQ(copy.comment, "note");
  EXPECT_STREQ(copy.type, "kind");
  EXPECT_EQ(copy.position[2], 3);
  EXPECT_STREQ(copy.paste_items[1].text, "[text=hi]");
  ASSERT_EQ(copy.paste_items[0].range_count, 2);
  EXPECT_EQ(copy.paste_items[0].range_starts[0], 1000);
  EXPECT_EQ(copy.paste_items[0].range_ends[1], 5);
  EXPECT_EQ(copy.paste_items[1].range_ends[0], 2999);
}

// The inner scope destroys the copy while the source lives on, the reverse of the test above.
// Copying from null is refused with 0.
TEST(RecordLifecycle, FreeingACopyLeavesTheSource) {
  COBJECTA source(nullptr, nullptr, nullptr);
  source.ParsePasteList("A;1;a.png;|A;2;b.png;|A;3;c.png;|");
  {
    COBJECTA copy(nullptr, nullptr, nullptr);
    EXPECT_EQ(copy.CopyFrom(&source), 1);
    EXPECT_EQ(copy.CopyFrom(nullptr), 0);
  }
  ASSERT_EQ(source.paste_count, 3);
  EXPECT_STREQ(source.paste_items[2].text, "c.png");
  EXPECT_EQ(source.paste_items[2].range_starts[0], 4000);
}

// View and trunk belong to the place a record lives in, not to its content: a copy takes them from
// its constructor arguments, and FreeStrings resets the kind but leaves both. The pointers are
// mere tags and must not be dereferenced.
TEST(RecordLifecycle, CopyKeepsItsOwnViewAndTrunk) {
  int a = 0;
  int b = 0;
  auto* view_a = reinterpret_cast<scene::SceneHost*>(&a);
  auto* trunk_b = reinterpret_cast<XTrunk*>(&b);
  COBJECTA source(nullptr, view_a, trunk_b);
  source.kind = kObjectBall;
  COBJECTA copy(&source, nullptr, nullptr);
  EXPECT_EQ(copy.view, nullptr);
  EXPECT_EQ(copy.trunk, nullptr);
  EXPECT_EQ(copy.kind, kObjectBall);
  source.FreeStrings();
  EXPECT_EQ(source.kind, kObjectNone);
  EXPECT_EQ(source.view, view_a);
  EXPECT_EQ(source.trunk, trunk_b);
}

}  // namespace
