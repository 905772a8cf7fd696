/*
 * Checks the slot store beneath a figure: finding its end, growing and shrinking it, measuring
 * elements, and inserting, deleting, moving and copying them. A slot is one row across the
 * columns, and its c1 says whether it is empty, starts an element, continues one, delimits or ends
 * the data. lay_codes sets up c1 and leaves each slot's own number in c4, so a check on c4 shows
 * which row ended up where. The last test covers the filter that decides whether an element is
 * selected.
 */
#include <gtest/gtest.h>

#include "figure2d/core/figure_store.h"
#include "open_figure.h"

TEST(FigureStore, GuardsAndEndMarker) {
  OpenFigure fig;
  EXPECT_EQ(find_end(fig.get(), 0), 0);
  EXPECT_EQ(fig->c1[3000], kEndMarker);
  EXPECT_EQ(fig->c1[4500], kEndMarker);
  EXPECT_EQ(slot_state(fig.get(), 0), -1);
  // With the end code and the guard both wiped, the search has nothing to stop it but the
  // capacity, so it ends at 3000 and puts the guard back.
  fig->c1[0] = 0;
  fig->c1[3000] = 0;
  EXPECT_EQ(find_end(fig.get(), 0), 3000);  // the guard is written again
}

TEST(FigureStore, ExtendMaxGrowsOnlyNearTheCapacity) {
  OpenFigure fig;
  // Growth starts 500 slots before the capacity: 2499 leaves 3000 as it is, while 2500 adds 5000.
  EXPECT_EQ(extend_max(fig.get(), 2499), 1);
  EXPECT_EQ(fig->max, 3000);
  EXPECT_EQ(extend_max(fig.get(), 2500), 1);
  EXPECT_EQ(fig->max, 8000);
  EXPECT_EQ(fig->mat, 9500);
  // In the reserve area nothing grows.
  EXPECT_EQ(extend_max(fig.get(), fig->mat - 501), 1);
  EXPECT_EQ(extend_max(fig.get(), fig->mat - 500), 0);
  EXPECT_EQ(fig->max, 8000);
}

TEST(FigureStore, ResizeMovesTheReserveAreaBothWays) {
  OpenFigure fig;
  // The first and the last slot of the reserve area are marked, so a move that drops either edge
  // is noticed.
  fig->c4[3500] = 11;
  fig->c7[4499] = 22;
  ASSERT_EQ(resize_store(fig.get(), 8000), 1);
  EXPECT_EQ(fig->c4[8500], 11);
  EXPECT_EQ(fig->c7[9499], 22);
  EXPECT_EQ(fig->c4[3500], 0);  // its old place is cleared
  EXPECT_EQ(fig->c1[8000], kEndMarker);
  // Shrinking from 8000 to 2000 shifts the reserve area down by 6000, from 8500 to 2500.
  ASSERT_EQ(resize_store(fig.get(), 2000), 1);
  EXPECT_EQ(fig->c4[2500], 11);
  EXPECT_EQ(fig->c7[3499], 22);
  EXPECT_EQ(fig->mat, 3500);
  EXPECT_EQ(resize_store(fig.get(), 0), 0);
  EXPECT_EQ(resize_store(fig.get(), -5), 0);
  EXPECT_EQ(resize_store(nullptr, 10), 0);
}

TEST(FigureStore, MemoryKakuhoReportsRoomOrGrows) {
  OpenFigure fig;
  // The answer is 600, the 100 asked for plus the margin of 500. Past the capacity the answer is
  // the capacity, and 2600 lies inside the margin, so the store grows and the answer is 1.
  EXPECT_EQ(xtob_memory_kakuho(fig.get(), 100), 600);
  EXPECT_EQ(xtob_memory_kakuho(fig.get(), 3001), 3000);
  EXPECT_EQ(xtob_memory_kakuho(fig.get(), 2600), 1);
  EXPECT_EQ(fig->max, 8000);
}

