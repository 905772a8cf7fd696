/*
 * Keeps a record, in trunk.own_file_rows, of the attribute and pose rows a trunk gained while its
 * file was read. A guard object snapshots the trunk before the read and stores the difference when
 * destroyed. Later queries compare the trunk's present rows with that record, attributes by name
 * and pose rows through a flag on each row. Starting another guard clears the whole record, names
 * set by the line included.
 */
#include "xview/document/own_file_rows.h"

#include <algorithm>
#include <string>

#include "common/text/heap_string.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/xtrunk.h"

namespace {

bool SameTexts(const AttributeRow& a, const AttributeRow& b) {
  return a.name == b.name && a.value == b.value && a.formula == b.formula && a.trailing == b.trailing;
}

// The rows of `after` that `before` does not hold as they stand.
AttributeRows RowsSetSince(const AttributeRows& before, const AttributeRows& after) {
  AttributeRows set;
  for (int i = 0; i < after.count(); ++i) {
    const AttributeRow& row = after.at(i);
    const int was = before.Find(row.name.c_str());
    // With A=1, B=2 before and A=1, B=3, C=4 after, the result is B=3 and C=4; a row set again to
    // equal texts is left out.
    if (was < 0 || !SameTexts(before.at(was), row)) set.Append(row);
  }
  return set;
}

bool SetByLine(const XTrunk& trunk, const std::string& name) {
  const auto& names = trunk.own_file_rows.set_by_line;
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& set) { return str_compare_nocase(set.c_str(), name.c_str()) == 0; });
}

std::vector<PoseRow> OwnPoseRows(const XTrunk& trunk) {
  std::vector<PoseRow> own;
  for (int r = 0; r < trunk.pose_rows.count(); ++r)
    if (trunk.pose_rows.at(r).from_own_file) own.push_back(trunk.pose_rows.at(r));
  return own;
}

}  // namespace

OwnFileRowsRead::OwnFileRowsRead(XTrunk& trunk)
    : trunk_(trunk), before_(trunk.attributes), pose_rows_before_(trunk.pose_rows.count()) {
  trunk_.own_file_rows = {};
}

OwnFileRowsRead::~OwnFileRowsRead() {
  // With 2 rows before and 5 now, rows 2 to 4 get the flag. This must come before the next call,
  // which collects flagged rows.
  for (int r = pose_rows_before_; r < trunk_.pose_rows.count(); ++r) trunk_.pose_rows.at(r).from_own_file = true;
  note_own_pose_rows_written(trunk_);
  if (!trunk_.own_file_rows.attribute_lines.empty())
    trunk_.own_file_rows.attributes = RowsSetSince(before_, trunk_.attributes);
}

void note_row_set_by_line(XTrunk& trunk, const std::string& name) {
  auto& own = trunk.own_file_rows;
  // Other names need no note, since line_carries_row already returns true for them.
  if (own.attributes.Find(name.c_str()) >= 0 && !SetByLine(trunk, name)) own.set_by_line.push_back(name);
}

bool line_carries_row(const XTrunk& trunk, const AttributeRow& row) {
  const AttributeRows& own = trunk.own_file_rows.attributes;
  // Most trunks are no reference's: no name to look up.
  if (own.count() == 0) return true;
  const int at = own.Find(row.name.c_str());
  return at < 0 || !SameTexts(own.at(at), row) || SetByLine(trunk, row.name);
}

std::vector<AttributeRow> own_rows_erased(const XTrunk& trunk) {
  std::vector<AttributeRow> erased;
  const AttributeRows& own = trunk.own_file_rows.attributes;
  for (int i = 0; i < own.count(); ++i)
    if (trunk.attributes.Find(own.at(i).name.c_str()) < 0) erased.push_back({own.at(i).name, "#del", "", ""});
  return erased;
}

bool has_own_file_rows(const XTrunk& trunk) {
  const auto& own = trunk.own_file_rows;
  // The last test matters when no pose rows were recorded but a flagged one exists now.
  return !own.attribute_lines.empty() || !own.pose_rows.empty() || own_pose_rows_changed(trunk);
}

bool own_pose_rows_changed(const XTrunk& trunk) { return OwnPoseRows(trunk) != trunk.own_file_rows.pose_rows; }

void note_own_pose_rows_written(XTrunk& trunk) { trunk.own_file_rows.pose_rows = OwnPoseRows(trunk); }

void drop_own_file_rows(XTrunk& trunk) {
  // Runs backwards so that a deletion does not shift rows still to be visited.
  for (int r = trunk.pose_rows.count() - 1; r >= 0; --r)
    if (trunk.pose_rows.at(r).from_own_file) trunk.DeletePoseRow(r);
  trunk.own_file_rows = {};
}
