// VRML and XML files of a model: the VRML against a golden file written by
// hand (tests/data/lib3d/io/make_golden_vrml.py), the XML through xmllint
// and iconv.
#include "lib3d/io/o3du_write_vrml.h"
#include "lib3d/io/o3du_write_xml.h"
#include "tests/lib3d/gl_test_scene.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using lib3d_test::GlView;
using test_support::run_program;

// Binary mode turns off newline translation, so the golden comparison and the iconv input get the
// bytes as stored. A file that cannot be opened gives an empty string, and the caller's comparison
// fails.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

_R3idVertex at(double x, double y, double z) {
  _R3idVertex v;
  v.position = OfuVector3(x, y, z);
  return v;
}

// The index list stays empty; tests of indexed triangles add their own triples. Diffuse plus
// ambient passes 1 in red only: 0.8 + 0.3 = 1.1, 0.6 + 0.3 = 0.9, 0.4 + 0.3 = 0.7, which the line
// list case expects as 1.00 0.90 0.70.
CO3duPrimitive one_set(int type, std::initializer_list<_R3idVertex> vertices) {
  CO3duPrimitive p;
  CO3duTrianglePolys set;
  set.m_type = type;
  set.m_material.diffuse = {0.8f, 0.6f, 0.4f, 1.0f};
  set.m_material.ambient = {0.3f, 0.3f, 0.3f, 1.0f};
  set.m_material.specular = {1, 1, 1, 1};
  set.m_material.power = 64;
  for (const _R3idVertex& v : vertices) set.m_vertexList.Add(v);
  p.m_polygonList.Add(set);
  return p;
}

// Lights 1-7 directional, white, pointing down and off; the headlight on.
void quiet_lights(CO3duModelar& model) {
  for (int n = 1; n < 8; ++n) {
    OfuLight light;
    light.direction = OfuVector3(0, 0, -1);
    light.ambient = {0, 0, 0, 1};
    light.on = 0;
    model.SetLight(n, light);
  }
  OfuLight headlight;
  // Light 0 is read before it is written back, so only its switch changes and the model's other
  // values for it survive.
  model.GetLight(0, headlight);
  headlight.on = 1;
  model.SetLight(0, headlight);
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. The text is read
// before dir goes out of scope, so callers do not depend on the file.
std::string vrml_of(CO3duModelar& model) {
  test_support::TempDir dir;
  const fs::path file = dir.path() / "model.wrl";
  EXPECT_EQ(CO3duWriteVRML::Write(file.c_str(), &model), 1);
  return read_text(file);
}

TEST(VrmlWrite, OneTriangleMatchesTheGoldenFile) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  quiet_lights(view.model());
  view.add(one_set(O3DU_TRIANGLE_LIST, {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)}));
  EXPECT_EQ(vrml_of(view.model()), read_text(KOBU_LIB3D_IO_DATA "/one_triangle.wrl"));
}

TEST(VrmlWrite, EmptyModelHiddenShapesAndRefusals) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  quiet_lights(view.model());
  // Taken before any shape is added, as the baseline. The text must stay identical after the three
  // additions, so a left-out shape may not affect the speed either, which its corners at 9 or 5
  // would do.
  const std::string empty = vrml_of(view.model());
  CO3duPrimitive hidden = one_set(O3DU_TRIANGLE_LIST, {at(0, 0, 0), at(9, 0, 0), at(0, 9, 0)});
  hidden.m_drawMode = O3DU_DRAW_HIDDEN;
  view.add(hidden);
  view.add(one_set(O3DU_POINTS, {at(0, 0, 0), at(5, 5, 5)}));
  // Indexed lines have no line pairs in their index triples: left out
  // rather than written as a Shape without a geometry node.
  view.add(one_set(O3DU_INDEXED_LINES, {at(0, 0, 0), at(5, 5, 5)}));
  EXPECT_EQ(vrml_of(view.model()), empty);
  EXPECT_TRUE(contains(empty, "\tspeed 0.00\n\theadlight TRUE\n}\n"));
  // Eight opening braces fit one block for each of lights 1 to 7 plus the one with speed and
  // headlight, so lights that are off are still written.
  EXPECT_EQ(std::count(empty.begin(), empty.end(), '{'), 8);

  EXPECT_EQ(CO3duWriteVRML::Write("/tmp/unused.wrl", nullptr), 0);
  test_support::TempDir dir;
  EXPECT_EQ(CO3duWriteVRML::Write((dir.path() / "no" / "x.wrl").c_str(), &view.model()), 0);
}

