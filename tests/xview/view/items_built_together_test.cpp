// A model's items built together at the end of its read, on several
// threads, leave the view as building each one at its line does: the same
// shapes in the same order with the same floats, looks, matrices and
// properties, and the same item state and records, also with items built
// on the reading thread among them (pastes) and lines that need the items
// before them built.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/line_columns.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void put_colour(std::string& out, const OfuColorValue& c) {
  for (float v : {c.r, c.g, c.b, c.a}) put(out, v);
}

// Everything the view's 3D model holds of its shapes, in model order.
std::string model_bytes(CO3duGLModelar& model) {
  std::string out;
  CO3duPosList positions;
  model.GetPosArray(positions);
  for (int i = 0; i < positions.GetSize(); ++i) {
    _OfuPosition* node = positions[i];
    put(out, model.GetDrawMode(node));
    OfuMatrix4x4 matrix;
    model.GetMatrix(node, matrix);
    put(out, matrix);
    int faces = 0;
    model.GetProp1(node, kShapeFaceCountKey, faces);
    put(out, faces);
    std::uint64_t item = 0;
    model.GetProp3(node, kShapeItemKey, item);
    const auto* leaves = reinterpret_cast<const XLeaves*>(item);
    put(out, leaves != nullptr ? leaves->owner->number * 100000 + leaves->index : -1);
    CO3duPrimitive primitive;
    model.GetPrimitive(node, primitive, O3DU_PART_ALL);
    for (int s = 0; s < primitive.m_polygonList.GetSize(); ++s) {
      const CO3duTrianglePolys& set = primitive.m_polygonList[s];
      put(out, set.m_type);
      put(out, set.m_materialMode);
      put(out, set.m_textureNo);
      put(out, set.m_lineWidth);
      for (const OfuColorValue& c : {set.m_material.diffuse, set.m_material.ambient, set.m_material.specular,
                                     set.m_material.emissive})
        put_colour(out, c);
      put(out, set.m_material.power);
      const int n = set.m_vertexList.GetSize();
      put(out, n);
      if (n > 0)
        out.append(reinterpret_cast<const char*>(&set.m_vertexList[0]), sizeof(_R3idVertex) * static_cast<std::size_t>(n));
    }
  }
  return out;
}

// What the build leaves on each item.
std::string item_bytes(XView& view) {
  std::string out;
  for (int t = 1; t < view.trunk_count; ++t) {
    XTrunk* trunk = view.GetTrunk(t);
    if (trunk == nullptr) continue;
    for (int i = 0; i < trunk->item_count(); ++i) {
      XLeaves& item = *trunk->item(i);
      std::string line;
      item.AppendLine(line, "\t");
      out += line;
      put(out, item.record().paste_count);
      put(out, item.primitive != nullptr);
      for (const ScenePoint& p : {item.box_min, item.box_max, item.box_centre}) put(out, p);
      for (double m : {item.bottom_area, item.volume, item.length, item.height, item.radius, item.face_area}) put(out, m);
      put(out, item.faces_when_asked());
      put(out, item.face_tally().faces);
      put(out, item.face_tally().triangles);
      for (const MaterialColor& c : item.face_colours.blocks()) {
        put(out, c.rgb);
        put(out, c.trans);
      }
    }
  }
  return out;
}

// The samples and two runs of items, enough to keep several workers busy,
// mostly of the kinds built on any thread, with lines of the key=value
// form and items with paste lists among them, between nested blocks.
std::string model_text() {
  const fs::path samples = fs::path(KOBU_SAMPLES_DIR);
  std::string text = read_text(samples / "room.fig");
  const std::pair<const char*, std::map<int, std::string>> kinds[] = {
      {"box", {{13, "300"}, {14, "200"}, {15, "100"}, {22, "1"}, {23, "200"}}},
      {"ball", {{13, "200"}, {18, "8"}, {22, "1"}, {24, "120"}}},
      {"cylinder", {{13, "160"}, {15, "140"}, {18, "12"}, {21, "1"}}},
      {"cylinder", {{13, "200"}, {15, "1000"}, {18, "8"}, {33, "magari;500;90;8;"}}},
      {"poly", {{15, "50"}, {33, "0;0;0;100;100;100;100;0;"}}},
  };
  for (int t = 0; t < 40; ++t) {
    text += scene_test::make_line("trunk", {{1, std::to_string(3000 * t)}, {29, "r" + std::to_string(t)}}) + "\r\n";
    if (t % 6 == 5) text += "{\r\n";
    for (int i = 0; i < 30; ++i) {
      if (i % 10 == 7) {  // the key=value form
        text += "box,name=kv" + std::to_string(t) + ",dx=" + std::to_string(250 * i) + ",w=200,d=100,h=50\r\n";
        continue;
      }
      const auto& [kind, columns] = kinds[(t + i) % 5];
      auto placed = columns;
      placed[1] = std::to_string(250 * i);
      if (i % 10 == 4) placed[31] = "C;1-6;;;;255;0;0;0;0;0;0;0;0|";  // a paste list
      text += scene_test::make_line(kind, placed) + "\r\n";
    }
    if (t == 19) text += "atr,size,10\r\n";  // the items before it are built first
    if (t % 6 == 5) text += "}\r\n";
  }
  return text + read_text(samples / "block.fig");
}

class ItemsBuiltTogether : public ::testing::Test {
 protected:
  ~ItemsBuiltTogether() override { fs::remove_all(folder); }

  void Open(XView& view, std::size_t workers) {
    view.LayoutWindows(0, kWidth, kHeight);
    view.item_builds.set_workers(workers);
    fs::create_directories(folder);
    const fs::path path = folder / "model.fig";
    std::ofstream(path, std::ios::binary) << model_text();
    ASSERT_NE(view.OpenModelFile(path.string().c_str(), 1), 0);
  }

  fs::path folder = fs::temp_directory_path() / ("kobu-together-" + std::to_string(::getpid()));
  xview_test::OwnerWindow owner{kWidth, kHeight};
};

TEST_F(ItemsBuiltTogether, LeaveTheViewAsBuildingEachAtItsLine) {
  XView one_by_one{owner.handle(), nullptr};
  Open(one_by_one, 0);
  const std::string shapes = model_bytes(*one_by_one.bridge->Modelar());
  const std::string items = item_bytes(one_by_one);
  ASSERT_GT(shapes.size(), 100000u);
  for (std::size_t workers : {1u, 3u, 7u}) {
    SCOPED_TRACE(workers);
    XView together{owner.handle(), nullptr};
    Open(together, workers);
    EXPECT_EQ(together.trunk_count, one_by_one.trunk_count);
    EXPECT_TRUE(model_bytes(*together.bridge->Modelar()) == shapes);
    EXPECT_TRUE(item_bytes(together) == items);
  }
}

}  // namespace
