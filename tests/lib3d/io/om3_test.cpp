// OM3 mesh files: sizes and chunk order checked by an independent struct
// walker, the preview by Qt's BMP decoder, the reader against files made by
// that script (tests/data/lib3d/io/om3_tool.py), corrupt ones included.
#include "lib3d/io/o3du_read_mesh3.h"
#include "lib3d/io/o3du_write_mesh3.h"
#include "tests/lib3d/gl_test_scene.h"
#include "tests/support/blocking_pipe.h"
#include "tests/support/wait_deadline.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using lib3d_test::GlView;
using test_support::run_program;

// The macro has to be a string literal, because the file name is joined to it by the compiler.
const std::string kTool = KOBU_LIB3D_IO_DATA "/om3_tool.py";

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the script's listing, a header line and then one line per chunk with its kind and its
// length in bytes. If the script cannot be run or fails, the test is marked as failed but carries
// on.
std::string walk(const fs::path& file) {
  auto r = run_program({"python3", kTool, "walk", file.string()});
  EXPECT_TRUE(r && r->exit_code == 0) << (r ? r->out : "python3 missing");
  return r ? r->out : "";
}

// The script's fixtures, in a fresh folder.
struct Fixtures {
  test_support::TempDir dir;
  Fixtures() {
    auto r = run_program({"python3", kTool, "make", dir.path().string()});
    EXPECT_TRUE(r && r->exit_code == 0);
  }
  // Only joins the path. The name must match a file the script makes, since a missing file is
  // refused by the reader as well and would pass for a corrupt one.
  std::string operator()(const std::string& name) const { return (dir.path() / name).string(); }
};

// The three vertices differ in z (0, 0.25, 0.5), in red (0, 0.1, 0.2) and in texture x (0, 0.5,
// 1), so a lost or swapped vertex shows up in a comparison. dx goes into the matrix as the shift
// along x and leaves the vertices alone.
CO3duPrimitive triangle_shape(double dx) {
  CO3duPrimitive p;
  CO3duTrianglePolys set;
  set.m_type = O3DU_TRIANGLE_LIST;
  set.m_material = lib3d_test::flat_material(0.2f, 0.4f, 0.6f, 0.5f);
  set.m_material.power = 12.5f;
  for (int i = 0; i < 3; ++i) {
    _R3idVertex v;
    v.position = OfuVector3(i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0, 0.25 * i);
    v.normal = OfuVector3(0, 0, 1);
    v.color = {0.1f * i, 0.2f, 0.3f, 1.0f};
    v.texture = OfuVector2(0.5 * i, 0.75);
    set.m_vertexList.Add(v);
  }
  p.m_polygonList.Add(set);
  p.m_matrix.m[12] = dx;
  return p;
}

// The lengths include each chunk's own 8 byte head and add up to the whole file: 12 + 27710 + 88 +
// 8 x 120 + 84 + 88 + 116 = 29058.
const char kEmptyModelChunks[] =
    "header 12 1001\n1 27710\n7 88\n8 120\n8 120\n8 120\n8 120\n8 120\n8 120\n8 120\n8 120\n9 84\n10 88\n11 116\n";

TEST(Om3Write, EmptyModelLayoutAndPreview) {
  GlView view(64, 48);
  ASSERT_TRUE(view.ready());
  test_support::TempDir dir;
  const fs::path file = dir.path() / "empty.om3";
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(view.model(), file.c_str(), 1), 1);
  EXPECT_EQ(fs::file_size(file), 29058u);
  EXPECT_EQ(walk(file), kEmptyModelChunks);

  const std::string bytes = read_bytes(file);
  // The preview starts after the 12 byte file header and its chunk's 8 byte head. Its 27702 bytes
  // are a complete BMP: 54 bytes of headers and 96 x 96 x 3 = 27648 of pixels.
  const QImage preview = QImage::fromData(QByteArray(bytes.data() + 12 + 8, 27702), "BMP");
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview.width(), 96);
  EXPECT_EQ(preview.height(), 96);
}