TEST(VrmlWrite, ShapesByTypeColourModeAndMatrix) {
  struct Case {
    const char* what;
    CO3duPrimitive primitive;
    std::vector<std::string> parts;
  };
  CO3duPrimitive strip = one_set(O3DU_LINE_STRIP, {at(2, 0, 0)});
  CO3duPrimitive coloured = one_set(O3DU_TRIANGLE_FAN, {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)});
  coloured.m_polygonList[0].m_materialMode = O3DU_VERTEX_COLOR;
  // The colour has alpha 0, but the expected entry holds three components only. The fan's
  // triangles share vertex 0, so four vertices give 0,1,2 and 0,2,3.
  coloured.m_polygonList[0].m_vertexList[2].color = {0.5f, 0.25f, 1.0f, 0.0f};
  // The second triangle of a strip has to be turned round to keep its facing: vertices 1, 2, 3 are
  // expected as 3,2,1, counterclockwise like 0,1,2.
  CO3duPrimitive moved = one_set(O3DU_TRIANGLE_STRIP, {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(1, 1, 0)});
  // Element 12 is the x translation, so x = 0 and 1 are written as 10.00 and 11.00. The speed
  // stays 1.41, the box diagonal sqrt(1 + 1), which a move does not change.
  moved.m_matrix.m[12] = 10;
  moved.m_polygonList[0].m_material.power = 500;  // beyond OpenGL's 128
  // The third vertex has no partner, so only the pair 0,1 is written. It still counts towards the
  // extent: the box is 3 by 4 by 1, and sqrt(9 + 16 + 1) gives speed 5.10.
  CO3duPrimitive lines = one_set(O3DU_LINE_LIST, {at(0, 0, 0), at(3, 4, 0), at(1, 1, 1)});
  CO3duPrimitive indexed = one_set(O3DU_INDEXED_TRIANGLES, {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)});
  indexed.m_polygonList[0].m_indexList.Add(_R3idVertexIndex{{2, 0, 1}});
  CO3duPrimitive huge = one_set(O3DU_TRIANGLE_LIST, {at(1e30, -1e30, 0)});
  Case cases[] = {
      {"line strip of one vertex", strip,
       {"\t\t# LINESTRIP\n\t\tcoordIndex[\n\t\t]\n\t\tcolorPerVertex FALSE\n"
        "\t\tcolor Color\n\t\t{\n\t\t\tcolor[\n\t\t\t]\n\t\t}\n\t}\n}\n"}},
      {"vertex colours", coloured,
       {"\t\t# TRIANGLEFAN\n\t\tcoordIndex[\n\t\t\t0,1,2,-1\n\t\t\t0,2,3,-1\n\t\t]\n\t\tcolorPerVertex TRUE\n",
        "\t\t\t\t0.50 0.25 1.00,\n"}},
      {"strip moved by its matrix", moved,
       {"\t\t\t\t10.00 0.00 0.00,\n\t\t\t\t11.00 0.00 0.00,\n", "\t\t\t0,1,2,-1\n\t\t\t3,2,1,-1\n",
        "\t\t\tshininess 1.00\n", "\tspeed 1.41\n"}},
      {"line list, colours clamped", lines,
       {"\tgeometry \tIndexedLineSet\n", "\t\t\t0,1,-1\n\t\t]\n", "\t\t\tcolor[\n\t\t\t\t1.00 0.90 0.70,\n\t\t\t]\n",
        "\tspeed 5.10\n"}},
      {"indexed triangles", indexed, {"\t\t# INDEX\n\t\tcoordIndex[\n\t\t\t2,0,1,-1\n\t\t]\n"}},
      {"numbers written whole", huge, {"\t\t\t\t1000000015047466219876688855040.00 -1000000015047466219876688855040.00 0.00,\n"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlView view(32, 32);
    ASSERT_TRUE(view.ready());
    quiet_lights(view.model());
    view.add(c.primitive);
    const std::string text = vrml_of(view.model());
    for (const std::string& part : c.parts) EXPECT_TRUE(contains(text, part)) << text;
    // An appearance is expected for the triangle cases coloured by material, not for lines or
    // vertex colours. Cases are picked by their what text, so renaming one, or adding one with a
    // material, means changing this list too.
    EXPECT_EQ(contains(text, "appearance"), c.what == std::string("strip moved by its matrix") ||
                                                c.what == std::string("indexed triangles") ||
                                                c.what == std::string("numbers written whole"));
  }
}

TEST(VrmlWrite, PointLightsAndSwitchedOnLights) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  quiet_lights(view.model());
  OfuLight lamp;
  // Type 0 is expected as a PointLight. Ambient becomes one intensity, (0.3 + 0.6 + 0.9) / 3 =
  // 0.60, and 0.125, halfway between two decimals, prints as 0.12.
  lamp.type = 0;
  lamp.position = OfuVector3(1, 2, 3);
  lamp.diffuse = {0.5f, 0.25f, 0.125f, 1};
  lamp.ambient = {0.3f, 0.6f, 0.9f, 1};
  lamp.on = 1;
  view.model().SetLight(4, lamp);
  EXPECT_TRUE(contains(vrml_of(view.model()),
                       "PointLight\n{\n\tlocation 1.00 2.00 3.00\n\tcolor 0.50 0.25 0.12\n\tambientIntensity 0.60\n"
                       "\ton TRUE\n}\n"));
}

