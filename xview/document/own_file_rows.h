#pragma once
// The rows a reference's own file puts on it ahead of the file's first
// trunk (or after a "}" that closes the file's top level) stay with that
// file, as its items there do: a save of the file alone keeps them, and the
// file holding the reference's line does not carry them a second time,
// which for pose and stage rows would add them again at the next read.
// Attribute rows are keyed by name: the line carries an own row only where
// it now differs from what the file holds, and erases one that is gone.
// Pose and stage rows are not: a change to an own one is written into the
// file.

#include <string>
#include <vector>

#include "scene/tree/attribute_rows.h"

class XTrunk;

// Notes, around the read of a reference's file, what the read put on it.
class OwnFileRowsRead {
 public:
  explicit OwnFileRowsRead(XTrunk& trunk);
  ~OwnFileRowsRead();
  OwnFileRowsRead(const OwnFileRowsRead&) = delete;
  OwnFileRowsRead& operator=(const OwnFileRowsRead&) = delete;

 private:
  XTrunk& trunk_;
  AttributeRows before_;
  int pose_rows_before_;
};

// A row the file holding the trunk's line sets after the trunk's own file
// was read: the line carries it, also where it equals what the file holds.
void note_row_set_by_line(XTrunk& trunk, const std::string& name);
// Whether the line of the trunk carries the row.
bool line_carries_row(const XTrunk& trunk, const AttributeRow& row);
// The rows the trunk's own file gave it that are gone since: its line
// erases them again ("#del").
std::vector<AttributeRow> own_rows_erased(const XTrunk& trunk);
bool has_own_file_rows(const XTrunk& trunk);
// Whether the own pose and stage rows differ from what the file holds.
bool own_pose_rows_changed(const XTrunk& trunk);
// After the file is written: it holds them as they are.
void note_own_pose_rows_written(XTrunk& trunk);
// At folding: a new read of the file gives them again.
void drop_own_file_rows(XTrunk& trunk);
