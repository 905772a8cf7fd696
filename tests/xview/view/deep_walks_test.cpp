// Every walk over a trunk's subtree on a model nested as deep as a read
// accepts: each ends without running out of the call stack, with the
// result it has on a small tree, in time linear in the depth.
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/rules/action_group.h"
#include "common/rules/condition.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/growth_time.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using namespace view_test;

// A red box of side 1000 about the origin.
constexpr const char* kRedBox = "box,-500,-500,-500,,,,,,0,,,,1000,1000,1000,,,,,,1,255,0,0,,,,,,,,,";

// The deepest chain a read takes: its trunks and the deepest one's box
// within the read's count of trunks and items.
const int kDeepest = static_cast<int>((XView::ReadSession::kDefaultBudget - 1) / 10 * 10);

// Trunks 1 to depth, each inside the last (trunk 1 under the root). Each
// carries the rows k = v and w = 1, the layer "L" and the head's pose flag
// (it takes stage rows); the deepest holds the red box, seen whole.
struct Chain {
  Chain(platform::WindowHandle owner, int depth) : view(std::make_unique<XView>(owner, nullptr)), depth(depth) {
    XView& v = *view;
    v.background_colour = kWindowsGreen;
    v.flight_time = 0;
    v.LayoutWindows(0, kSize, kSize);
    // Hung as a read hangs them, so that the set-up takes no walk up the
    // chain for each trunk.
    v.BeginRead();
    XTrunk* parent = v.root;
    for (int i = 0; i < depth; ++i) {
      XTrunk* t = v.GetTrunk(v.NewTrunk(nullptr, nullptr, nullptr, nullptr, "deep"));
      t->SetParent(parent);
      t->PutAttribute("k", "v", "", 1);
      t->PutAttribute("w", "1", "", 1);
      COBJECTA& head = t->head_record();
      head.layer = str_set(head.layer, "L");
      head.camera_flags |= 4;
      parent = t;
    }
    COBJECTA* record = v.NewObjectRecord(nullptr, parent);
    std::string line = kRedBox;
    record->ParseLine(line.data());
    v.AddLeavesFromRecord(parent->number, record, -1);
    v.DeleteObjectRecord(record);
    v.EndRead();
    v.root->UpdateWorldTransforms(1);
    v.FitViewToModel(0);
    v.Redraw(0);
    built_shadow = top()->head_record().shadow;
  }
  XTrunk* top() const { return view->GetTrunk(1); }
  XTrunk* deepest() const { return view->GetTrunk(depth); }
  int shape_state() const { return view->bridge->Modelar()->GetDrawMode(deepest()->item(1)->primitive); }

  // Undoes what any walk below leaves behind, so that each finds the chain
  // as it was built.
  void Reset() {
    view->SetMarkSuppressed(true);
    for (int i = 0; i <= depth; ++i) {
      XTrunk* t = view->GetTrunk(i);
      t->SetVisible(1, 0);
      COBJECTA& head = t->head_record();
      head.shadow = built_shadow;
      if (i > 0) head.frefer = str_set(head.frefer, nullptr);
      t->id = 0;
      t->modified = 0;
      t->pose_clock = 0;
      t->ClearPoseRows();
      t->RemoveAttribute("n");
      t->RemoveAttribute("x");
    }
    view->SetMarkSuppressed(false);
    deepest()->ApplyShadow(0, 0);
    view->actions.groups.clear();
  }

  std::unique_ptr<XView> view;
  int depth;
  int built_shadow = 0;
};

// A condition list read from a text, freed with its scope.
struct Conditions {
  explicit Conditions(const std::string& text) {
    cond_list_init(&list);
    cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), -1, -1, -1);
  }
  ~Conditions() { cond_list_free(&list); }
  Conditions(const Conditions&) = delete;
  Conditions& operator=(const Conditions&) = delete;
  CondList list;
};

// One operation: what it needs set first (not timed), the operation, and
// what it leaves.
struct Walk {
  const char* name;
  std::function<void(Chain&)> prepare;
  std::function<void(Chain&)> run;
  std::function<void(Chain&)> check;
};

void nothing(Chain&) {}

void make_a_reference(XTrunk* trunk) {
  COBJECTA& head = trunk->head_record();
  head.frefer = str_set(head.frefer, "K:\\part.fig");
  trunk->expanded = 1;
}

void store_stage_rows(Chain& c) { c.view->root->StorePoseRowByName("p", 1, 0, 1, 1, kStageKind); }

std::string test_name(const char* text) {
  std::string name;
  bool word_start = true;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != ' ') name += word_start ? static_cast<char>(std::toupper(*p)) : *p;
    word_start = *p == ' ';
  }
  return name;
}