// Lets the Japanese literals in the tests be compared with Shift_JIS output. Bytes invalid in
// CP932 make iconv exit with an error, and if it does not run at all the result is empty.
std::string utf8_of(const std::string& sjis) {
  auto r = run_program({"iconv", "-f", "CP932", "-t", "UTF-8"}, sjis);
  EXPECT_TRUE(r && r->exit_code == 0);
  return r ? r->out : std::string();
}

void expect_well_formed(const fs::path& file) {
  auto r = run_program({"xmllint", "--noout", file.string()});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->exit_code, 0) << r->out;
}

TEST(XmlWrite, PrimitiveWithoutSets) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive empty;
  empty.m_2D = 1;
  // Element 14 is the z translation. The attribute lists the 16 elements in storage order, so
  // -2.500000 comes fifteenth.
  empty.m_matrix.m[14] = -2.5;
  _OfuPosition* shape = view.add(empty);
  test_support::TempDir dir;
  const fs::path file = dir.path() / "empty.xml";
  ASSERT_EQ(CO3duWriteXML::WritePrimitive(file.c_str(), &view.model(), shape), 1);
  expect_well_formed(file);
  EXPECT_EQ(utf8_of(read_text(file)),
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
            "<primitive drawmode=\"2\" Matrix=\"1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,"
            "0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,-2.500000,1.000000\" 次元=\"2D\">\n"
            "</primitive>\n");
  EXPECT_EQ(CO3duWriteXML::WritePrimitive(file.c_str(), nullptr, shape), 0);
  EXPECT_EQ(CO3duWriteXML::WritePrimitive((dir.path() / "no" / "x.xml").c_str(), &view.model(), shape), 0);
}

TEST(XmlWrite, SetsMaterialsVerticesAndIndices) {
  GlView view(32, 32);
  ASSERT_TRUE(view.ready());
  CO3duPrimitive p;
  p.m_polygonList.Add(CO3duTrianglePolys());  // the default set
  CO3duTrianglePolys indexed;
  indexed.m_type = O3DU_INDEXED_TRIANGLES;
  indexed.m_lineWidth = 2.5f;
  indexed.m_materialMode = O3DU_SPHERE_MAP;
  indexed.m_textureNo = 3;
  _R3idVertex v = at(0.5, -1, 1e20);
  v.normal = OfuVector3(0, 0, 1);
  v.color = {0.25f, 0.5f, 0.75f, 1};
  v.texture = OfuVector2(0.125, 2);
  indexed.m_vertexList.Add(v);
  indexed.m_indexList.Add(_R3idVertexIndex{{0, 0, 0}});
  p.m_polygonList.Add(indexed);
  _OfuPosition* shape = view.add(p);
  test_support::TempDir dir;
  const fs::path file = dir.path() / "sets.xml";
  ASSERT_EQ(CO3duWriteXML::WritePrimitive(file.c_str(), &view.model(), shape), 1);
  expect_well_formed(file);
  const std::string text = utf8_of(read_text(file));
  for (const char* part : {
           "\t<TrianglePolys Type=\"三角形皮むき\" 線の太さ=\"1\" 材質タイプ=\"単色\" テクスチャNo=\"0\">\n"
           "\t\t<材質 強さ=\"80\"",
           "\t<TrianglePolys Type=\"頂点インデックス\" 線の太さ=\"2\" 材質タイプ=\"スフィアマップ\" テクスチャNo=\"3\">\n",
           "\t\t<頂点 座標=\"0.5,-1,1e+20\" 法線=\"0,0,1\" 色=\"0.25,0.5,0.75,1\" テクスチャ=\"0.125,2\"/>\n"
           "\t\t<三角形 インデックス=\"0,0,0\"/>\n\t</TrianglePolys>\n</primitive>\n",
           " 拡散光=\"", " 環境光=\"", " 鏡面反射光=\"", " 放射光=\"",
       })
    EXPECT_TRUE(contains(text, part)) << part << "\n" << text;

  // Into a file the caller opened, two levels deep.
  const fs::path nested = dir.path() / "nested.xml";
  std::FILE* f = std::fopen(nested.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(CO3duWriteXML::WritePrimitiveFp(f, &view.model(), shape, 2), 1);
  // The caller closes the file it opened; until then, buffered text may be absent when the file is
  // read back.
  std::fclose(f);
  const std::string deep = utf8_of(read_text(nested));
  // Searching backwards from position 0 can match only at the very start, so no XML declaration
  // may come first. Depth 2 adds two tabs, which takes the triangle line from two tabs to four.
  EXPECT_EQ(deep.rfind("\t\t<primitive ", 0), 0u);
  EXPECT_TRUE(contains(deep, "\n\t\t\t\t<三角形 "));
  EXPECT_TRUE(contains(deep, "\n\t\t</primitive>\n"));
}

}  // namespace