TEST(Om3Write, ShapeAddsItsChunksAndTexturesFollowThePreview) {
  GlView view(64, 48);
  ASSERT_TRUE(view.ready());
  view.add(triangle_shape(0));
  // The two sizes are chosen to give chunks of different lengths. The 2 x 2 image has rows of 6
  // bytes padded to 8, so 8 + 54 + 16 = 78; the 4 x 1 image has one row of 12, so 8 + 54 + 12 =
  // 74. The listing can then show that they keep their order.
  _OfuBitmap red = lib3d_test::bitmap24(2, 2, [](int, int) { return lib3d_test::Rgb{255, 0, 0}; });
  _OfuBitmap blue = lib3d_test::bitmap24(4, 1, [](int, int) { return lib3d_test::Rgb{0, 0, 255}; });
  view.model().AddTexture(red);
  view.model().AddTexture(blue);
  test_support::TempDir dir;
  const fs::path file = dir.path() / "shape.om3";
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(view.model(), file.c_str(), 1), 1);
  // The shape adds 280 + 80 + 3 x 88 = 624 bytes, and the textures 78 and 74.
  EXPECT_EQ(fs::file_size(file), 29058u + 624u + 78u + 74u);
  const std::string chunks = walk(file);
  EXPECT_NE(chunks.find("1 27710\n5 78\n5 74\n7 88\n"), std::string::npos) << chunks;
  // The shape's chunks stand between the last 120 byte chunk and the 84 byte one, with the set's
  // chunk ahead of its three vertices.
  EXPECT_NE(chunks.find("8 120\n6 280\n4 80\n2 88\n2 88\n2 88\n9 84\n"), std::string::npos) << chunks;
}

TEST(Om3Write, AppendKeepsTheOldBytesAndFailedSaveKeepsTheFile) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  test_support::TempDir dir;
  const fs::path file = dir.path() / "twice.om3";
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(view.model(), file.c_str(), 1), 1);
  const std::string first = read_bytes(file);
  // A last argument of 0 appends where 1 starts the file afresh. The appended model is complete,
  // with a header of its own, so the file doubles in size.
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(view.model(), file.c_str(), 0), 1);
  const std::string both = read_bytes(file);
  ASSERT_EQ(both.size(), 2 * first.size());
  EXPECT_EQ(both.compare(0, first.size(), first), 0);
  // The length 4 is needed because the tag ends in a zero byte, which a plain string literal would
  // drop.
  EXPECT_EQ(both.compare(first.size(), 4, std::string("OM3\0", 4)), 0);

  EXPECT_EQ(CO3duWriteMesh3::WriteModel(view.model(), (dir.path() / "no" / "x.om3").c_str(), 1), 0);
  // A folder in the file's place cannot be replaced: the save fails whole.
  fs::create_directory(dir.path() / "folder.om3");
  EXPECT_EQ(CO3duWriteMesh3::WriteModel(view.model(), (dir.path() / "folder.om3").c_str(), 1), 0);
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.om3"));
}