// Walks that delete the chain: each takes a chain of its own.
const std::vector<Walk>& deletes() {
  static const std::vector<Walk> all = {
      {"subtree delete of the tree window", nothing, [](Chain& c) { c.view->DeleteTrunkTreeByIndex(1); },
       [](Chain& c) {
         EXPECT_EQ(c.view->trunk_count, 1);
         EXPECT_EQ(c.view->root->child_count(), 0);
       }},
      {"fold of a reference", [](Chain& c) { make_a_reference(c.top()); },
       [](Chain& c) { c.view->FoldReferAndNotify(c.view->root); },
       [](Chain& c) {
         EXPECT_EQ(c.view->trunk_count, 2);
         EXPECT_EQ(c.top()->child_count(), 0);
         EXPECT_EQ(c.top()->expanded, 0);
       }},
      {"delete of trunks marked by a spreadsheet", [](Chain& c) { c.top()->remote_mark = 1; },
       [](Chain& c) { EXPECT_EQ(c.view->DeleteMarkedTrunks(), 1); },
       [](Chain& c) { EXPECT_EQ(c.view->trunk_count, 1); }},
  };
  return all;
}

// Walks that leave the chain whole: they share one chain of each depth.
const std::vector<Walk>& visits() {
  static const std::vector<Walk> all = {
      {"fold of the references to a file", [](Chain& c) { make_a_reference(c.deepest()); },
       [](Chain& c) { c.view->FoldRefersOfFile(c.view->root, "part"); },
       [](Chain& c) { EXPECT_EQ(c.deepest()->expanded, 0); }},
      {"fold of the references below a trunk", [](Chain& c) { make_a_reference(c.deepest()); },
       [](Chain& c) { c.view->FoldRefersBelow(c.view->root); },
       [](Chain& c) { EXPECT_EQ(c.deepest()->expanded, 0); }},
      {"shadow switch of a subtree", nothing, [](Chain& c) { c.view->SetShadowOfTrunkTree(1, 1); },
       [](Chain& c) {
         EXPECT_EQ(c.top()->head_record().shadow, 1);
         EXPECT_EQ(c.deepest()->head_record().shadow, 1);
         EXPECT_NE(c.shape_state() & O3DU_DRAW_NO_SHADOW, 0);
       }},
      {"shadow pushed to the shapes", [](Chain& c) { c.deepest()->head_record().shadow = 1; },
       [](Chain& c) { c.view->root->ApplyShadow(1, 0); },
       [](Chain& c) { EXPECT_NE(c.shape_state() & O3DU_DRAW_NO_SHADOW, 0); }},
      {"ids given in order", nothing,
       [](Chain& c) {
         int next = 1;
         c.view->AssignTrunkIds(c.top(), &next, 1);
         EXPECT_EQ(next, c.depth + 1);
       },
       [](Chain& c) {
         EXPECT_EQ(c.top()->id, 1);
         EXPECT_EQ(c.deepest()->id, c.depth);
       }},
      {"attributes a reference hands down",
       [](Chain& c) {
         make_a_reference(c.top());
         c.top()->PutAttribute("n", "red", "", 1);
       },
       [](Chain& c) { EXPECT_EQ(c.view->ApplyReferAttributes(c.top(), nullptr, 1), 3 * (c.depth - 1)); },
       [](Chain& c) {
         EXPECT_STREQ(c.deepest()->GetAttributeText("n"), "red");
         EXPECT_EQ(c.deepest()->modified, 1);
       }},
      {"layer hidden", nothing, [](Chain& c) { c.view->HideLayer(c.view->root, "L"); },
       [](Chain& c) {
         EXPECT_EQ(c.deepest()->display, 0);
         EXPECT_NE(c.shape_state() & O3DU_DRAW_HIDDEN, 0);
       }},
      {"attribute value hidden", nothing, [](Chain& c) { c.view->HideByAttributeValue(c.view->root, "k", "v"); },
       [](Chain& c) { EXPECT_EQ(c.deepest()->display, 0); }},
      {"pick leaving a subtree out", nothing,
       [](Chain& c) {
         int trunk = -9, item = -9, face = -9;
         ScenePoint hit{};
         c.view->PickExcluding(pack_window_point(kSize / 2, kSize / 2), &trunk, &item, &face, 1, 0, &hit, 1);
         EXPECT_NE(trunk, c.depth) << "the box below the trunk left out is not hit";
       },
       [](Chain& c) { EXPECT_EQ(c.shape_state() & O3DU_DRAW_HIDDEN, 0) << "and shown again"; }},
      {"attribute set over a subtree", nothing,
       [](Chain& c) {
         const Conditions all("k.eq.v");
         c.view->ApplyAttributeTree(c.view->root, &all.list, "n", "9", "", 0);
       },
       [](Chain& c) { EXPECT_STREQ(c.deepest()->GetAttributeText("n"), "9"); }},
      {"trunks collected by attribute", nothing,
       [](Chain& c) {
         std::vector<XTrunk*> found(static_cast<std::size_t>(c.view->trunk_count));
         int count = 0;
         const char* names[] = {"k"};
         c.view->CollectTrunksByAttributes(c.view->root, &count, names, 1, found.data());
         EXPECT_EQ(count, c.depth);
         EXPECT_EQ(found[static_cast<std::size_t>(c.depth - 1)], c.deepest());
       },
       nothing},
      {"attribute table row pasted by key", nothing,
       [](Chain& c) { c.view->ApplyAttributeRowByKey(c.view->root, {"k", "x"}, {"v", "1"}, 2); },
       [](Chain& c) { EXPECT_STREQ(c.deepest()->GetAttributeText("x"), "1"); }},
      {"sum over a subtree", nothing,
       [](Chain& c) { EXPECT_EQ(c.view->SumFormulaBelow(c.view->root, "=sum;;w"), c.depth); }, nothing},
      {"CAD text of a subtree", nothing,
       [](Chain& c) {
         std::string text;
         c.view->WriteTrunkCadText(c.view->root, &text, 1);
         // The root's own small box first, the deepest box last.
         const std::size_t deepest = text.find("!trunk", text.find("!trunk") + 1);
         ASSERT_NE(deepest, std::string::npos);
         EXPECT_EQ(text.find("!trunk", deepest + 1), std::string::npos);
         const std::string red = "!trunk\r\n!color,255,0,0";
         EXPECT_EQ(text.compare(deepest, red.size(), red), 0);
       },
       nothing},
      {"action targets of a subtree", nothing,
       [](Chain& c) {
         const Conditions boxes("k.eq.v(*)");
         ActionGroup group{};
         action_group_init(&group, 10);
         c.view->CollectActionTargets(&boxes.list, 0, &group);
         EXPECT_EQ(group.count, 1);
         EXPECT_EQ(group.count > 0 ? group.items[0] : nullptr, c.deepest()->item(1));
         action_group_free(&group);
       },
       nothing},
      {"stage rows stored over a subtree", nothing, store_stage_rows,
       [](Chain& c) { EXPECT_EQ(c.deepest()->pose_rows.count(), 1); }},
      {"stage rows renamed over a subtree", store_stage_rows,
       [](Chain& c) { c.view->root->RenamePoseRow("p", "q", 1); },
       [](Chain& c) { EXPECT_EQ(c.deepest()->pose_rows.at(0).name, "q"); }},
      // Only the deepest trunk plays: each row played looks for its
      // targets through the whole model.
      {"stage rows played over a subtree",
       [](Chain& c) { c.deepest()->StorePoseRowByName("p", 1, 0, 0, 1, kStageKind); },
       [](Chain& c) { c.view->root->PlayPoseRowByNameTree("p", 0, 1, kStageKind); },
       [](Chain& c) { EXPECT_GT(c.deepest()->pose_clock, 0); }},
      {"stage rows deleted over a subtree", store_stage_rows,
       [](Chain& c) { c.view->DeletePoseRows(c.view->root, "p", kStageKind); },
       [](Chain& c) { EXPECT_EQ(c.deepest()->pose_rows.count(), 0); }},
  };
  return all;
}

