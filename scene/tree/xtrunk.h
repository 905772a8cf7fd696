#pragma once
// One node of the model tree: an assembly of items (item 0 is the head
// item, whose record holds the trunk's name, placement and system values)
// hung on an item of its parent. The view's trunk table owns every trunk;
// children lists do not own. Operations live in files beside this one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "platform/file_identity.h"
#include "scene/tree/attribute_rows.h"
#include "scene/tree/pose_row.h"
#include "scene/tree/pushed_name.h"

class COBJECTA;
struct CondList;
class ItemNameIndex;
class XLeaves;
namespace platform {
class Dc;
}
namespace scene {
class SceneHost;
}

// Display colours of the colouring modes (packed, red in the low byte).
inline constexpr int kColourGrey = 0xDED2C8;
inline constexpr int kColourRed = 0x0000FF;
inline constexpr int kColourGreen = 0x00FF00;
inline constexpr int kColourYellow = 0x00FFFF;

// Function flags of a head item's camera value.
inline constexpr int kFunctionPose = 4;
inline constexpr int kFunctionScreenFixed = 8;
inline constexpr int kFunctionCameraFixed = 16;

class XTrunk {
 public:
  // Number 0 makes the root (stored as entry 0 of the view's table); any
  // other number hangs the trunk under the root. Null vectors are zeros.
  XTrunk(scene::SceneHost* view, const ScenePoint* position, const ScenePoint* rotation,
         const ScenePoint* base_position, const ScenePoint* base_rotation, const char* name, int number);
  virtual ~XTrunk();
  XTrunk(const XTrunk&) = delete;
  XTrunk& operator=(const XTrunk&) = delete;

  XLeaves* head() const { return item(0); }
  COBJECTA& head_record() const;
  int item_count() const { return static_cast<int>(items_.size()); }
  XLeaves* item(int index) const;
  int child_count() const { return static_cast<int>(children_.size()); }
  XTrunk* child(int index) const { return children_[static_cast<std::size_t>(index)]; }
  const std::vector<XTrunk*>& children() const { return children_; }

  // --- Items ---
  int AddItem();
  int AddItemCopy(int index, const XLeaves* source);
  // With after_own_file, the items this trunk's own file put on it stay and
  // the source's own file's items are not copied: a reference's file puts
  // them on each reference that reads it.
  int CopyItemsFrom(const XTrunk* source, int with_placement, bool after_own_file = false);
  // 0 all (head item too), n > 0 from n to the end, n < 0 the single item -n.
  void DeleteItems(int n);
  int FindItemByName(const char* name, int start) const;
  int ItemHasFunctionFlag(int index, int bits) const;
  void StopParamAnimations();
  void ClearItemMarks();
  // The world-update mark its items take now; ClearItemMarks takes a new one.
  std::int64_t item_mark() const { return item_mark_; }
  // The first item other than of named name (ignoring case), or null.
  XLeaves* FindElder(const XLeaves* of, const char* name) const;
  void InvalidateItemMatrices();
  void EnsureName();
  int AddLeadingLine(const char* text);
  int IsRefer() const;
  char* FormatLine(char* target, const char* separator) const;
  // The same line, with its leading lines, appended to out; lines given as
  // between come after the leading lines, ahead of the trunk's own.
  void AppendLine(std::string& out, const char* separator, std::string_view between = {}) const;

  // --- Tree ---
  static void AddChild(XTrunk* parent, XTrunk* child);
  void RemoveChild(XTrunk* child);
  void FindDescendant(const XTrunk* target, int* number) const;
  void SetParent(XTrunk* new_parent);
  void MoveChildrenToParent(int with_placement);
  // Drops every child the test picks in one pass, where RemoveChild per
  // child would search the list each time; whether any went. Marks nothing.
  template <class Picks>
  bool DropChildrenIf(Picks picks) {
    return std::erase_if(children_, picks) > 0;
  }
  int GetElderIndex();

  // --- Placement ---
  void SetPlacement(const ScenePoint* position, const ScenePoint* rotation);
  void UpdateWorldTransforms(int recursive);
  void UpdateCameraFixedTransforms(int recursive);
  int GetItemBounds(ScenePoint* point, BoundingBox* box, int restart) const;

  // --- Display ---
  void SetVisible(int visible, int recursive);
  // Pushes to the items' shapes (items 1 on; index 0 of ApplyShadow: all).
  void ApplyItemVisibility(int visible, int index);
  void ApplyShadow(int recursive, int index);
  void ApplyItemDrawModes();
  void UpdateDisplayState();
  void UpdateHighlight();
  void RefreshHighlights();
  int GetEffectiveColour() const;
  double GetEffectiveTransparency() const;
  void DrawAxesGdi(platform::Dc* dc, int axes, double length) const;

