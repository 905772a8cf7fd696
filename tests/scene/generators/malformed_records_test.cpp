// Records from damaged or hostile model text build or refuse, never crash
// (the suite runs under the address and undefined-behaviour sanitizers).

#include <string>

#include "tests/scene/generators/generator_fixture.h"

namespace scene_test {
namespace {

using MalformedRecords = GeneratorTest;

TEST_F(MalformedRecords, BuildOrRefuseWithoutCrash) {
  struct Case {
    const char* kind;
    std::map<int, std::string> columns;
  };
  // This value is still finite, but its square is beyond the range of a double; the next one is
  // already too large when it is read. The cases mix both to reach overflow at different stages.
  const std::string huge = "1e300";
  const std::string overflow = "1e999";
  const Case cases[] = {
      {"box", {{13, "-300"}, {14, "200"}, {15, "-100"}, {18, "1e9"}}},
      {"box", {{13, huge}, {14, huge}, {15, huge}, {16, overflow}, {18, "-1e12"}, {19, overflow}}},
      {"box", {{13, "nan"}, {14, "NaN"}, {15, "inf"}, {18, "nan"}}},
      {"ball", {{13, huge}, {18, "1e9"}, {17, "1e300;-1e300;1e300;-1e300"}}},
      {"ball", {{13, "1000"}, {17, "0.00001;1e18;179.9;180"}, {38, "1e300;-1e300"}}},
      {"ball", {{13, "1000"}, {38, "499.99999999;500"}, {17, "45"}}},
      {"ball", {{13, overflow}, {14, "-1"}, {15, overflow}}},
      {"hankyuu", {{13, "1000"}, {18, "1e9"}, {19, "2e9"}, {38, "5"}}},
      {"hankyuu", {{13, "1000"}, {19, "-2e9"}, {17, "359.99999;1e300"}, {38, "600;600"}}},
      {"sui", {{13, "200"}, {15, huge}, {18, "1e9"}, {17, "1e-9;-1e300"}, {38, "1e300;-1e300"}}},
      {"sui", {{13, "200"}, {14, "-5"}, {15, "-300"}, {19, "1e300"}, {38, "-5"}}},
      {"sui", {{13, "1e-300"}, {15, "1"}, {17, "179.5"}, {38, "1e-300;1e-300"}}},
      {"kaiten", {{17, "-1e300"}, {18, "1e9"}, {16, "1e-300;0;1e300;1e-300;-1"}, {33, "0;0;1e300;0;1;1;0;0;"}}},
      {"kaiten", {{18, "nan"}, {33, "a;b;c;d;e;f;"}, {38, "1e300"}}},
      {"kaiten", {{17, "90"}, {33, "0;0;0;0;0;0;0;0;0;0;"}}},
  };
  for (const Case& c : cases) {
    XLeaves* item = Item(c.kind, c.columns);
    SCOPED_TRACE(c.kind);
    // Each item goes through Build first and then directly through its generator, which Generate
    // calls after clearing the faces. No result is checked, since either outcome is allowed as
    // long as both calls return.
    item->Build(nullptr);
    Generate(item);
  }
}

TEST_F(MalformedRecords, LongProfilesStopAtTwoThousandPoints) {
  std::string profile;
  // x stays between 100 and 106, off the axis, and z grows by 1 a point, so no edge is empty and
  // the point limit alone decides the face count.
  for (int k = 0; k < 100000; ++k) profile += std::to_string(100 + k % 7) + ";" + std::to_string(k) + ";";
  XLeaves* item = Item("kaiten", {{18, "3"}, {33, profile}});
  const SolidMeasure m = Generate(item);
  // 2000 points of an open profile make 1999 edges, each swept through 3 segments: 5997 faces.
  EXPECT_EQ(m.face_count, 1999 * 3);
  // The edge numbers run on past 5999 up to 6998, so block 5000 alone does not hold them all.
  EXPECT_EQ(m.face_numbers.rbegin()->first, 5000 + 1998);
}

}  // namespace
}  // namespace scene_test
