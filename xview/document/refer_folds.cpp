// Folding and expanding reference trunks, the attributes a reference
// hands down to its file's trunks, and re-pointing references to a file.
#include <string>
#include <vector>

#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/own_file_rows.h"

void XView::FoldRefer(XTrunk* trunk, int recursive) {
  if (trunk == nullptr) return;
  // Trunks of the block after the reference's line are not its file's: a
  // new read does not bring them back. Every descendant of the file's
  // trunks goes, whatever the flag: deleted alone, a trunk's children would
  // move up to the reference and be deleted in their turn.
  static_cast<void>(recursive);
  std::vector<XTrunk*> files_trunks;
  for (int i = 0; i < trunk->child_count(); ++i)
    if (trunk->child(i)->in_block_of != trunk) files_trunks.push_back(trunk->child(i));
  DeleteTrunkTrees(files_trunks);
  // So do the items the file put on the reference ahead of its first
  // trunk: a new read puts them there again.
  for (int k = trunk->item_count() - 1; k > 0; --k) {
    if (trunk->item(k)->from_file_of != trunk) continue;
    ForgetItem(trunk->item(k));
    trunk->DeleteItems(-k);
  }
  if (selection[0] == trunk->number && selection[1] >= trunk->item_count()) selection[1] = selection[2] = 0;
  trunk->ending_lines.clear();  // the file's, read again on expanding
  trunk->ending_lines_turn_real = false;
  drop_own_file_rows(*trunk);
  std::erase_if(trunk->pushed_names, [](const PushedName& pushed) { return pushed.place == PushedName::Place::kOwnFile; });
  trunk->expanded = 0;
}

void XView::FoldRefersBelow(XTrunk* trunk) {
  walk_trunks(trunk, [this](XTrunk* t) {
    if (t->IsRefer() == 0) return true;
    FoldRefer(t, 1);
    return false;
  });
}

void XView::FoldRefersOfFile(XTrunk* trunk, const char* file_title) {
  if (file_title == nullptr) return;
  walk_trunks_children_first(trunk, [this, file_title](XTrunk* t) {
    if (t->IsRefer() != 0 && path_text::split(t->head_record().frefer).stem == file_title) FoldRefer(t, 1);
  });
}

void XView::FoldReferAndNotify(XTrunk* trunk) {
  if (trunk == nullptr) return;
  FoldRefersBelow(trunk);
  Redraw(0);
  NotifyOwner(JCOM_REFRESH_TREE, trunk->number, 0, JCOM_REFRESH_ATTR, JCOM_REFRESH_POSE, 0, 0, 0, 0, 0);
}

void XView::ExpandReferAndNotify(XTrunk* trunk) {
  if (trunk == nullptr) return;
  LoadRefers(trunk, 0);
  excom_current = -1;
  if (root != nullptr) root->UpdateWorldTransforms(1);
  RefreshDisplayFlags();
  Redraw(0);
  NotifyOwner(JCOM_REFRESH_TREE, 0, 2);
  NotifyOwner(JCOM_REFRESH_EXCOM, 0, 0);
}

int XView::ApplyReferAttributes(XTrunk* trunk, XTrunk* source, int first) {
  int changed = 0;
  const ReferHoldersKept kept(this);
  // The reference whose rows each open trunk hands to its children.
  std::vector<XTrunk*> sources;
  const auto enter = [&](XTrunk* t) {
    XTrunk* from = sources.empty() ? source : sources.back();
    if ((t == trunk && first == 1) || t->IsRefer() != 0) {
      from = t;
    } else if (from != nullptr) {
      for (int i = 0; i < from->attributes.count(); ++i) {
        const AttributeRow row = from->attributes.at(i);
        if (str_compare_nocase_n(row.formula.c_str(), "=del", 4) == 0) {
          t->RemoveAttribute(row.name.c_str());
          ++changed;
        } else if (row.formula.empty() || row.formula.front() != '=') {
          t->SetAttribute(row.name.c_str(), row.value.c_str(), row.formula.c_str());
          ++changed;
        }
      }
    }
    sources.push_back(from);
    return true;
  };
  walk_trunks(trunk, enter, [&](XTrunk*) { sources.pop_back(); });
  return changed;
}

int XView::RepointReferFiles(const char* path, std::string* base_name) {
  if (path == nullptr || *path == '\0') return 0;
  const path_text::Parts dropped = path_text::split(path);
  if (base_name != nullptr) *base_name = dropped.stem;
  int changed = 0;
  for (int i = 0; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr || trunk->IsRefer() == 0) continue;
    const path_text::Parts own = path_text::split(trunk->head_record().frefer);
    if (own.stem != dropped.stem || path_text::equal_nocase(own.folder, dropped.folder)) continue;
    COBJECTA& head = trunk->head_record();
    head.frefer = str_set(head.frefer, path);
    MarkModified(trunk);  // its line, in the file that names it
    changed = 1;
  }
  return changed;
}
