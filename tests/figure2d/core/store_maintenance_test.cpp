/*
 * Exercises the upkeep of the slot store on small hand-laid figures: packing, integrity repair,
 * the search for free numbers, renumbering of copied links and the rebuilding of layer flags. A
 * test lays a row of head codes closed by an end marker, patches the columns it needs, runs one
 * call and then reads both the result and the columns. The expected c4 values in the packing tests
 * are the slots' old positions, which shows where a moved slot came from.
 */
#include <gtest/gtest.h>

#include "figure2d/core/store_maintenance.h"
#include "open_figure.h"

namespace {
// The kind sits above the low byte of a head code, and the low byte is the layer, here 1.
constexpr std::int32_t kArc = kKindArc << 8 | 1;
constexpr std::int32_t kText = kKindAnk << 8 | 1;

// The link number shares c3 with colour and style, so the lower 16 bits have to survive a change
// of link.
void set_link(FigureContext* ctx, int slot, int link) { ctx->c3[slot] = (ctx->c3[slot] & 0xFFFF) | (link << 16); }
// The unsigned cast keeps links from 0x8000 upward positive; a signed shift would extend the sign
// bit.
int link_at(FigureContext* ctx, int slot) { return static_cast<int>(static_cast<std::uint32_t>(ctx->c3[slot]) >> 16); }
}  // namespace

TEST(Gpack, PacksToTheEndAndTracksASlot) {
  for (int tracked : {-1, 3}) {
    OpenFigure fig;
    lay_codes(fig.get(), {kLine, 0, 0, kLine, kEnd});
    // Without a tracked slot the result is the new end, 2. With slot 3 tracked it is that slot's
    // new place, 1, because the two empty slots before it vanish.
    EXPECT_EQ(xtob_gpack(fig.get(), 0, -1, tracked), tracked < 0 ? 2 : 1);
    EXPECT_EQ(fig->c1[0], kLine);
    EXPECT_EQ(fig->c1[1], kLine);
    EXPECT_EQ(fig->c4[1], 3);
    EXPECT_EQ(fig->c1[2], kEnd);
    EXPECT_EQ(fig->end_index, 2);
  }
}

TEST(Gpack, PacksARangeAndZeroesItsTail) {
  OpenFigure fig;
  lay_codes(fig.get(), {0, kLine, 0, kLine, kLine, kLine, kEnd});
  // Both bounds are inclusive: the lines of slots 1, 3 and 4 close up into 0 to 2, which leaves 3
  // and 4 to be zeroed.
  EXPECT_EQ(xtob_gpack(fig.get(), 0, 4, -1), 2);
  EXPECT_EQ(fig->c4[0], 1);
  EXPECT_EQ(fig->c4[1], 3);
  EXPECT_EQ(fig->c4[2], 4);
  for (int slot : {3, 4}) {
    EXPECT_EQ(fig->c1[slot], 0);
    EXPECT_EQ(fig->c4[slot], 0);
    EXPECT_EQ(fig->c3[slot], 0);
  }
  // Slot 5 lies past the range and stays put, so packing a range leaves a gap instead of shifting
  // the rest.
  EXPECT_EQ(fig->c4[5], 5);
  EXPECT_EQ(xtob_gpack(fig.get(), 3000, -1, -1), -1);
}

TEST(Gbaketu, RepairsArcsTextsAndStrayCodes) {
  OpenFigure fig;
  lay_codes(fig.get(), {kArc, kCont, kArc, kLine, kText, kCont, kCont, 0, kCont, 0xFFFE, kEnd});
  // Angles are held in millionths of a degree: -90 becomes 270 and 450 becomes 90, and neither
  // correction is counted.
  fig->c6[1] = -90'000'000;
  fig->c7[1] = 450'000'000;
  fig->c6[4] = 13;  // 5 slots, but the fourth is empty
  fig->c1[0] |= 0x12340000;  // a work mark
  // The sum counts cleared slots: two for the arc at 2, including the line that stands where its
  // continuation belongs, three for the short text, one stray continuation and one delimiter.
  EXPECT_EQ(xtob_gbaketu(fig.get(), 0), 2 + 3 + 1 + 1);
  EXPECT_EQ(fig->c1[0], kArc);
  EXPECT_EQ(fig->c6[1], 270'000'000);
  EXPECT_EQ(fig->c7[1], 90'000'000);
  EXPECT_EQ(fig->c1[2], 0);  // arc without its continuation slot
  EXPECT_EQ(fig->c1[3], 0);
  for (int slot : {4, 5, 6}) EXPECT_EQ(fig->c1[slot], 0);
  EXPECT_EQ(fig->c1[8], 0);  // stray continuation
  EXPECT_EQ(fig->c1[9], 0);  // delimiter
  // A second pass must find nothing, or the repair would leave a store that fails its own check.
  EXPECT_EQ(xtob_gbaketu(fig.get(), 0), 0);
}

