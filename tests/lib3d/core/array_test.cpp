/*
 * Checks how COfuArray and the CO3du lists grow, construct, copy and remove their elements. The
 * capacity tests drive Add and SetSize and read the buffer size back, while the lifetime test
 * relies on the static counter in Counted, which has to be back at zero once the array is gone.
 * Further tests feed an array from its own storage, and others use lists whose elements own lists
 * themselves, where a shallow copy would show up as a changed original or a lost vertex count.
 */
#include "lib3d/core/o3du_lists.h"
#include "lib3d/core/o3du_primitive.h"
#include "lib3d/core/ofu_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An element that counts the live objects, to see construction and
// destruction of class elements.
struct Counted {
  // Shared by all Counted objects, so a test that leaves it above zero would spoil the next one
  // that counts from zero.
  static inline int live = 0;
  int value = 0;
  Counted() { ++live; }
  Counted(const Counted& o) : value(o.value) { ++live; }
  Counted& operator=(const Counted& o) = default;
  ~Counted() { --live; }
};

TEST(OfuArray, GrowsByAnEighthWithinFourToThousandTwentyFour) {
  COfuArray<int> array;
  std::vector<int> capacities;
  for (int i = 0; i < 100; ++i) {
    array.Add(i);
    if (capacities.empty() || capacities.back() != array.GetCapacity()) capacities.push_back(array.GetCapacity());
  }
  // The first Add allocates exactly one element, then the step is an eighth of the size but at
  // least 4. At 37 elements 37 / 8 gives 4 and leads to 41; at 41 the step becomes 5 and leads to
  // 46; at 91 it is 11 and leads to 102.
  EXPECT_EQ(capacities, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64, 72, 81, 91, 102}));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(array[i], i);

  COfuArray<int> large;
  large.SetSize(20000, 0);
  large.SetSize(20001, -1);
  EXPECT_EQ(large.GetCapacity(), 20000 + 1024) << "the step is capped at 1024";
}

TEST(OfuArray, GrowByIsStoredUnlessMinusOne) {
  COfuArray<int> array;
  array.SetSize(30, 0);
  EXPECT_EQ(array.GetCapacity(), 30) << "the first buffer is exact";
  array.SetSize(31, 10);
  EXPECT_EQ(array.GetCapacity(), 40);
  // Passing -1 keeps the step of 10 stored by the call before, so the full buffer of 40 grows to
  // 50.
  array.SetSize(41, -1);
  EXPECT_EQ(array.GetGrowBy(), 10);
  EXPECT_EQ(array.GetCapacity(), 50);
}

TEST(OfuArray, SizeZeroFreesTheBufferAndNegativeSizesAreIgnored) {
  COfuArray<int> array;
  array.SetSize(0, -1);
  EXPECT_EQ(array.GetSize(), 0);
  array.SetSize(3, -1);
  array.SetSize(-1, -1);
  EXPECT_EQ(array.GetSize(), 3);
  array.SetSize(0, -1);
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_EQ(array.GetData(), nullptr);
}

TEST(OfuArray, ClassElementsAreConstructedAndDestroyedExactlyOnce) {
  {
    // The inner scope makes the array's destructor run before the last count is taken.
    COfuArray<Counted> array;
    array.SetSize(3, -1);
    EXPECT_EQ(Counted::live, 3);
    for (int i = 0; i < 3; ++i) array[i].value = 10 + i;
    array.SetSize(40, -1);  // relocates raw, constructs the new ones
    EXPECT_EQ(Counted::live, 40);
    array.SetSize(5, -1);
    EXPECT_EQ(Counted::live, 5);
    array.RemoveAt(0, 1);
    EXPECT_EQ(Counted::live, 4);
    EXPECT_EQ(array[0].value, 11);
    EXPECT_EQ(array[1].value, 12);
    // With four elements left only index 3 exists in this range, so one element goes; the negative
    // index after it removes nothing.
    array.RemoveAt(3, 100);  // the part beyond the end is ignored
    array.RemoveAt(-1, 1);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(Counted::live, 3);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(OfuArray, AddingAnElementOfTheSameArrayIsSafe) {
  COfuArray<OfuVector3> points;
  points.Add(OfuVector3(1, 2, 3));
  ASSERT_EQ(points.GetCapacity(), 1);
  // Capacity 1 is used up, so this Add has to reallocate while its argument still refers to the
  // old buffer.
  points.Add(points[0]);  // the buffer moves while the value is read
  EXPECT_EQ(points[1].x, 1);
  EXPECT_EQ(points[1].z, 3);

  CO3duPolygonList sets;
  sets.Add(CO3duTrianglePolys());
  sets[0].m_vertexList.SetSize(4, -1);
  sets.Add(sets[0]);
  EXPECT_EQ(sets[1].m_vertexList.GetSize(), 4);
}

TEST(OfuArray, AppendToItselfDoublesTheElements) {
  COfuArray<int> array;
  for (int i = 0; i < 5; ++i) array.Add(i);
  // Append returns the index of the first appended element, here the old size 5, and must read
  // that size before it grows.
  EXPECT_EQ(array.Append(array), 5);
  ASSERT_EQ(array.GetSize(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(array[i], i % 5);
}

TEST(OfuArray, GrownVerticesAreZeroButAddedOnesKeepTheirColour) {
  CO3duVertexList vertices;
  vertices.SetSize(2, -1);
  EXPECT_EQ(vertices[1].color.r, 0.0f);
  EXPECT_EQ(vertices[1].color.a, 0.0f);
  _R3idVertex vertex;
  vertex.color = {0.1f, 0.2f, 0.3f, 0.4f};
  vertex.texture = OfuVector2(0.5, 0.25);
  EXPECT_EQ(vertices.Add(vertex), 2);
  EXPECT_EQ(vertices[2].color.b, 0.3f);
  EXPECT_EQ(vertices[2].texture.y, 0.25);
}

TEST(O3duLists, CopiesAreIndependentAndOperatorsReturnCopies) {
  CO3duPoint3List a;
  a.Add(OfuVector3(1, 0, 0));
  CO3duPoint3List b(a);
  b[0].x = 9;
  EXPECT_EQ(a[0].x, 1);

  CO3duPoint3List c;
  CO3duPoint3List returned = (c = a);
  returned[0].x = 7;
  EXPECT_EQ(c[0].x, 1) << "assignment returns a copy, not the list";

  CO3duPoint3List sum = (c += b);
  ASSERT_EQ(c.GetSize(), 2);
  EXPECT_EQ(c[1].x, 9);
  EXPECT_EQ(sum.GetSize(), 2);

  c.RemoveAt(0, 1);
  EXPECT_EQ(c.GetSize(), 1);
  c.RemoveAll();
  EXPECT_EQ(c.GetSize(), 0);
}

TEST(O3duLists, PolygonListRemovesTheFirstSetAndKeepsTheOthersInOrder) {
  CO3duPolygonList sets;
  for (int i = 0; i < 3; ++i) {
    CO3duTrianglePolys set;
    set.m_lineWidth = static_cast<float>(i);
    set.m_vertexList.SetSize(10 + i, -1);
    sets.Add(set);
  }
  // The sets hold 10, 11 and 12 vertices. Removing the first moves the other two down with their
  // own lists, so 12 ends up at index 1.
  sets.RemoveAt(0, 1);
  ASSERT_EQ(sets.GetSize(), 2);
  EXPECT_EQ(sets[0].m_lineWidth, 1.0f);
  EXPECT_EQ(sets[1].m_vertexList.GetSize(), 12);
}

}  // namespace