TEST(FigureStore, ElementSizesAndSlotStates) {
  OpenFigure fig;
  struct Case {
    int code;
    int c6;
    int slots;
  } cases[] = {{kKindAnk << 8, 6, 3},  {kKindAnk << 8, 7, 4},   {kKindKanji << 8, 12, 4},
               {kKindAnk << 8, 13, 5}, {kKindLine << 8 | 3, 0, 1}, {kKindArc << 8, 0, 2},
               {0, 0, 0},              {kCont, 0, 0},            {kKindText7 << 8, 9, 0},
               {kKindAnk << 8, 0x10007, 4}};
  // A text takes two slots and one more for every six units of c6 begun: 6 gives 3, 7 gives 4 and
  // 13 gives 5. Just the low 16 bits of c6 count, so 0x10007 is measured as 7.
  for (const Case& c : cases) {
    fig->c1[10] = c.code;
    fig->c6[10] = c.c6;
    EXPECT_EQ(element_slots(fig.get(), 10), c.slots) << std::hex << c.code << " " << c.c6;
  }
  // A frame's length is read from c2 of its second slot, not from c6.
  fig->c1[10] = kKindFrame << 8;
  fig->c2[11] = 4;
  EXPECT_EQ(element_slots(fig.get(), 10), 4);
  // A size read from the figure never reaches past the top guard.
  fig->c1[4490] = kKindAnk << 8;
  fig->c6[4490] = 65535;
  // The 11 covers slots 4490 to 4500, the guard included, instead of the thousands that 65535
  // would ask for.
  EXPECT_EQ(element_slots(fig.get(), 4490), 11);
  EXPECT_EQ(element_slots(fig.get(), -1), 0);
  EXPECT_EQ(element_slots(fig.get(), 99999), 0);
  lay_codes(fig.get(), {kLine, 0, kCont, -7, kEnd});
  // 0 marks the start of an element and -1 the end; empty, continuation and delimiter slots share
  // the 1.
  EXPECT_EQ(slot_state(fig.get(), 0), 0);
  EXPECT_EQ(slot_state(fig.get(), 1), 1);
  EXPECT_EQ(slot_state(fig.get(), 2), 1);
  EXPECT_EQ(slot_state(fig.get(), 3), 1);
  EXPECT_EQ(slot_state(fig.get(), 4), -1);
}

TEST(FigureStore, FindsCodesAndDelimiters) {
  OpenFigure fig;
  lay_codes(fig.get(), {kLine, 0xFFF9 /* -7 */, 0xFFFE /* -2 */, kLine, kEnd, 0xFFFE});
  EXPECT_EQ(find_code(fig.get(), 0, -1), 4);
  EXPECT_EQ(find_code(fig.get(), 0, -2), 2);
  EXPECT_EQ(find_code(fig.get(), 3, -2), -1);  // stops at the end marker
  // The third argument is the lowest code accepted: with -3 the search passes over -7 and takes
  // -2, while with -8 it already takes -7.
  EXPECT_EQ(find_delimiter(fig.get(), 0, -3), 2);
  EXPECT_EQ(find_delimiter(fig.get(), 0, -8), 1);
  EXPECT_EQ(find_delimiter(fig.get(), 3, -3), 4);
}

TEST(FigureStore, InsertSpaceOpensEmptySlots) {
  OpenFigure fig;
  lay_codes(fig.get(), {kLine, kLine, kLine, kEnd});
  // Two slots open at 1, so the rows from 1 on move up by two and the end code goes from 3 to 5.
  ASSERT_EQ(xtob_insert_space(fig.get(), 1, 0, 2), 1);
  EXPECT_EQ(fig->c1[0], kLine);
  EXPECT_EQ(fig->c1[1], 0);
  EXPECT_EQ(fig->c1[2], 0);
  EXPECT_EQ(fig->c4[3], 1);
  EXPECT_EQ(fig->c4[4], 2);
  EXPECT_EQ(fig->c1[5], kEnd);
  ASSERT_EQ(insert_space_to_end(fig.get(), 0, 1), 1);
  EXPECT_EQ(fig->c1[6], kEnd);
  // A negative last slot names the end marker found from 1 - last.
  ASSERT_EQ(insert_space_at(fig.get(), 6, -2, 1), 1);
  EXPECT_EQ(fig->c1[6], 0);
  EXPECT_EQ(fig->c1[7], kEnd);
  // Adding this count to a slot number would overflow, so it has to be refused before the sum is
  // used.
  EXPECT_EQ(xtob_insert_space(fig.get(), 0, 2, INT32_MAX), 0);
  EXPECT_EQ(extend_max(fig.get(), INT32_MIN), 1);
  EXPECT_EQ(fig->max, 3000);
  // The reserve area refuses what would run into its top guard.
  EXPECT_EQ(xtob_insert_space(fig.get(), fig->mau, fig->mat - 5, 10), 0);
  EXPECT_EQ(xtob_insert_space(fig.get(), 0, 2, -1), 0);
}

TEST(FigureStore, DeleteClearsOnlyCodesUpToADamagedSlot) {
  OpenFigure fig;
  lay_codes(fig.get(), {kKindAnk << 8 | 1, kCont, 0, kCont, kEnd});
  fig->c6[0] = 7;
  // Seven units call for four slots, but slot 2 is empty, so the deletion stops after two and the
  // continuation in slot 3 stays.
  EXPECT_EQ(xtob_delete_primitive(fig.get(), 0), 2);
  EXPECT_EQ(fig->c1[0], 0);
  EXPECT_EQ(fig->c1[1], 0);
  EXPECT_EQ(fig->c1[3], kCont);
  EXPECT_EQ(fig->c4[1], 1);  // other columns stay until reused or packed
  EXPECT_EQ(xtob_delete_primitive(fig.get(), 3), 0);
}