// Compares the fields that triangle_shape makes different from vertex to vertex, not whole
// structures. A failed size check returns from this helper before the loops index past the shorter
// list, but the calling test goes on.
void expect_same_sets(const CO3duPrimitive& a, const CO3duPrimitive& b) {
  ASSERT_EQ(a.m_polygonList.GetSize(), b.m_polygonList.GetSize());
  for (int s = 0; s < a.m_polygonList.GetSize(); ++s) {
    const CO3duTrianglePolys& x = a.m_polygonList[s];
    const CO3duTrianglePolys& y = b.m_polygonList[s];
    EXPECT_EQ(x.m_type, y.m_type);
    // Compares three colours in one go, starting at diffuse, so it relies on them lying next to
    // each other in the material.
    EXPECT_EQ(std::memcmp(&x.m_material.diffuse, &y.m_material.diffuse, 3 * sizeof(OfuColorValue)), 0);
    EXPECT_EQ(x.m_material.power, y.m_material.power);
    EXPECT_EQ(x.m_lineWidth, y.m_lineWidth);
    ASSERT_EQ(x.m_vertexList.GetSize(), y.m_vertexList.GetSize());
    for (int i = 0; i < x.m_vertexList.GetSize(); ++i) {
      const _R3idVertex& v = x.m_vertexList[i];
      const _R3idVertex& w = y.m_vertexList[i];
      EXPECT_EQ(v.position.z, w.position.z);
      EXPECT_EQ(v.color.r, w.color.r);
      EXPECT_EQ(v.texture.x, w.texture.x);
    }
    ASSERT_EQ(x.m_indexList.GetSize(), y.m_indexList.GetSize());
    for (int i = 0; i < x.m_indexList.GetSize(); ++i)
      EXPECT_EQ(std::memcmp(x.m_indexList[i].index, y.m_indexList[i].index, 12), 0);
  }
}

// Writes a model from one view and reads it into a second, so whatever is found there came through
// the file or was set up by GlView itself. The two shapes differ in shift, layer and set type,
// which also shows that their order is kept.
TEST(Om3RoundTrip, ShapesCameraLightsAndViewComeBack) {
  GlView source(64, 48);
  ASSERT_TRUE(source.ready());
  CO3duGLModelar& m = source.model();
  CO3duPrimitive first = triangle_shape(3);
  first.m_polygonMode = 1;
  first.m_textureMatrix.m[5] = 2;
  CO3duPrimitive second = triangle_shape(-2);
  second.m_polygonList[0].m_type = O3DU_INDEXED_TRIANGLES;
  // The triple runs backwards, so that indices rebuilt in plain vertex order would not match.
  second.m_polygonList[0].m_indexList.Add(_R3idVertexIndex{{2, 1, 0}});
  m.SetLayer(source.add(first), 4);  // the container takes layers apart from new shapes
  source.add(second);
  _R3idCamera camera;
  m.GetCamera(camera);
  camera.eye = OfuVector3(1, -20, 3);
  camera.fieldOfView = 35;
  m.SetCamera(camera);
  OfuLight lamp;
  lamp.type = 0;
  lamp.position = OfuVector3(4, 5, 6);
  lamp.diffuse = {0.3f, 0.2f, 0.1f, 1};
  lamp.on = 1;
  // Slot 3 is used because the reader leaves light 0 of the receiving model as it is; a lamp
  // stored there would not come back.
  m.SetLight(3, lamp);
  m.SetBkColor({0.25f, 0.5f, 0.75f, 0.0f});
  m.SetShadowAccuracy(3);

  test_support::TempDir dir;
  const fs::path file = dir.path() / "trip.om3";
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(m, file.c_str(), 1), 1);
  EXPECT_EQ(CO3duReadMesh3::CheckHeder(file.c_str()), 1);

  GlView target(64, 48);
  ASSERT_TRUE(target.ready());
  CO3duGLModelar& t = target.model();
  // Light 0 is noted before the read, to be compared with what the model holds afterwards.
  OfuLight headlight_before;
  t.GetLight(0, headlight_before);
  CO3duPosList read;
  ASSERT_EQ(CO3duReadMesh3::ReadFile(t, file.c_str(), read, 0), 1);
  ASSERT_EQ(read.GetSize(), 2);
  CO3duPrimitive back;
  t.GetPrimitive(read[0], back, O3DU_PART_ALL);
  EXPECT_EQ(back.m_matrix.m[12], 3);
  EXPECT_EQ(back.m_layer, 4);
  EXPECT_EQ(back.m_polygonMode, 1);
  EXPECT_EQ(back.m_textureMatrix.m[5], 2);
  expect_same_sets(back, first);
  t.GetPrimitive(read[1], back, O3DU_PART_ALL);
  EXPECT_EQ(back.m_matrix.m[12], -2);
  expect_same_sets(back, second);

  _R3idCamera camera_back;
  t.GetCamera(camera_back);
  EXPECT_EQ(camera_back.eye.y, -20);
  EXPECT_EQ(camera_back.fieldOfView, 35);
  OfuLight lamp_back;
  t.GetLight(3, lamp_back);
  EXPECT_EQ(lamp_back.type, 0);
  EXPECT_EQ(lamp_back.position.z, 6);
  EXPECT_EQ(lamp_back.diffuse.r, 0.3f);
  OfuLight headlight;
  t.GetLight(0, headlight);
  EXPECT_EQ(headlight.position.x, headlight_before.position.x);
  EXPECT_EQ(headlight.direction.y, headlight_before.direction.y);
  OfuColorValue background;
  t.GetBkColor(background);
  EXPECT_EQ(background.g, 0.5f);
  // The alpha was set to 0 but comes back as 1, while the colour channels return as they were
  // written.
  EXPECT_EQ(background.a, 1.0f);
  EXPECT_EQ(t.GetShadowAccuracy(), 3);
}