  // --- Attributes ---
  // Copies the value into the buffer: -1 for a system key, the row index of
  // a user attribute (re-evaluated first), -99 and "-" for an unknown name.
  int GetAttribute(const char* name, char* buffer, int size);
  // The same with the value whole.
  int GetAttribute(const char* name, std::string* value);
  // The stored value (integers in number_text); null for an unknown name.
  const char* GetAttributeText(const char* name);
  int AttributeEquals(const char* name, const char* value);
  // Ten system keys, then the user rows, as new heap texts; the count.
  int GetAttributeTable(char*** names, char*** values, char*** formulas);
  static void FreeAttributeTable(char** names, char** values, char** formulas, int count);
  int PutAttribute(const char* name, const char* value, const char* formula, int append);
  int PutAttributeIfEmpty(const char* name, const char* value, const char* formula);
  // User input: ".unit" names, "#del", "#=" and quoted formulas. A
  // non-empty trailing text replaces the row's (see AttributeRow).
  void SetAttribute(const char* name, const char* value, const char* formula,
                    std::string_view trailing = {});
  // One attribute-table row written back; 0 when a rename would duplicate.
  int SetAttributeAt(int index, const char* name, const char* value, const char* formula);
  int RemoveAttribute(const char* name);
  void DeleteAttributeAt(int index);
  void ClearAttributes();
  void CopyAttributesFrom(XTrunk* source);
  // Sorts the user rows by name; the new index of the row to follow.
  int SortAttributes(int follow = -1);
  int RecalculateAttributes();
  // Gives every sum and count row its total as a read does (a save writes
  // rows as they stand).
  void TotalSumRows();
  void UpdateComputedAttributes();
  // The area of an "=calc;area" row from the formula's rest after "area;",
  // stored as the row's value; -1 when refused (the row keeps its value).
  double ComputeAreaAttribute(int row, const char* rest);
  double FormulaContribution(const char* formula);
  XTrunk* ResolveFormulaTrunk(const char* formula);
  int GetItemElderIndex(int index) const;
  int MatchCondition(const CondList* list, int index);
  int MatchConditions(const CondList* list);
  int ResolveItemSelector(const CondList* list) const;

  // --- Poses and stages ---
  int CountPoseItems(int kind) const;
  // Mode 0 records row again, mode 2 appends; the row index or -1.
  int StorePoseRow(int row, int mode, const char* name, double duration, double curve, int kind);
  void StorePoseRowByName(const char* name, double duration, double curve, int recursive, int append, int kind);
  void ReadPoseRowValues(int row_number, double duration, double curve, const char* row_name,
                         const char* item_name, const ScenePoint& position, const ScenePoint& rotation, int* last);
  // The row an entry of this number goes to, made with every entry skipped
  // when it starts; nullptr when the trunk has no pose item.
  PoseRow* ReadPoseRowHeader(int row_number, double duration, double curve, const char* row_name, int* last);
  void ReadPoseRowRecord(const COBJECTA& record, int* last);
  void ReadStageRowValues(double duration, double curve, const char* row_name, const ScenePoint& position,
                          const ScenePoint& rotation);
  void ReadStageRowRecord(const COBJECTA& record);
  // Queues the row's motions from start seconds on; the duration used.
  double PlayPoseRow(int index, double start, double duration, double curve);
  double PlayPoseRowByName(const char* name, double start, double duration, int kind, double curve);
  void PlayPoseRowByNameTree(const char* name, double start, int recursive, int kind);
  void StartPoseRow(int index);
  int ComparePoseRowName(int index, const char* text) const;
  int FindPoseRow(int kind, const char* name) const;
  // -1 when a free "-NNN" name was written, 1000 when none is (or it does
  // not fit the buffer's size).
  int MakeUniquePoseRowName(int kind, char* buffer, int size) const;
  void RenamePoseRow(const char* name, const char* new_name, int recursive);
  int CopyPoseRowsFrom(const XTrunk* source);
  // The rows the trunk's line carries become copies of the source's (not
  // those the source's own file gave it, unless with_source_own); those its
  // own file gave it stay.
  void ReplaceLinePoseRows(const XTrunk* source, bool with_source_own);
  void DeletePoseRow(int index);
  void FreePoseRow(int index);
  void ClearPoseRows();
  void GrowPoseRows();

