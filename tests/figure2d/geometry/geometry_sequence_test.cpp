/*
 * Runs 400 randomly chosen geometry operations on one figure and checks the store after each of
 * them. Every step draws four coordinates, picks an operation and notes how many runs it leaves to
 * be checked. The check walks those runs from slot 0 by their end markers. Every 25th step joins
 * the following run to the first and refills it when it has become short, so later operations
 * still find elements.
 */
#include <gtest/gtest.h>

#include <random>

#include "figure2d/core/store_maintenance.h"
#include "figure2d/geometry/deformation.h"
#include "figure2d/geometry/element_transfer.h"
#include "figure2d/geometry/element_transforms.h"
#include "figure2d/geometry/figure_cutting.h"
#include "figure2d/geometry/figure_search.h"
#include "figure2d/geometry/polyline_chains.h"
#include "geometry_fixture.h"

namespace {
// Start slot of the run after the one starting at slot.
int next_run(FigureContext* ctx, int slot) { return find_end(ctx, slot) + 1; }

// The integrity check repairs nothing in the first `runs` runs, and each
// run's end lies in the main area.
void expect_intact(FigureContext* ctx, int runs, int step) {
  int slot = 0;
  for (int k = 0; k < runs; ++k) {
    // Must come before the integrity check: without an end below max, the next start slot would be
    // meaningless. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_LT(find_end(ctx, slot), ctx->max) << "step " << step;
    EXPECT_EQ(xtob_gbaketu(ctx, slot), 0) << "step " << step << " run " << k;
    slot = next_run(ctx, slot);
  }
}
}  // namespace

TEST(GeometrySequence, EveryOperationKeepsTheStoreIntact) {
  OpenFigure fig;
  // The fixed seed makes a failing step repeatable with the same build. The order in which the
  // coord(rng) arguments of one call are evaluated is up to the compiler, so another one may see
  // other figures.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> coord(-2000, 2000);
  std::uniform_int_distribution<int> pick(0, 99);
  const auto refill = [&] {
    // 1 + k % 3 spreads the lines over groups 1 to 3, the same range that cases 5 and 11 draw
    // from.
    for (int k = 0; k < 12; ++k) add_line(fig.get(), coord(rng), coord(rng), coord(rng), coord(rng), 1 + k % 3);
    for (int k = 0; k < 4; ++k) add_arc(fig.get(), coord(rng), coord(rng), 50 + pick(rng), pick(rng) * 3.6, pick(rng) * 3.6);
    add_text(fig.get(), coord(rng), coord(rng));
    add_frame(fig.get(), static_cast<int>(coord(rng)), static_cast<int>(coord(rng)), 0, 0, 30, 20, pick(rng));
  };
  refill();
  int kinds[16], slots[16];
  double dist[16], xs[16], ys[16];
  for (int step = 0; step < 400; ++step) {
    const double a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
    // Operations that work in place leave one run to check; transfers set 2 and cuts set 4, the
    // source and three results.
    int runs = 1;
    // Remainders run from 0 to 13, so default stands for 13 alone.
    switch (pick(rng) % 14) {
      case 0: xtob_gdxdy(fig.get(), 0, a / 10, b / 10); break;
      case 1: xtob_grota(fig.get(), 0, a, b, c); break;
      case 2: xtob_gbig(fig.get(), 0, a, b, pick(rng) < 50 ? -1.0 : 0.9, pick(rng) < 50 ? -1.1 : 1.0); break;
      case 3: xtob_gpint(fig.get(), 0, a / 10, b / 10, a, b, c, d); break;
      case 4: xtob_henkei(fig.get(), 0, a, b, pick(rng) < 50 ? -1.0 : 1.0, 1.0, c, 5, -5, 1); break;
      case 5: {
        int first = 0, next = 0;
        xtob_sort_polyline(fig.get(), 0, -1, 0x8000, &first, &next);
        xtob_inside_group(fig.get(), a, b, 1 + pick(rng) % 3, 0);
        break;
      }
      case 6:
        // The mode runs from 0 to 995 with a units digit of 0 to 5. min and max put the corners in
        // order, as a, b, c and d are drawn independently.
        xtob_kiritori_by_rect(fig.get(), 0, pick(rng) * 10 + pick(rng) % 6, std::min(a, c), std::min(b, d),
                              std::max(a, c), std::max(b, d), pick(rng) % 40);
        runs = 4;
        break;
      case 7:
        // fabs keeps the radius from being negative; only the hundreds digit of the mode varies,
        // from 23 to 523.
        xtob_kiritori_by_circle(fig.get(), 0, 100 * (pick(rng) % 6) + 23, a, b, std::fabs(c), pick(rng) % 40);
        runs = 4;
        break;
      case 8: xtob_gatrn(fig.get(), 0, a, b, c, d); runs = 2; break;
      case 9: xtob_gptrn(fig.get(), 0, a, b, c, d); runs = 2; break;
      case 10: xtob_gcltrn(fig.get(), 0, a, b, c, d, 1, 1); runs = 2; break;
      case 11: xtob_gsegm(fig.get(), 0, 1 + pick(rng) % 3); runs = 2; break;
      case 12:
        xtob_gsearch(fig.get(), 0, a, b, 100, 16, kinds, slots, dist);
        xtob_search_point(fig.get(), 0, a, b, 100, 16, kinds, slots, dist, xs, ys);
        break;
      default: {
        double x = 0, y = 0, dd = 0;
        int f = 0, s = 0;
        xtob_search_cross(fig.get(), 0, a, b, 200, &x, &y, &dd, &f, &s);
        break;
      }
    }
    expect_intact(fig.get(), runs, step);
    // Needed because the ASSERT in expect_intact does not end this test; going on would run
    // operations on a damaged store.
    if (HasFailure()) return;
    // Keep the first run populated: pull the other runs back into it.
    if (step % 25 == 0) {
      const int end = find_end(fig.get(), 0);
      // Without its end marker the first run reaches on to the next one, taking in the run behind
      // it.
      fig->c1[end] = 0;
      xtob_gpack(fig.get(), 0, -1, -1);
      // find_end from slot 0 equals the number of slots in use before the end, so this refills
      // below 40 slots.
      if (find_end(fig.get(), 0) < 40) refill();
    }
  }
}
