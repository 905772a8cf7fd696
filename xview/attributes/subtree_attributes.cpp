// Attribute changes over a subtree, and the folder path attributes of a
// trunk are resolved against.
#include <string>
#include <vector>

#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

// Changes one attribute on the trunks of a subtree that are displayed and meet the conditions, and
// finds the folder for a trunk's path attributes. ApplyAttributeTree tries the trunks one by one
// and ignores the 0 of a trunk that is passed over, so those below it still get their turn.
int XView::SetSubtreeAttribute(XTrunk* trunk, const CondList* conditions, const char* name, const char* value,
                               const char* formula, int mode) {
  if (trunk == nullptr || trunk->display == 0) return 0;
  if (trunk->MatchConditions(conditions) == 0 || trunk->ResolveItemSelector(conditions) == -1) return 0;
  switch (mode) {
    case 0: trunk->PutAttribute(name, value, formula, 1); break;
    case 1: trunk->PutAttributeIfEmpty(name, value, formula); break;
    case 2: trunk->PutAttribute(name, value, formula, 0); break;
    case 3:
      trunk->SetAttribute(name, "#del", "");
      MarkModified(trunk);
      break;
    default: break;
  }
  return 1;
}

int XView::ApplyAttributeTree(XTrunk* trunk, const CondList* conditions, const char* name, const char* value,
                                   const char* formula, int mode) {
  const ReferHoldersKept kept(this);
  walk_trunks(trunk, [&](XTrunk* t) {
    SetSubtreeAttribute(t, conditions, name, value, formula, mode);
    return true;
  });
  return 0;
}

// Looks upward from the parent, not the trunk itself, and takes the folder of the nearest
// non-empty frefer. The trunk numbered 0 ends the search without being read, and model_folder is
// used then. The result is a new text the caller owns.
char* XView::PathAttributeFolder(const XTrunk* trunk) const {
  for (const XTrunk* up = trunk != nullptr ? trunk->parent : nullptr; up != nullptr && up->number != 0;
       up = up->parent) {
    const char* file = up->head_record().frefer;
    if (file == nullptr || *file == '\0') continue;
    std::vector<char> folder(std::string_view(file).size() + 2, '\0');
    path_folder_of(file, folder.data());
    return str_set(nullptr, folder.data());
  }
  return str_set(nullptr, model_folder);
}