// Vertex and Index chunks longer than their fields (as a later writer may
// make them) are stepped over by their own length, whether alone or mixed
// with chunks of the usual length in one run.
TEST(Om3Read, LongerVertexAndIndexChunksAreReadByTheirLength) {
  GlView source(32, 32);
  ASSERT_TRUE(source.ready());
  CO3duPrimitive shape = triangle_shape(0);
  shape.m_polygonList[0].m_type = O3DU_INDEXED_TRIANGLES;
  shape.m_polygonList[0].m_indexList.Add(_R3idVertexIndex{{2, 1, 0}});
  shape.m_polygonList[0].m_indexList.Add(_R3idVertexIndex{{0, 1, 2}});
  source.add(shape);
  test_support::TempDir dir;
  const fs::path file = dir.path() / "long.om3";
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(source.model(), file.c_str(), 1), 1);
  const std::string bytes = read_bytes(file);

  // The second vertex and the first index triple grow by 8 and 4 bytes.
  std::string longer;
  // Each counter moves only on chunks of its own kind, because the test of the kind comes first.
  // The value 1 therefore picks the second vertex, and 0 the first index triple.
  int vertices = 0, indices = 0;
  // The file header can be walked like a chunk: its tag stands where a chunk has its kind,
  // followed by its length of 12. The tag matches neither kind, so the header is copied as it is.
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    std::int32_t kind, length;
    std::memcpy(&kind, bytes.data() + at, 4);
    std::memcpy(&length, bytes.data() + at + 4, 4);
    const int extra = (kind == 2 && vertices++ == 1) ? 8 : (kind == 3 && indices++ == 0) ? 4 : 0;
    // The filler is no valid chunk head. A reader that stepped over the long vertex by the usual
    // 88 bytes would land on it and find 2139062143 as both kind and length.
    std::string chunk = bytes.substr(at, static_cast<std::size_t>(length)) + std::string(static_cast<std::size_t>(extra), '\x7F');
    const std::int32_t grown = length + extra;
    // The length field must grow with the chunk, since it is all that tells the reader where the
    // next one starts.
    if (at > 0) std::memcpy(chunk.data() + 4, &grown, 4);
    longer += chunk;
    at += static_cast<std::size_t>(length);
  }
  // One vertex grew by 8 bytes and one triple by 4. A smaller sum would mean that the walk had
  // missed one of them and the test below proved nothing.
  ASSERT_EQ(longer.size(), bytes.size() + 12);

  GlView target(32, 32);
  ASSERT_TRUE(target.ready());
  CO3duPosList read;
  // Reads straight from memory, so the altered bytes need no file.
  ASSERT_EQ(CO3duReadMesh3::ReadData(target.model(), reinterpret_cast<const std::uint8_t*>(longer.data()),
                                     longer.size(), read, 0),
            1);
  ASSERT_EQ(read.GetSize(), 1);
  CO3duPrimitive back;
  target.model().GetPrimitive(read[0], back, O3DU_PART_ALL);
  expect_same_sets(back, shape);
}

