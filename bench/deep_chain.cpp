/*
 * Builds a chain of trunks with a box in the deepest one and lists operations over it, each as a
 * prepare, a run and a check. The constructor hangs the trunks under the root between BeginRead
 * and EndRead, then updates the transforms, fits the view and draws. A caller runs prepare, run
 * and check in that order on the same Chain, whose view holds the state they share. The deletes
 * use the chain up, while the visits can share one if Reset comes before each. Many checks look at
 * the deepest trunk or its shape, so that a walk that stops halfway down is caught.
 */
#include "bench/deep_chain.h"

#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "common/rules/action_group.h"
#include "common/rules/condition.h"
#include "common/text/heap_string.h"
#include "lib3d/model/o3du_modelar.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"

namespace deep_chain {
namespace {

// A red box of side 1000 about the origin.
constexpr const char* kRedBox = "box,-500,-500,-500,,,,,,0,,,,1000,1000,1000,,,,,,1,255,0,0,,,,,,,,,";
// Pure green, so the background shares no channel with the red of the box.
constexpr int kGreen = 0x00FF00;

// A condition list read from a text, freed with its scope.
struct Conditions {
  explicit Conditions(const std::string& text) {
    cond_list_init(&list);
    cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), -1, -1, -1);
  }
  ~Conditions() { cond_list_free(&list); }
  // A copy would hold the same list contents, and both destructors would then free them.
  Conditions(const Conditions&) = delete;
  Conditions& operator=(const Conditions&) = delete;
  CondList list;
};

// The fault named unless the condition holds.
std::string unless(bool holds, const char* fault) { return holds ? std::string() : fault; }

// The prepare step of a walk that needs nothing set first.
void nothing(Chain&) {}
// The check of a walk whose run step has already judged the result; the empty string means no
// fault.
std::string fine(Chain&) { return {}; }

// Turns a trunk into an expanded reference by setting the two fields alone; no file is opened
// here. The fold by file name looks for the "part" of this path.
void make_a_reference(XTrunk* trunk) {
  COBJECTA& head = trunk->head_record();
  head.frefer = str_set(head.frefer, "K:\\part.fig");
  trunk->expanded = 1;
}

// The file a visit saves the chain's model to, one for each depth, in a
// folder of the run's own.
std::filesystem::path saved_model(const Chain& c) {
  // Static, so the random number is drawn once and later calls in the same run find the same
  // folder. A save and its check therefore agree on the path, which for depth 50 ends in
  // model-50.fig.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kobu-deep-chain-" + std::to_string(std::random_device()()));
  // Made again after a check removed it.
  std::filesystem::create_directories(folder);
  return folder / ("model-" + std::to_string(c.depth) + ".fig");
}

void store_stage_rows(Chain& c) { c.view->root->StorePoseRowByName("p", 1, 0, 1, 1, kStageKind); }

// Gives store_stage_rows the string result that a run step must have. It reports no fault itself;
// the walk's check looks for the row.
std::string stored_stage_rows(Chain& c) {
  store_stage_rows(c);
  return {};
}

}  // namespace

// The depth must be at least 1, since the last line reads trunk 1. The accessors also count on new
// trunks being numbered in order below the root, which is 0: with depth 3 the chain is 0, 1, 2, 3
// and deepest() is trunk 3.
Chain::Chain(platform::WindowHandle owner, int depth) : view(std::make_unique<XView>(owner, nullptr)), depth(depth) {
  XView& v = *view;
  v.background_colour = kGreen;
  v.flight_time = 0;
  v.LayoutWindows(0, kSize, kSize);
  // Hung as a read hangs them, so that the set-up takes no walk up the
  // chain for each trunk.
  v.BeginRead();
  // Moves one trunk down on each pass, so that after the loop it is the deepest trunk, the one
  // that gets the box.
  XTrunk* parent = v.root;
  for (int i = 0; i < depth; ++i) {
    XTrunk* t = v.GetTrunk(v.NewTrunk(nullptr, nullptr, nullptr, nullptr, "deep"));
    t->SetParent(parent);
    t->PutAttribute("k", "v", "", 1);
    t->PutAttribute("w", "1", "", 1);
    COBJECTA& head = t->head_record();
    head.layer = str_set(head.layer, "L");
    // Or-ed in, so the other flags of the head record stay as they were.
    head.camera_flags |= 4;
    parent = t;
  }
  // This record only carries the parsed box to the trunk and is deleted once the leaves are made
  // from it. The box ends up as item 1 of the deepest trunk, where shape_state and the action
  // target walk look for it.
  COBJECTA* record = v.NewObjectRecord(nullptr, parent);
  // A copy, because ParseLine is handed a writable buffer and the literal behind kRedBox must not
  // be changed.
  std::string line = kRedBox;
  record->ParseLine(line.data());
  v.AddLeavesFromRecord(parent->number, record, -1);
  v.DeleteObjectRecord(record);
  v.EndRead();
  v.root->UpdateWorldTransforms(1);
  v.FitViewToModel(0);
  v.Redraw(0);
  // One value serves for the whole chain, as the loop sets its trunks up alike; Reset writes it
  // back to each head record.
  built_shadow = top()->head_record().shadow;
}