  // --- Fields ---
  std::int32_t remote_mark = 0;
  std::int32_t family_mark = 0;  // 1 child of the selected trunk, 2 ancestor
  std::int32_t modified = 0;
  // A save wrote this reference's file from another reading and kept this
  // one's change back: while another reading of the file is in the model,
  // later saves keep it back too rather than write it over that one's.
  bool change_kept_back = false;
  // The file this trunk's reference path named when the file was last read
  // or written, and the path as stored then; the path is empty when none
  // was (XView::ReadOnlyFileKey). Taken then, since a file replaced by a
  // save is another file. Its stamp then tells a save whether the file is
  // still as the program knows it, and the path's own link text then
  // (none when the path was no link) whether the path itself still is.
  std::string read_file_path;
  platform::FileId read_file_id;
  platform::FileStamp read_file_stamp;
  std::optional<std::string> read_link_text;
  std::uint64_t read_text_hash = 0;  // FileTextHash of the bytes then
  // The bytes' digest for a file of several names, which a save writes
  // over in place: it keeps its old text aside under that digest.
  std::optional<platform::TextDigest> read_text_digest;
  // Where the path led then, its folders resolved (folders_resolved): a
  // folder turned into a link since, or a folder link turned, leads the
  // path to a file the model never read, and a save writes the file here
  // or none. Empty where the path does not name the file read (a download).
  std::filesystem::path read_place;
  // The nearest refer ancestor and the trunk whose file holds this trunk's
  // line as last found, with the parent and the view's tree epoch they were
  // found under (XView::FindHolders).
  XTrunk* holder_memo = nullptr;
  XTrunk* file_memo = nullptr;
  XTrunk* holder_memo_parent = nullptr;
  std::uint32_t holder_memo_epoch = 0;
  std::int32_t expanded = 0;
  std::int32_t animation_count = 0;
  std::int32_t change_flags = 0;
  scene::SceneHost* view = nullptr;
  void* tree_handle = nullptr;
  std::int32_t tree_state = 0;
  std::int32_t display = 1;
  std::int32_t shown = 1;
  std::int32_t sw = 0;  // #sw
  std::int32_t id = 0;  // #id
  std::string lock_holder;
  std::int32_t number = 0;
  std::int32_t elder_index_cache = 0;
  std::int32_t colour_override = 0;
  // A colour a command gave the trunk (its site-work state, an interference
  // check's mark), 0 for none: it stays over the colours a redraw hands
  // down and under a highlight without colour, until the command changes it.
  std::int32_t held_colour = 0;
  double transparency_override = 0;
  std::int32_t interference_groups[2] = {};
  std::int32_t camera_pass = 0;
  XTrunk* parent = nullptr;
  // The reference trunk in whose "{" block, after its line, the file that
  // holds that line holds this trunk's line too; null for a trunk of the
  // reference's own file. Compared with the parent, never followed.
  const XTrunk* in_block_of = nullptr;
  double pose_clock = 0;
  std::int32_t not_real = 0;
  // The reader's not-real flag as the read of the trunk's own file left it:
  // a save leaves the file ending in the same state.
  std::int32_t not_real_after_file = 0;
  // Read from the file of a not-real reference, and handed up when that
  // one went: the kept lines that made the reference read the file again,
  // so no save writes the trunk's line, and it holds none of that file's.
  bool read_by_not_real_file = false;
  // In the order read; other files' "popref" lines find the trunk by them.
  std::vector<PushedName> pushed_names;
  std::vector<std::string> leading_lines;
  // Lines of unknown kind that closed the trunk's block of children (for a
  // file's trunk, the file's last lines): written back before its "}".
  std::vector<std::string> ending_lines;
  // A kept reference among those lines whose file's read turned the
  // reader's not-real flag off after their last "notreal": the lines as
  // read leave it off, and a save adds no "real" that the file, read
  // again through the reference, would read too.
  bool leading_lines_turn_real = false;
  bool ending_lines_turn_real = false;
  AttributeRows attributes;
  PoseRows pose_rows;
  // What a reference's own file put on it ahead of its first trunk: the
  // "atr" lines as read, which a save writes back there, and the rows they
  // left, which its line then carries only where they differ; the pose and
  // stage rows as the file holds them, which tell a change to them.
  struct OwnFileRows {
    std::vector<std::string> attribute_lines;
    AttributeRows attributes;
    // Names of those rows the file holding the line sets after the read:
    // the line carries them, also where they equal the file's.
    std::vector<std::string> set_by_line;
    std::vector<PoseRow> pose_rows;
  };
  OwnFileRows own_file_rows;
  char number_text[20] = {};

 private:
  void ComputeHeadPlacement();
  void AttachToElder();
  void FinishWorldTransforms();
  void UpdateCameraFixedTransform();
  void DeleteOneItem(int index);

  std::vector<std::unique_ptr<XLeaves>> items_;
  std::vector<XTrunk*> children_;
  std::int64_t item_mark_ = -1;  // no item's before the first clearing
  const ItemNameIndex* elder_index_ = nullptr;  // while every item is placed
};