// ReadFile_Singlepos folds the whole file into one shape. With a single matrix left for all sets,
// each shape's own shift has to be worked into its vertices, and the shared matrix has none.
TEST(Om3Read, SinglePositionMovesVerticesToTheWorldAndDropsHiddenShapes) {
  Fixtures fx;
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  _OfuPosition* one = CO3duReadMesh3::ReadFile_Singlepos(view.model(), fx("two_shapes.om3").c_str());
  ASSERT_NE(one, nullptr);
  CO3duPosList all;
  view.model().GetPosArray(all);
  EXPECT_EQ(all.GetSize(), 1);
  CO3duPrimitive p;
  view.model().GetPrimitive(one, p, O3DU_PART_ALL);
  EXPECT_EQ(p.m_drawMode, 2);
  EXPECT_EQ(p.m_matrix.m[12], 0);
  ASSERT_EQ(p.m_polygonList.GetSize(), 1);  // the hidden shape's set is left out
  const CO3duTrianglePolys& set = p.m_polygonList[0];
  ASSERT_EQ(set.m_vertexList.GetSize(), 3);
  EXPECT_EQ(set.m_vertexList[1].position.x, 11);  // 1 moved by the shape's +10
  EXPECT_EQ(set.m_vertexList[1].normal.z, 1);     // normals are not translated
  EXPECT_EQ(set.m_indexList.GetSize(), 1);
}

TEST(Om3Read, TextureNumbersFollowTheModelsTextures) {
  Fixtures fx;
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  // The model already holds three textures, so the file's two become numbers 4 and 5. The texture
  // numbers in the sets must be moved up by the same three, or the shapes would show the older
  // images.
  for (int i = 0; i < 3; ++i) {
    _OfuBitmap image = lib3d_test::bitmap24(2, 2, [](int, int) { return lib3d_test::Rgb{9, 9, 9}; });
    view.model().AddTexture(image);
  }
  CO3duPosList read;
  ASSERT_EQ(CO3duReadMesh3::ReadFile(view.model(), fx("two_shapes.om3").c_str(), read, 0), 1);
  EXPECT_EQ(view.model().GetTexCount(), 5);
  ASSERT_EQ(read.GetSize(), 2);
  CO3duPrimitive p;
  view.model().GetPrimitive(read[0], p, O3DU_PART_ALL);
  EXPECT_EQ(p.m_polygonList[0].m_textureNo, 4);
  EXPECT_EQ(p.m_matrix.m[12], 10);
  view.model().GetPrimitive(read[1], p, O3DU_PART_ALL);
  EXPECT_EQ(p.m_polygonList[0].m_textureNo, 5);
  // Unlike ReadFile_Singlepos, ReadFile returns both shapes and keeps the draw mode of each.
  EXPECT_EQ(p.m_drawMode, 3);

  // Light 0 keeps its place; light 1 takes the file's.
  OfuLight light;
  view.model().GetLight(0, light);
  EXPECT_NE(light.position.x, 5);
  view.model().GetLight(1, light);
  EXPECT_EQ(light.position.y, 8);
}