TEST(FigureStore, MoveElementInFrontOfTarget) {
  OpenFigure fig;
  const int arc = kKindArc << 8 | 1;
  lay_codes(fig.get(), {kLine, arc, kCont, kLine, kEnd});
  // The arc to the end.
  EXPECT_EQ(xtob_move_primitive(fig.get(), 1, -1), 4);
  EXPECT_EQ(fig->c1[4], arc);
  EXPECT_EQ(fig->c1[5], kCont);
  EXPECT_EQ(fig->c4[4], 1);
  EXPECT_EQ(fig->c1[6], kEnd);
  EXPECT_EQ(fig->c1[1], 0);
  EXPECT_EQ(fig->c1[2], 0);
  // A target inside the arc becomes the arc's head, so the arc stays whole.
  EXPECT_EQ(xtob_move_primitive(fig.get(), 3, 5), 4);
  EXPECT_EQ(fig->c4[4], 3);
  EXPECT_EQ(fig->c1[5], arc);
  EXPECT_EQ(fig->c1[3], 0);
  // Slot 6 is the arc's second half, so the line goes in front of its head at 5 and the arc shifts
  // to 6 and 7.
  EXPECT_EQ(xtob_move_primitive(fig.get(), 0, 6), 5);
  EXPECT_EQ(fig->c1[5], kLine);
  EXPECT_EQ(fig->c4[5], 0);
  EXPECT_EQ(fig->c1[6], arc);
  EXPECT_EQ(fig->c1[7], kCont);
  EXPECT_EQ(fig->c1[8], kEnd);
  EXPECT_EQ(xtob_move_primitive(fig.get(), 1, 0), 1);  // not an element
}

TEST(FigureStore, BridgeAppendsAFigureToAnother) {
  OpenFigure source;
  OpenFigure target;
  lay_codes(source.get(), {kLine, kLine, kEnd});
  lay_codes(target.get(), {kLine, kEnd});
  // The -1 as last slot copies up to the source's end, and the -1 as target appends. The result 1
  // is the target's old end slot, which is left empty; the copied lines start at 2.
  EXPECT_EQ(xtob_bridge(source.get(), 0, -1, target.get(), -1), 1);
  EXPECT_EQ(target->c1[1], 0);
  EXPECT_EQ(target->c1[2], kLine);
  EXPECT_EQ(target->c4[3], 1);
  EXPECT_EQ(target->c1[4], kEnd);
  EXPECT_EQ(xtob_bridge(source.get(), 2, 1, target.get(), 0), -1);
  EXPECT_EQ(xtob_bridge(source.get(), 0, 1, target.get(), target->mat - 1), -1);
  EXPECT_EQ(xtob_bridge(source.get(), -3, 1, target.get(), 0), -1);
}

TEST(FigureStore, DeleteDelimitCodesKeepsContinuationsAndEnd) {
  OpenFigure fig;
  lay_codes(fig.get(), {0xFFFE, kLine, kKindArc << 8, kCont, 0x8001, kEnd, 0xFFFE});
  // The two delimiters 0xFFFE and 0x8001 are cleared and counted, and the -1 stops the pass at the
  // end code. With an explicit last slot, as in the final check, the pass goes beyond it.
  EXPECT_EQ(xtob_delete_delimit_code(fig.get(), 0, -1), 2);
  EXPECT_EQ(fig->c1[0], 0);
  EXPECT_EQ(fig->c1[3], kCont);
  EXPECT_EQ(fig->c1[5], kEnd);
  EXPECT_EQ(fig->c1[6], 0xFFFE);  // beyond the end marker
  EXPECT_EQ(xtob_delete_delimit_code(fig.get(), 5, 6), 1);
}

TEST(FigureStore, SelectionFilter) {
  OpenFigure fig;
  fig->c1[0] = kKindLine << 8 | 3;
  fig->c2[0] = 9;
  fig->c3[0] = 4 << 8 | 2;
  fig->disp_layer[3] = 0;
  EXPECT_EQ(passes_filter(fig.get(), 0), 0);
  // An element on a hidden layer is normally refused; this switch lets it through.
  fig->by_ura_layer = 1;
  EXPECT_EQ(passes_filter(fig.get(), 0), 1);
  fig->by_command = 1 << 2;  // kind 3 only
  EXPECT_EQ(passes_filter(fig.get(), 0), 0);
  // Bit kind - 1 admits a kind, so bit 1 stands for lines, kind 2. The criteria that follow must
  // match together, and one wrong style is enough to refuse.
  fig->by_command = 1 << 1;
  fig->by_group = 9;
  fig->by_color = 4;
  fig->by_style = 2;
  fig->by_layer = 3;
  EXPECT_EQ(passes_filter(fig.get(), 0), 1);
  fig->by_style = 1;
  EXPECT_EQ(passes_filter(fig.get(), 0), 0);
  fig->select_all = 1;
  EXPECT_EQ(passes_filter(fig.get(), 0), 1);
  // select_all overrides the other criteria, so it has to be cleared before the lock can be
  // tested. The layer is displayed again below, which leaves the lock as the reason for the
  // refusal.
  reset_filter(fig.get());
  fig->lock_layer[3] = 1;
  fig->by_lock_layer = 1;
  fig->disp_layer[3] = 1;
  EXPECT_EQ(passes_filter(fig.get(), 0), 0);
}