double timed(const Walk& walk, Chain& chain) {
  walk.prepare(chain);
  const auto start = std::chrono::steady_clock::now();
  walk.run(chain);
  const double seconds = test_support::seconds_since(start);
  walk.check(chain);
  return seconds;
}

class DeepDeletes : public ::testing::TestWithParam<std::size_t> {
 protected:
  xview_test::OwnerWindow owner{kSize, kSize};
};

TEST_P(DeepDeletes, EndAtTheDeepestAReadTakesInTimeLinearInTheDepth) {
  const Walk& walk = deletes()[GetParam()];
  SCOPED_TRACE(walk.name);
  const auto measure = [&](int depth) {
    Chain chain(owner.handle(), depth);
    return timed(walk, chain);
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, kDeepest / 10);
  EXPECT_TRUE(times.Linear()) << times;
}

INSTANTIATE_TEST_SUITE_P(EveryDelete, DeepDeletes, ::testing::Range<std::size_t>(0, deletes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return test_name(deletes()[info.param].name);
                         });

// The chains of both depths are built once for all these walks: building
// one takes longer than any walk on it.
class DeepVisits : public ::testing::TestWithParam<std::size_t> {
 protected:
  static void SetUpTestSuite() {
    owner = new xview_test::OwnerWindow(kSize, kSize);
    for (int depth : {kDeepest / 10, kDeepest}) chains.push_back(new Chain(owner->handle(), depth));
  }
  static void TearDownTestSuite() {
    for (Chain* chain : chains) delete chain;
    chains.clear();
    delete owner;
    owner = nullptr;
  }
  static Chain& chain(int depth) { return *(depth == kDeepest ? chains.back() : chains.front()); }

  static xview_test::OwnerWindow* owner;
  static std::vector<Chain*> chains;
};

xview_test::OwnerWindow* DeepVisits::owner = nullptr;
std::vector<Chain*> DeepVisits::chains;

TEST_P(DeepVisits, EndAtTheDeepestAReadTakesInTimeLinearInTheDepth) {
  const Walk& walk = visits()[GetParam()];
  SCOPED_TRACE(walk.name);
  const auto measure = [&](int depth) {
    Chain& c = chain(depth);
    c.Reset();
    return timed(walk, c);
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, kDeepest / 10);
  EXPECT_TRUE(times.Linear()) << times;
}

INSTANTIATE_TEST_SUITE_P(EveryVisit, DeepVisits, ::testing::Range<std::size_t>(0, visits().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return test_name(visits()[info.param].name);
                         });

}  // namespace
