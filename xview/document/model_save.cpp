// Saving the model: the main file with every changed part it may write,
// the changed parts alone, and the rights that decide what may be changed
// or written back.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

bool ContainsLetterNoCase(const char* text, char letter) {
  if (text == nullptr) return false;
  for (; *text != '\0'; ++text)
    if (*text == letter || *text == letter + ('a' - 'A')) return true;
  return false;
}

bool HasReference(const XTrunk& trunk) {
  const char* path = trunk.head_record().frefer;
  return path != nullptr && *path != '\0';
}

// A top-level trunk of the file was read under another's lock.
bool HoldsHeldTrunk(const XTrunk& file_trunk) {
  for (int i = 0; i < file_trunk.child_count(); ++i)
    if (!file_trunk.child(i)->lock_holder.empty()) return true;
  return false;
}

}  // namespace

bool XView::CanSaveTrunk(const XTrunk* trunk) const {
  if (trunk == nullptr) return false;
  if (ContainsLetterNoCase(trunk->head_record().frmode, 'R')) return false;
  // A holder is recorded only for a lock this view does not own.
  return trunk->lock_holder.empty();
}

bool XView::CanEditTrunkAt(int index) const {
  const XTrunk* trunk = GetTrunk(index);
  return trunk != nullptr && trunk->lock_holder.empty();
}

std::vector<FileKey> XView::HeldFileKeys() const {
  std::vector<FileKey> held;
  for (int i = 0; i < trunk_count; ++i) {
    const XTrunk* t = GetTrunk(i);
    if (t == nullptr || (t != root && !HasReference(*t)) || !HoldsHeldTrunk(*t)) continue;
    if (FileKey key = ReadOnlyFileKey(*t); !key.empty()) held.push_back(std::move(key));
  }
  return held;
}

bool XView::IsFileHeldByOther(const XTrunk* file_trunk) const {
  if (save_session.depth == 0) return IsFileHeldByOther(file_trunk, HeldFileKeys());
  // A save's writes change no lock, nor the file of a held trunk.
  if (!save_session.held) save_session.held = HeldFileKeys();
  return IsFileHeldByOther(file_trunk, *save_session.held);
}

bool XView::IsFileHeldByOther(const XTrunk* file_trunk, const std::vector<FileKey>& held) const {
  if (file_trunk == nullptr) return false;
  // What a read left unread of the file is held back from the write.
  if (!ReadStopSaveText(*file_trunk).empty()) return true;
  if (HoldsHeldTrunk(*file_trunk)) return true;
  if (held.empty()) return false;
  // Read under a lock by one path, the file is held by every other path
  // or link naming it.
  const FileKey file = ReadOnlyFileKey(*file_trunk);
  return !file.empty() && std::find(held.begin(), held.end(), file) != held.end();
}

int XView::SaveModel(const char* path, int with_settings) {
  if (path == nullptr || root == nullptr) return 0;
  const std::string previous = std::string(model_folder) + model_file_name;
  SetModelFilePath(path, 1);
  COBJECTA& head = root->head_record();
  head.frefer = str_set(head.frefer, path);
  const bool held = root->modified != 0 && IsFileHeldByOther(root);
  const int written = WriteModelFile(root, with_settings);
  if (written == 1) {
    ClearSavedMarks(root);
    if (m_image_make_sw == 1) SavePreviewPng(m_image_width, m_image_height);
    return 1;
  }
  if (held) ReportWriteFailure(*root);
  SetModelFilePath(previous.c_str(), 1);
  return 0;
}

void XView::ClearSavedMarks(XTrunk* trunk) {
  const std::vector<FileKey> held = HeldFileKeys();
  const std::unordered_set<const XTrunk*> unwritten(unwritten_parts.begin(), unwritten_parts.end());
  walk_trunks(trunk, [&](XTrunk* t) {
    if (t != root && HasReference(*t) && t->modified != 0 &&
        (!t->lock_holder.empty() || IsFileHeldByOther(t, held) || unwritten.contains(t)))
      return false;
    t->modified = 0;
    return true;
  });
}

int XView::SaveModifiedRefers(XTrunk* trunk) {
  if (trunk == nullptr) return 0;
  const SaveScope one_save(*this);
  if (trunk->modified != 0 && HasReference(*trunk) && CanSaveTrunk(trunk) && !IsFileHeldByOther(trunk)) {
    return WriteModelFile(trunk, 0);
  }
  walk_trunks(trunk, [&](XTrunk* t) {
    if (t == trunk || t->modified == 0 || !HasReference(*t) || !CanSaveTrunk(t) || IsFileHeldByOther(t)) return true;
    WriteModelFile(t, 0);
    return false;
  });
  return 0;
}