int Chain::shape_state() const { return view->bridge->Modelar()->GetDrawMode(deepest()->item(1)->primitive); }

// Goes through the trunks by number rather than down the tree, so it does not lean on the subtree
// walks being measured. A visit that changes a further field needs that field put back here too,
// or the next visit on the shared chain starts from a different state.
void Chain::Reset() {
  view->SetMarkSuppressed(true);
  for (int i = 0; i <= depth; ++i) {
    XTrunk* t = view->GetTrunk(i);
    t->SetVisible(1, 0);
    COBJECTA& head = t->head_record();
    head.shadow = built_shadow;
    // The root is passed over: the visits make references of trunk 1 and the deepest trunk only.
    if (i > 0) head.frefer = str_set(head.frefer, nullptr);
    t->id = 0;
    t->modified = 0;
    t->pose_clock = 0;
    t->ClearPoseRows();
    // "n" and "x" are the rows that visits add. The rows "k" and "w" must stay, since later visits
    // select by the first and sum the second.
    t->RemoveAttribute("n");
    t->RemoveAttribute("x");
  }
  view->SetMarkSuppressed(false);
  // Writing the shadow field above changes the record but not the shape, so it is pushed to the
  // shape here. Only the deepest trunk was given a box.
  deepest()->ApplyShadow(0, 0);
  view->actions.groups.clear();
}

// Built once and not changed afterwards; the benchmark registers pointers to the elements, which
// must stay valid until the run ends.
const std::vector<Walk>& deletes() {
  static const std::vector<Walk> all = {
      {"subtree delete of the tree window", nothing,
       [](Chain& c) {
         c.view->DeleteTrunkTreeByIndex(1);
         return std::string();
       },
       [](Chain& c) {
         // The count includes the root, so 1 means that the whole chain is gone.
         return unless(c.view->trunk_count == 1 && c.view->root->child_count() == 0, "trunks below the root remain");
       }},
      {"fold of a reference", [](Chain& c) { make_a_reference(c.top()); },
       [](Chain& c) {
         c.view->FoldReferAndNotify(c.view->root);
         return std::string();
       },
       [](Chain& c) {
         // Two trunks are left, the root and trunk 1: a fold removes what lies below the reference
         // but keeps the reference itself.
         return unless(c.view->trunk_count == 2 && c.top()->child_count() == 0 && c.top()->expanded == 0,
                       "the reference is not folded alone");
       }},
      {"delete of trunks marked by a spreadsheet", [](Chain& c) { c.top()->remote_mark = 1; },
       [](Chain& c) { return unless(c.view->DeleteMarkedTrunks() == 1, "not one marked trunk deleted"); },
       [](Chain& c) { return unless(c.view->trunk_count == 1, "trunks below the root remain"); }},
  };
  return all;
}

