// What libkobu3d.so shows to other programs, read with binutils: every flat
// function and exported class, nothing internal, nothing of the platform
// layer; and the flat client depends on no project library but it.

#include "lib3d/convert/delaunay_insertion.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Demangled names of the library's defined dynamic symbols.
std::vector<std::string> exported_names() {
  // Lists the dynamic symbols the library itself defines, with C++ names demangled, which is why
  // parameter lists appear in the names.
  const auto result = test_support::run_program({"nm", "-DC", "--defined-only", KOBU3D_LIBRARY});
  // The fatal ASSERT macros can't be used in a function that returns a value, so a failed run
  // gives an empty list and callers assert that it isn't empty.
  EXPECT_TRUE(result.has_value() && result->exit_code == 0);
  std::vector<std::string> names;
  if (!result) return names;
  for (const std::string& line : lines_of(result->out)) {
    // "<address> <kind> <name>", the address missing for absolute symbols.
    const std::size_t kind = line.find(' ');
    // The name starts three characters after the first space: past the space, the kind letter and
    // another space. In "0042 T name" the space is at 4 and the name at 7. The length test keeps
    // substr from throwing on a short line.
    if (kind != std::string::npos && kind + 3 <= line.size()) names.push_back(line.substr(kind + 3));
  }
  return names;
}

bool has_prefix(const std::vector<std::string>& names, const std::string& prefix) {
  for (const std::string& name : names) {
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test that doesn't scan the rest of the name.
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The functions are compared as a whole set, so a missing one and an unlisted one both fail. The
// classes are only checked for presence.
TEST(LibraryExports, EveryFlatFunctionAndExportedClass) {
  const std::vector<std::string> names = exported_names();
  ASSERT_FALSE(names.empty());
  const char* const flat[] = {
      "O3dxCreate",       "O3dxDelete",        "O3dxOpen",           "O3dxInitialize",     "O3dxDrawModel",
      "O3dxRead",         "O3dxWrite",         "O3dxAddPolyPolygon", "O3dxAddExtruded",    "O3dxAddHoleExtruded",
      "O3dxGetPrimitive", "O3dxAddPrimitive",  "O3dxRemoveShapeAt",  "O3dxHitTest",        "O3dxSetDrawMode",
      "O3dxSetMatrix",    "O3dxSetAlpha",      "O3dxSetMaterial",    "O3dxSetProp",        "O3dxGetProp",
      "O3dxSetBkColor",   "O3dxGetCamera",     "O3dxSetCamera",      "O3dxSetCameraForAllView",
      "O3dxAnimationCamera", "O3dxPanTilt",    "O3dxDolly",          "O3dxFly",            "O3dxRoundDolly",
      "O3dxApproachCamera", "O3dxGetLight",    "O3dxSetLight"};
  std::set<std::string> found;
  for (const std::string& name : names) {
    // Cuts the parameter list off. A name without a parenthesis stays whole, because find then
    // returns npos and substr takes everything.
    if (name.rfind("O3dx", 0) == 0) found.insert(name.substr(0, name.find('(')));
  }
  EXPECT_EQ(found, std::set<std::string>(std::begin(flat), std::end(flat)));

  const char* const classes[] = {
      "CO3duIntegerList", "CO3duPoint2List", "CO3duPoint3List", "CO3duPolygonList", "CO3duPosList",
      "CO3duVertexIndexList", "CO3duVertexList", "CO3duTrianglePolys", "CO3duPrimitive", "COfuGeometry",
      "COfuPolygon", "COfuPolygon2D", "COfuHolePolygon", "COfuHolePolygon2D", "COfuExtruded", "COfuHoleExtruded",
      "COfuFiniteColumn", "COfuShape", "CO3duModelar", "CO3duGLModelar", "CO3duMathCamera", "CO3duMathMatrix",
      "CO3duReadMesh3", "CO3duWriteMesh3", "CO3duWriteVRML", "CO3duWriteXML", "CO3duMathPrimitive",
      "CO3duAutoMesh", "CO3duMathMovie", "CO3duMathMovie_NoComp", "CO3duShapeToPrimitive",
      "CO3duPolygonToPrimitive", "CO3duHolePolygonToPrimitive", "CO3duExtrudedToPrimitive",
      "CO3duHoleExtrudedToPrimitive", "CO3duFiniteColumnToPrimitive", "CO3duGLStructure",
      "CO3duGLTrianglePolygons"};
  // The added colons stop a longer class name from standing in for a shorter one: COfuPolygon2D::
  // does not satisfy COfuPolygon::.
  for (const char* name : classes) EXPECT_TRUE(has_prefix(names, std::string(name) + "::")) << name;
}

TEST(LibraryExports, NothingInternalNorOfThePlatformLayer) {
  const std::vector<std::string> names = exported_names();
  // With an empty list all the checks for absent names below would pass without having looked at
  // anything.
  ASSERT_FALSE(names.empty());
  // Internal to the library: the triangulators' steps, the plane and
  // material helpers, the flat interface's own table and placement.
  const char* const internal[] = {"CO3duDelauney",      "TriangulateHolePolygon", "ConformingTriangulation",
                                  "DelaunayInsertion",  "FindCavity",             "PointInLoop",
                                  "TriangulateFlatPolygon", "ClipEars",           "EarQuality",
                                  "BarycentricMatrix",  "CircumCircle",           "PlaneFromThreePoints",
                                  "MakeMaterial",       "o3dx::"};
  // These prefixes carry no colons, apart from the namespace, so they match free functions as well
  // as class members.
  for (const char* name : internal) EXPECT_FALSE(has_prefix(names, name)) << name;
  for (const char* space : {"platform::", "std::", "__gnu_cxx::", "typeinfo for std", "vtable for std"}) {
    for (const std::string& name : names) {
      // A parameter may name a platform or standard type; the symbol itself
      // must not belong to either.
      const std::string head = name.substr(0, name.find('('));
      // Searches the whole head and not just its start, so a name such as "vtable for std::..." or
      // one with a leading return type is caught as well.
      EXPECT_EQ(head.find(space), std::string::npos) << name;
    }
  }
}

// Reads the direct dependencies from the client's dynamic section and checks them in two steps:
// the library must be among them, and anything else must be a known runtime.
TEST(LibraryExports, FlatClientNeedsOnlyTheLibraryAmongProjectLibraries) {
  const auto result = test_support::run_program({"readelf", "-d", KOBU3D_FLAT_CLIENT});
  ASSERT_TRUE(result.has_value() && result->exit_code == 0);
  std::set<std::string> needed;
  for (const std::string& line : lines_of(result->out)) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    // The library name stands between square brackets, as in "Shared library: [libm.so.6]", and is
    // taken without them.
    if (open != std::string::npos && close > open) needed.insert(line.substr(open + 1, close - open - 1));
  }
  EXPECT_TRUE(needed.count("libkobu3d.so"));
  // The C++ runtime and, in sanitised builds, the sanitiser runtimes.
  const std::set<std::string> runtime = {"libkobu3d.so",  "libstdc++.so.6", "libm.so.6",    "libgcc_s.so.1",
                                         "libc.so.6",     "libasan.so.8",   "libubsan.so.1", "liblsan.so.0"};
  // The runtime list is an upper bound, so an entry that this build doesn't need is no failure.
  for (const std::string& library : needed) EXPECT_TRUE(runtime.count(library)) << library;
}

}  // namespace
