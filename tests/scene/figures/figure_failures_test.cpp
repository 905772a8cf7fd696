// Figure files that cannot be read leave faces without segments and items
// without lines, and every figure context is closed again (ASan reports
// leaks).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/generator_table.h"
#include "scene/text/stroke_font.h"
#include "tests/scene/figures/sample_folder.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {
namespace {

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
  const char* name;
  const char* source;  // the sample it is made from
  // The damaged bytes of the sample.
  std::string (*make)(const std::string& bytes);
  // False where the figure engine reads the elements before the cut and
  // reports the file as read: those are shown as read.
  bool refused = true;
};

std::string empty(const std::string&) { return {}; }
std::string first_bytes(const std::string& b) { return b.substr(0, 10); }
std::string half(const std::string& b) { return b.substr(0, b.size() / 2); }
std::string garbage(const std::string& b) { return std::string(b.size(), '\xA5'); }
// A DXF whose first section word is damaged.
std::string dxf_without_section(const std::string& b) {
  std::string out = b;
  const std::size_t at = out.find("SECTION");
  if (at != std::string::npos) out[at + 6] = 'X';
  return out;
}

class FigureFailures : public SampleFolderTest {
 protected:
  // Segments LoadFigure leaves on a face that held some, and the lists a
  // box with the file pasted on its top gets.
  void ExpectNothingFrom(const std::string& name) {
    XLeaves* item = SceneFixture::AddItem(scene.NewTrunk("t"), "box");
    XLeaf face(item, 2000);
    ASSERT_GT(face.LoadFigure("sample.mpw"), 0);
    EXPECT_EQ(face.LoadFigure(name.c_str()), 0) << name;
    EXPECT_EQ(face.figure_segment_count(), 0) << name;

    CBusMDL bridge;
    scene.host.bridge = &bridge;
    item->record().sizes[0] = item->record().sizes[1] = item->record().sizes[2] = 100;
    item->record().ParsePasteList(("A;2000;" + name + ";;;0;0;0;;;;;;0|").c_str());
    item->ClearFaces();
    bridge.ClearFaceRecords();
    generator_for_kind(item->record().kind)(item);
    EXPECT_EQ(bridge.stroke_lists().count(), 0) << name;
    scene.host.bridge = nullptr;
  }
};

TEST_F(FigureFailures, MissingFilesAndOtherExtensions) {
  ExpectNothingFrom("missing.mpw");
  std::filesystem::copy_file(folder / "sample.mpw", folder / "sample.jww",
                             std::filesystem::copy_options::overwrite_existing);
  ExpectNothingFrom("sample.jww");
}

TEST_F(FigureFailures, TruncatedAndCorruptedFiles) {
  const Damage damages[] = {
      {"empty", "sample.mpw", empty},
      {"ten bytes", "sample.mpw", first_bytes},
      {"half", "sample.mpw", half, false},
      {"garbage", "sample.mpw", garbage},
      {"empty", "sample.mpp", empty},
      {"ten bytes", "sample.mpp", first_bytes},
      {"half", "sample.mpp", half, false},
      {"garbage", "sample.mpp", garbage},
      {"empty", "sample.dxf", empty},
      {"ten bytes", "sample.dxf", first_bytes},
      {"half", "sample.dxf", half, false},
      {"garbage", "sample.dxf", garbage},
      {"no section", "sample.dxf", dxf_without_section},
  };
  int n = 0;
  for (const Damage& d : damages) {
    const std::filesystem::path source = folder / d.source;
    const std::string name = "damaged" + std::to_string(n++) + source.extension().string();
    write_bytes(folder / name, d.make(read_bytes(source)));
    SCOPED_TRACE(std::string(d.name) + " " + d.source);
    if (d.refused) {
      ExpectNothingFrom(name);
    } else {
      XLeaf face(SceneFixture::AddItem(scene.NewTrunk("t"), "i"), 2000);
      const int loaded = face.LoadFigure(name.c_str());
      EXPECT_EQ(loaded, face.figure_segment_count());
    }
  }
}

}  // namespace
}  // namespace scene_test