const std::vector<Walk>& visits() {
  static const std::vector<Walk> all = {
      {"fold of the references to a file", [](Chain& c) { make_a_reference(c.deepest()); },
       [](Chain& c) {
         // The file is given by its bare name, without the folder and extension that the reference
         // stores.
         c.view->FoldRefersOfFile(c.view->root, "part");
         return std::string();
       },
       [](Chain& c) { return unless(c.deepest()->expanded == 0, "the deepest reference is not folded"); }},
      {"fold of the references below a trunk", [](Chain& c) { make_a_reference(c.deepest()); },
       [](Chain& c) {
         c.view->FoldRefersBelow(c.view->root);
         return std::string();
       },
       [](Chain& c) { return unless(c.deepest()->expanded == 0, "the deepest reference is not folded"); }},
      {"shadow switch of a subtree", nothing,
       [](Chain& c) {
         c.view->SetShadowOfTrunkTree(1, 1);
         return std::string();
       },
       [](Chain& c) {
         return unless(c.top()->head_record().shadow == 1 && c.deepest()->head_record().shadow == 1 &&
                           (c.shape_state() & O3DU_DRAW_NO_SHADOW) != 0,
                       "the deepest box still casts its shadow");
       }},
      {"shadow pushed to the shapes", [](Chain& c) { c.deepest()->head_record().shadow = 1; },
       [](Chain& c) {
         c.view->root->ApplyShadow(1, 0);
         return std::string();
       },
       [](Chain& c) {
         return unless((c.shape_state() & O3DU_DRAW_NO_SHADOW) != 0, "the deepest box still casts its shadow");
       }},
      {"ids given in order", nothing,
       [](Chain& c) {
         // The walk moves this counter on as it hands out ids. It starts at trunk 1, not the root,
         // so a depth of 3 gives the ids 1, 2 and 3 and leaves the counter at 4.
         int next = 1;
         c.view->AssignTrunkIds(c.top(), &next, 1);
         return unless(next == c.depth + 1, "not one id for each trunk");
       },
       [](Chain& c) {
         return unless(c.top()->id == 1 && c.deepest()->id == c.depth, "the ids do not run down the chain");
       }},
      {"attributes a reference hands down",
       [](Chain& c) {
         make_a_reference(c.top());
         c.top()->PutAttribute("n", "red", "", 1);
       },
       [](Chain& c) {
         // The rows handed down are "k", "w" and "n", and the trunks that take them are those
         // below trunk 1: with depth 3 that is two trunks and 6 rows.
         return unless(c.view->ApplyReferAttributes(c.top(), nullptr, 1) == 3 * (c.depth - 1),
                       "not three rows handed to each trunk below");
       },
       [](Chain& c) {
         const char* n = c.deepest()->GetAttributeText("n");
         // The null test has to come first, as a std::string cannot be made from a null pointer.
         // Reset cleared the modified mark, so a 1 here comes from this walk.
         return unless(n != nullptr && std::string(n) == "red" && c.deepest()->modified == 1,
                       "the deepest trunk did not take the row");
       }},
      {"layer hidden", nothing,
       [](Chain& c) {
         c.view->HideLayer(c.view->root, "L");
         return std::string();
       },
       [](Chain& c) {
         return unless(c.deepest()->display == 0 && (c.shape_state() & O3DU_DRAW_HIDDEN) != 0,
                       "the deepest box is shown");
       }},
      {"attribute value hidden", nothing,
       [](Chain& c) {
         c.view->HideByAttributeValue(c.view->root, "k", "v");
         return std::string();
       },
       [](Chain& c) { return unless(c.deepest()->display == 0, "the deepest trunk is shown"); }},
      {"pick leaving a subtree out", nothing,
       [](Chain& c) {
         // No trunk has the number -9, so a pick that hits nothing and leaves these as they are
         // passes as well. The point picked is the middle of the window, 32, 32 for a side of 64.
         int trunk = -9, item = -9, face = -9;
         ScenePoint hit{};
         c.view->PickExcluding(pack_window_point(kSize / 2, kSize / 2), &trunk, &item, &face, 1, 0, &hit, 1);
         return unless(trunk != c.depth, "the box below the trunk left out was hit");
       },
       [](Chain& c) { return unless((c.shape_state() & O3DU_DRAW_HIDDEN) == 0, "the box left out is not shown again"); }},
      {"attribute set over a subtree", nothing,
       [](Chain& c) {
         const Conditions all("k.eq.v");
         c.view->ApplyAttributeTree(c.view->root, &all.list, "n", "9", "", 0);
         return std::string();
       },
       [](Chain& c) {
         const char* n = c.deepest()->GetAttributeText("n");
         return unless(n != nullptr && std::string(n) == "9", "the deepest trunk did not take the value");
       }},
      {"trunks collected by attribute", nothing,
       [](Chain& c) {
         // Room for the root too, though it was given no "k" row and is not expected. With depth 3
         // the three trunks fill places 0 to 2, the deepest last.
         std::vector<XTrunk*> found(static_cast<std::size_t>(c.view->trunk_count));
         int count = 0;
         const char* names[] = {"k"};
         c.view->CollectTrunksByAttributes(c.view->root, &count, names, 1, found.data());
         return unless(count == c.depth && found[static_cast<std::size_t>(c.depth - 1)] == c.deepest(),
                       "not every trunk collected in order");
       },
       fine},
      {"attribute table row pasted by key", nothing,
       [](Chain& c) {
         c.view->ApplyAttributeRowByKey(c.view->root, {"k", "x"}, {"v", "1"}, 2);
         return std::string();
       },
       [](Chain& c) {
         const char* x = c.deepest()->GetAttributeText("x");
         return unless(x != nullptr && std::string(x) == "1", "the deepest trunk did not take the row");
       }},
      {"sum over a subtree", nothing,
       [](Chain& c) { return unless(c.view->SumFormulaBelow(c.view->root, "=sum;;w") == c.depth, "a wrong sum"); },
       fine},
      {"CAD text of a subtree", nothing,
       [](Chain& c) {
         std::string text;
         c.view->WriteTrunkCadText(c.view->root, &text, 1);
         // The root's own small box first, the deepest box last.
         const std::size_t deepest = text.find("!trunk", text.find("!trunk") + 1);
         const std::string red = "!trunk\r\n!color,255,0,0";
         // The order of the tests matters: compare throws when its start lies past the end, so a
         // missing second "!trunk" must be ruled out first. If there is not even a first one, npos
         // + 1 wraps to 0 and the second search finds nothing either.
         return unless(deepest != std::string::npos && text.find("!trunk", deepest + 1) == std::string::npos &&
                           text.compare(deepest, red.size(), red) == 0,
                       "the text does not end with the deepest red box");
       },
       fine},
      {"action targets of a subtree", nothing,
       [](Chain& c) {
         const Conditions boxes("k.eq.v(*)");
         ActionGroup group{};
         action_group_init(&group, 10);
         c.view->CollectActionTargets(&boxes.list, 0, &group);
         // Worked out before the group is freed, since it reads the group's items.
         const bool one = group.count == 1 && group.items[0] == c.deepest()->item(1);
         action_group_free(&group);
         return unless(one, "the target is not the deepest box alone");
       },
       fine},
      {"stage rows stored over a subtree", nothing, stored_stage_rows,
       [](Chain& c) { return unless(c.deepest()->pose_rows.count() == 1, "the deepest trunk has no row"); }},
      {"stage rows renamed over a subtree", store_stage_rows,
       [](Chain& c) {
         c.view->root->RenamePoseRow("p", "q", 1);
         return std::string();
       },
       [](Chain& c) {
         return unless(c.deepest()->pose_rows.count() == 1 && c.deepest()->pose_rows.at(0).name == "q",
                       "the deepest trunk's row is not renamed");
       }},
      // Only the deepest trunk plays: each row played looks for its
      // targets through the whole model.
      {"stage rows played over a subtree",
       [](Chain& c) { c.deepest()->StorePoseRowByName("p", 1, 0, 0, 1, kStageKind); },
       [](Chain& c) {
         // Started at the root although only the deepest trunk has the row, so the walk must go
         // the whole way down to move that trunk's clock from the 0 Reset gave it.
         c.view->root->PlayPoseRowByNameTree("p", 0, 1, kStageKind);
         return std::string();
       },
       [](Chain& c) { return unless(c.deepest()->pose_clock > 0, "the deepest trunk's row did not play"); }},
      {"stage rows deleted over a subtree", store_stage_rows,
       [](Chain& c) {
         c.view->DeletePoseRows(c.view->root, "p", kStageKind);
         return std::string();
       },
       [](Chain& c) { return unless(c.deepest()->pose_rows.count() == 0, "the deepest trunk keeps its row"); }},
      // Saved as Ctrl+S saves a model of no part: the text, the look at
      // each file held and the write.
      {"model saved", nothing,
       [](Chain& c) {
         // Reset has set the modified mark of the trunks to 0, so the model is marked as changed
         // again before it is saved.
         c.view->SetRootModified();
         const std::string path = platform::stored_place(saved_model(c));
         return unless(c.view->SaveModel(path.c_str(), 0) == 1, "the save failed");
       },
       [](Chain& c) {
         const std::filesystem::path file = saved_model(c);
         const std::optional<std::string> text = platform::read_file(file);
         // Passed to both removals so that they report through it instead of throwing. The folder
         // stays if it still holds another file, and the clean-up comes before the first return so
         // that a failed check leaves no model behind.
         std::error_code gone;
         std::filesystem::remove(file, gone);
         std::filesystem::remove(file.parent_path(), gone);  // once empty
         if (!text) return std::string("no file saved");
         // Each trunk's line starts a line of the file.
         std::size_t trunks = text->starts_with("trunk") ? 1 : 0;
         // Looks for the word after a line break, which the first line of the file lacks; that
         // line is counted by the test above. Starting one past the last match keeps the same line
         // from being counted twice.
         for (std::size_t at = text->find("\ntrunk"); at != std::string::npos; at = text->find("\ntrunk", at + 1))
           ++trunks;
         const std::size_t box = text->rfind("\nbox");
         return unless(trunks == static_cast<std::size_t>(c.depth) && box != std::string::npos &&
                           box > text->rfind("\ntrunk"),
                       "the file does not hold every trunk, the deepest box last");
       }},
  };
  return all;
}

}  // namespace deep_chain