TEST(Om3Read, ShortPrimitiveKeepsTextureMatrixAndPolygonMode) {
  Fixtures fx;
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  CO3duPosList read;
  ASSERT_EQ(CO3duReadMesh3::ReadFile(view.model(), fx("primitive_148.om3").c_str(), read, 0), 1);
  ASSERT_EQ(read.GetSize(), 1);
  CO3duPrimitive p;
  view.model().GetPrimitive(read[0], p, O3DU_PART_ALL);
  // A newly made primitive supplies the expected values: what the shorter chunk does not hold must
  // stay as the constructor left it, while matrix, m_2D and layer come from the file.
  const CO3duPrimitive fresh;
  EXPECT_EQ(p.m_matrix.m[13], 2);
  EXPECT_EQ(p.m_2D, 1);
  EXPECT_EQ(p.m_layer, 7);
  EXPECT_EQ(p.m_polygonMode, fresh.m_polygonMode);
  EXPECT_EQ(std::memcmp(p.m_textureMatrix.m, fresh.m_textureMatrix.m, sizeof p.m_textureMatrix.m), 0);
}

TEST(Om3Read, RefusedFilesLeaveTheModelUnchanged) {
  Fixtures fx;
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  test_support::TempDir dir;
  // The script's files are each broken in one way. The last four are an empty file, one that ends
  // inside the header, one whose header is right in length and version but has the wrong tag, and
  // a path where nothing exists. The explicit lengths keep the zero bytes in the strings.
  const std::string cases[] = {
      fx("version_1002.om3"),
      fx("corrupt_truncated_vertex.om3"),
      fx("corrupt_index_past_vertices.om3"),
      fx("corrupt_negative_index.om3"),
      fx("corrupt_index_before_vertices.om3"),
      fx("corrupt_huge_length.om3"),
      fx("corrupt_zero_length.om3"),
      fx("corrupt_negative_length.om3"),
      fx("corrupt_short_vertex.om3"),
      fx("corrupt_short_light.om3"),
      fx("corrupt_short_camera.om3"),
      fx("corrupt_texture_without_pixels.om3"),
      fx("corrupt_texture_cut_headers.om3"),
      fx("corrupt_dangling_head.om3"),
      dir.write("empty.om3", "").string(),
      dir.write("short_header.om3", std::string("OM3\0\x0c", 5)).string(),
      dir.write("not_om3.om3", std::string("OM4\0\x0c\0\0\0\xe9\x03\0\0", 12)).string(),
      (dir.path() / "missing.om3").string(),
  };
  // Every case reads into the same model, both ways. Anything that a refused file left behind
  // would stay there and be found by the counts at the end.
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    CO3duPosList read;
    EXPECT_EQ(CO3duReadMesh3::ReadFile(view.model(), file.c_str(), read, 0), 0);
    EXPECT_EQ(CO3duReadMesh3::ReadFile_Singlepos(view.model(), file.c_str()), nullptr);
    EXPECT_EQ(read.GetSize(), 0);
  }
  // The check looks at the version as well as the tag: 1002 is refused, where the writer's 1001
  // passes.
  EXPECT_EQ(CO3duReadMesh3::CheckHeder(fx("version_1002.om3").c_str()), 0);
  // Nobody writes to a pipe: a reader that opened it would wait for ever.
  const fs::path pipe = dir.path() / "pipe.om3";
  ASSERT_TRUE(test_support::make_pipe(pipe));
  EXPECT_TRUE(test_support::ends_within(test_support::kWaitDeadline, pipe, [&] {
    CO3duPosList read;
    EXPECT_EQ(CO3duReadMesh3::ReadFile(view.model(), pipe.c_str(), read, 0), 0);
  }));
  CO3duPosList all;
  view.model().GetPosArray(all);
  // No shape and no texture may remain, even from files whose fault comes after parts that read
  // well. The reader must therefore have checked a file before it changes the model.
  EXPECT_EQ(all.GetSize(), 0);
  EXPECT_EQ(view.model().GetTexCount(), 0);

  // A light number outside 0 to 7 is ignored, not refused.
  CO3duPosList read;
  // This read succeeds and may change the model, so it has to come after the checks that the model
  // is still empty.
  EXPECT_EQ(CO3duReadMesh3::ReadFile(view.model(), fx("light_out_of_range.om3").c_str(), read, 0), 1);
}

}  // namespace