TEST(Gbaketu, RepairsLinksAttributesAndZeroLines) {
  OpenFigure fig;
  lay_codes(fig.get(), {kLine, kLine, kText, kCont, kCont, kText, kCont, kCont, kLine, kEnd});
  set_link(fig.get(), 0, 7);
  set_link(fig.get(), 1, 7);
  set_link(fig.get(), 2, 7);
  set_link(fig.get(), 5, 9);
  fig->c6[0] = 10;
  fig->c3[8] = 20 << 8 | 0;  // colour 20, style 0
  fig->c4[8] = fig->c6[8] = 4;
  fig->c5[8] = fig->c7[8] = 4;
  // The two counted repairs are the links of slots 1 and 5: a second line on link 7, and a text
  // whose link 9 has no line. The corrected colour and style are not counted.
  EXPECT_EQ(xtob_gbaketu(fig.get(), 0), 2);
  EXPECT_EQ(link_at(fig.get(), 0), 7);
  EXPECT_EQ(link_at(fig.get(), 1), 0);
  EXPECT_EQ(link_at(fig.get(), 2), 7);
  EXPECT_EQ(link_at(fig.get(), 5), 0);
  EXPECT_EQ(fig->c3[8], 5 << 8 | 1);
  EXPECT_EQ(fig->c1[8], kLine);  // zero length kept
  fig->baketu_mode = 1;
  EXPECT_EQ(xtob_gbaketu(fig.get(), 0), 1);
  EXPECT_EQ(fig->c1[8], 0);
}

TEST(Gbaketu, SurvivesHostileSizes) {
  OpenFigure fig;
  lay_codes(fig.get(), {kText, kKindFrame << 8, kCont, kEnd});
  fig->c6[0] = INT32_MIN;
  fig->c2[2] = INT32_MAX;
  // The text's negative size clears its head uncounted; the frame's huge
  // size ends at the end marker, clearing the frame's two slots.
  EXPECT_EQ(xtob_gbaketu(fig.get(), 0), 2);
  EXPECT_EQ(fig->c1[0], 0);
}

TEST(GetAki, FindsFreeNumbers) {
  OpenFigure fig;
  lay_codes(fig.get(), {kKindLine << 8 | 1, kKindLine << 8 | 2, kEnd});
  fig->c2[1] = 2;
  set_link(fig.get(), 0, 5);
  // Names match in either case. A start number is taken itself if free, so link 4 gives 4 while
  // the used 5 gives 6; the negative starts here give the top of the range, and a link start
  // beyond 16 bits falls back to 1.
  EXPECT_EQ(xtob_get_aki(fig.get(), "LaYeR", 0), 3);
  EXPECT_EQ(xtob_get_aki(fig.get(), "layer", -2), 255);
  EXPECT_EQ(xtob_get_aki(fig.get(), "group", 0), 3);
  EXPECT_EQ(xtob_get_aki(fig.get(), "segment", -1), 32000);
  EXPECT_EQ(xtob_get_aki(fig.get(), "link", 4), 4);
  EXPECT_EQ(xtob_get_aki(fig.get(), "link", 5), 6);
  EXPECT_EQ(xtob_get_aki(fig.get(), "link", 0x10000), 1);
  EXPECT_EQ(xtob_get_aki(fig.get(), "color", 1), -1);
  EXPECT_EQ(xtob_get_aki(fig.get(), nullptr, 1), -1);
  // Every layer taken: a failure, not a valid-looking number.
  for (int l = 1; l <= 255; ++l) fig->c1[l + 1] = kKindLine << 8 | l;
  // Layers 1 to 255 fill slots 2 to 256, so the end marker has to move to 257 for the search to
  // see them all.
  fig->c1[257] = kEnd;
  EXPECT_EQ(xtob_get_aki(fig.get(), "layer", 1), -1);
}

TEST(ChangeNewLinkCode, RenumbersCopiedLinksAwayFromTheFigure) {
  OpenFigure fig;
  lay_codes(fig.get(), {kLine, kText, kCont, kCont, kLine, kText, kCont, kCont, kEnd});
  set_link(fig.get(), 0, 1);
  set_link(fig.get(), 1, 1);
  // The pair copied in at slot 4 uses the figure's link 1 too.
  set_link(fig.get(), 4, 1);
  set_link(fig.get(), 5, 1);
  // Slots from 4 on count as the copy. Both ends of its pair must move to the same new number, or
  // the copied text would lose its line.
  EXPECT_EQ(xtob_change_new_link_code(fig.get(), 4), 1);
  EXPECT_EQ(link_at(fig.get(), 0), 1);
  EXPECT_EQ(link_at(fig.get(), 1), 1);
  EXPECT_EQ(link_at(fig.get(), 4), 2);
  EXPECT_EQ(link_at(fig.get(), 5), 2);
}

TEST(MakeLayerExist, FlagsLayersOfHeads) {
  OpenFigure fig;
  lay_codes(fig.get(), {kKindLine << 8 | 9, kCont, 0x0007, kEnd, kKindLine << 8 | 12});
  // A stale flag from an earlier state: the call has to rebuild the table, not merely add to it.
  fig->layer_exist[100] = 1;
  EXPECT_EQ(xtob_make_layer_exist(fig.get(), 0), 1);
  EXPECT_EQ(fig->layer_exist[9], 1);
  EXPECT_EQ(fig->layer_exist[7], 0);  // kind 0
  EXPECT_EQ(fig->layer_exist[12], 0);  // beyond the end marker
  EXPECT_EQ(fig->layer_exist[100], 0);
}
