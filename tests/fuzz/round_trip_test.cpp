// The model round trip's own check: a second open and save that left
// anything else than the first aborts, a text of a trunk as well as a
// name; names the reader made for trunks without one do not count.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "fuzz/round_trip.h"

namespace {

// Passed to the check as the start of the names the reader makes up. A name that is this prefix
// followed by a number counts as no name; the prefix alone does not.
constexpr std::string_view kMade = "z-20260101-020304-005-";

fuzz::SavedModel Saved() {
  return {{{0, true, "a", "K:\\model.fig",
            {{"#frefer", "K:\\model.fig"},
             {"atr 0 name", "w"},
             {"atr 0 value", "\\\\srv\\share\\a.fig"},
             {"atr 0 formula", "=sum;;w"},
             {"pose 0", "open"},
             {"stage 1", "  up  "}}},
           {0, false, "b1", "K:\\model.fig", {}},
           {1, true, "z-20260101-020304-005-00", "K:\\r1.fig", {{"#frefer", "K:\\r1.fig"}}}},
          {{"model.fig", "trunk\tname=a\r\n"}, {"r1.fig", "trunk\r\n"}}};
}

TEST(RoundTripCheck, NamesTheReaderMadeCountAsNone) {
  fuzz::SavedModel second = Saved();
  second.tree[2].name = "z-20260101-020304-005-17";
  // There is nothing to assert: a difference aborts the process, so returning is the pass. The
  // suffixes 17 and 123 stand against 00, so neither the number nor its length may matter.
  fuzz::require_same_save(Saved(), second, kMade);
  second.tree[2].name = "z-20260101-020304-005-123";
  fuzz::require_same_save(Saved(), second, kMade);
}

// The expected texts are regular expressions matched against what the dying process prints. A dot
// stands in for each backslash of a path, which would otherwise need escaping. Where a text
// differs, the message shows the first save's row, so the patterns quote the values from Saved()
// and not the changed ones.
TEST(RoundTripCheckDeathTest, AbortsOnAnyOtherDifference) {
  const struct {
    const char* change;
    std::function<void(fuzz::SavedModel&)> make;
    const char* says;
  } cases[] = {
      {"a file's bytes", [](fuzz::SavedModel& s) { s.files["r1.fig"] += "box\r\n"; }, "r1.fig differs"},
      {"a file written only the second time", [](fuzz::SavedModel& s) { s.files["r2.fig"] = ""; }, "r2.fig differs"},
      {"a file no longer written", [](fuzz::SavedModel& s) { s.files.erase("r1.fig"); }, "r1.fig differs"},
      {"a trunk's name", [](fuzz::SavedModel& s) { s.tree[0].name = "A"; }, "the tree differs"},
      {"a made name against a name read", [](fuzz::SavedModel& s) { s.tree[2].name = "p"; }, "the tree differs"},
      {"a made name against its prefix alone",
       [](fuzz::SavedModel& s) { s.tree[2].name = std::string(kMade); }, "the tree differs"},
      {"an item's name", [](fuzz::SavedModel& s) { s.tree[1].name = "b2"; }, "the tree differs"},
      {"the file of a line", [](fuzz::SavedModel& s) { s.tree[1].file = "K:\\r1.fig"; }, "the tree differs"},
      {"a depth", [](fuzz::SavedModel& s) { s.tree[2].depth = 0; }, "the tree differs"},
      {"a trunk for an item", [](fuzz::SavedModel& s) { s.tree[1].trunk = true; }, "the tree differs"},
      {"a trunk more", [](fuzz::SavedModel& s) { s.tree.push_back(s.tree[0]); }, "the tree differs"},
      {"a trunk less", [](fuzz::SavedModel& s) { s.tree.pop_back(); }, "the tree differs"},
      {"a reference path", [](fuzz::SavedModel& s) { s.tree[2].texts[0].text = "K:\\r1"; }, "#frefer: K:.r1.fig"},
      {"an attribute name", [](fuzz::SavedModel& s) { s.tree[0].texts[1].text = "W"; }, "atr 0 name: w"},
      {"an attribute value", [](fuzz::SavedModel& s) { s.tree[0].texts[2].text = "\\srv\\share\\a.fig"; },
       "atr 0 value: ..srv.share.a.fig"},
      {"an attribute formula", [](fuzz::SavedModel& s) { s.tree[0].texts[3].text.clear(); }, "atr 0 formula: =sum;;w"},
      {"a pose name", [](fuzz::SavedModel& s) { s.tree[0].texts[4].text += ' '; }, "pose 0: open"},
      {"a stage name trimmed", [](fuzz::SavedModel& s) { s.tree[0].texts[5].text = "up"; }, "stage 1:   up  "},
      {"a pose row for a stage row", [](fuzz::SavedModel& s) { s.tree[0].texts[5].label = "pose 1"; }, "stage 1"},
      {"a row less", [](fuzz::SavedModel& s) { s.tree[0].texts.pop_back(); }, "stage 1:   up  .*no more texts"},
      {"a row more", [](fuzz::SavedModel& s) { s.tree[2].texts.push_back({"atr 0 name", "x"}); },
       "no more texts.*atr 0 name: x"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one change from hiding or causing the next abort.
    fuzz::SavedModel second = Saved();
    c.make(second);
    EXPECT_DEATH(fuzz::require_same_save(Saved(), second, kMade), c.says) << c.change;
  }
}

}  // namespace
