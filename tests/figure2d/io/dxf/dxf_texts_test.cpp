#include <gtest/gtest.h>

#include "tests/figure2d/io/dxf/dxf_fixture.h"

namespace {

std::vector<Element> texts_of(const DxfFigure& fig) {
  std::vector<Element> out;
  for (const Element& e : elements_of(fig.get())) {
    if (e.kind == kKindAnk || e.kind == kKindKanji) out.push_back(e);
  }
  return out;
}

TEST(DxfTexts, TextsOfTheFixture) {
  DxfFigure fig;
  ASSERT_EQ(fig.read_file("texts.dxf"), 1);
  const auto texts = texts_of(fig);
  ASSERT_EQ(texts.size(), 13u);
  // Three single-byte characters, height 2.5, no justification.
  EXPECT_EQ(texts[0].kind, kKindAnk);
  EXPECT_EQ(texts[0].chars, "ABC");
  EXPECT_EQ(texts[0].text.h, 2500);
  EXPECT_EQ(texts[0].text.w, 2500);
  EXPECT_EQ(texts[0].text.code, 0);
  EXPECT_EQ(texts[0].text.x, 1000);
  EXPECT_EQ(texts[0].text.y, -2000);
  // Right aligned on the second alignment point.
  EXPECT_EQ(texts[1].text.code, 2);
  EXPECT_EQ(texts[1].text.x, 4000);
  EXPECT_EQ(texts[1].text.y, -5000);
  // "AB" + two double-byte characters, left: the runs follow each other.
  EXPECT_EQ(texts[2].kind, kKindAnk);
  EXPECT_EQ(texts[2].chars, "AB");
  EXPECT_EQ(texts[2].text.x, 0);
  EXPECT_EQ(texts[2].text.w, 1000);
  EXPECT_EQ(texts[3].kind, kKindKanji);
  EXPECT_EQ(texts[3].chars, "\x88\x9f\x88\xa0");
  EXPECT_EQ(texts[3].text.x, 2000);
  EXPECT_EQ(texts[3].text.w, 2000);
  // Right aligned: the first run ends 4 bytes before the base point.
  EXPECT_EQ(texts[4].text.x, -4000);
  EXPECT_EQ(texts[5].text.x, 0);
  EXPECT_EQ(texts[4].text.code, 2);
  // Double-byte text alone keeps the width (TEXT); MTEXT doubles it.
  EXPECT_EQ(texts[6].kind, kKindKanji);
  EXPECT_EQ(texts[6].text.w, 1000);
  EXPECT_EQ(texts[7].kind, kKindKanji);
  EXPECT_EQ(texts[7].text.w, 1000);  // MTEXT width is half the height, per byte
  EXPECT_EQ(texts[7].text.code, 5);
  EXPECT_EQ(texts[7].chars, "\x8a\xbf\x8e\x9a");
  // At 90 degrees the second run lies above the first.
  EXPECT_EQ(texts[8].text.x, 0);
  EXPECT_EQ(texts[9].text.x, 0);
  EXPECT_EQ(texts[9].text.y, -2000);
  EXPECT_NEAR(texts[9].text.angle, 90, 1e-6);
  // A vertical style turns the text to 270 and takes the middle place.
  EXPECT_EQ(texts[10].text.vertical, 1);
  EXPECT_NEAR(texts[10].text.angle, 270, 1e-6);
  EXPECT_EQ(texts[10].text.code, 4);
  // An empty text adds nothing, a TAB ends a text, an MTEXT without ";"
  // adds nothing and a lone lead byte at the end is dropped.
  EXPECT_EQ(texts[11].chars, "XY");
  EXPECT_EQ(texts[12].chars, "AB");
  EXPECT_EQ(of_kind(elements_of(fig.get()), kKindLine).size(), 1u);
}

// TEXT justification: base-point code and base point (first or second
// alignment point) for groups 72 (h) and 73 (v).
TEST(DxfTexts, JustificationTable) {
  struct Cell {
    int h, v, code;
    bool second;
  };
  std::vector<Cell> cells;
  for (int v = 0; v <= 4; ++v) {
    for (int h = 0; h <= 6; ++h) {
      Cell c{h, v, 0, false};
      if (v == 0 && (h == 1 || h == 2)) c = {h, v, h, true};
      if (v == 0 && h == 4) c.code = 5;
      if (v >= 1 && v <= 3 && h <= 2) c = {h, v, (v - 1) * 4 + h, true};
      cells.push_back(c);
    }
  }
  std::vector<std::pair<int, std::string>> pairs;
  for (const Cell& c : cells)
    pairs.insert(pairs.end(), {{0, "TEXT"}, {8, "T"}, {10, "1"}, {20, "1"}, {11, "3"}, {21, "1"}, {40, "1"},
                               {72, std::to_string(c.h)}, {73, std::to_string(c.v)}, {1, "A"}});
  DxfFigure fig;
  ASSERT_EQ(fig.read_text(dxf_entities(pairs)), 1);
  const auto texts = texts_of(fig);
  ASSERT_EQ(texts.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "h " << cells[i].h << " v " << cells[i].v);
    EXPECT_EQ(texts[i].text.code, cells[i].code);
    EXPECT_EQ(texts[i].text.x, cells[i].second ? 3000 : 1000);
  }
  // Aligned (h 3) and fitted (h 5) texts take the width from the points:
  // 2 units for one byte.
  EXPECT_EQ(texts[3].text.w, 2000);
  EXPECT_EQ(texts[3].text.h, 2000);
  EXPECT_EQ(texts[5].text.w, 2000);
  EXPECT_EQ(texts[5].text.h, 1000);
}

TEST(DxfTexts, FittedTextWithoutWidthFallsBackToItsSize) {
  DxfFigure fig;
  ASSERT_EQ(fig.read_text(dxf_entities({{0, "TEXT"}, {8, "T"}, {10, "1"}, {20, "1"}, {11, "1"}, {21, "1"},
                                        {40, "2"}, {41, "0.5"}, {72, "5"}, {1, "AB"}})),
            1);
  const auto texts = texts_of(fig);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text.w, 1000);  // the width, as the height is not 100 widths
}

}  // namespace
