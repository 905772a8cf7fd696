#pragma once
// The object record of one item: the plain values one model line carries.
// The head item of a trunk holds the trunk's own values in the same record.
// The numbers live in one block (ObjectNumbers) cleared and copied as a
// whole; texts are heap strings owned by the record (null and "" both mean
// absent), the paste list an array of entries owned by the record.

#include "common/rules/fix_flags.h"
#include "common/rules/paste_item.h"
#include "common/text/colour.h"
#include "scene/record/object_type.h"
#include "scene/record/record_name.h"

class XTrunk;
namespace scene {
class SceneHost;
}

// Change classes returned when a parameter is set.
inline constexpr int kChangePlacement = 1;
inline constexpr int kChangeShape = 2;
inline constexpr int kChangeColour = 4;
inline constexpr int kChangeLight = 8;
inline constexpr int kChangeDisplay = 16;
inline constexpr int kChangeTransparency = 32;

// Parameter indices with a name of their own.
inline constexpr int kParamDispmode = 21;
inline constexpr int kParamRed = 22;
inline constexpr int kParamTrans = 28;
inline constexpr int kParamTravelled = 41;
inline constexpr int kParamLight = 42;

struct ObjectNumbers {
  int kind = kObjectNone;   // ObjectTypeCode
  // The marks sit beside the kind rather than their numbers, which leaves
  // no padding between the doubles (many records in a model).
  int dtop_mark = 0;        // first dtop number written with a leading "d"
  int third_dtop_mark = 0;  // third dtop number written with a leading "d"
  double position[3] = {};  // dx dy dz: parameters 1-3
  double rotation[3] = {};  // rx ry rz, degrees: 4-6
  double base_position[3] = {};  // odx ody odz: 7-9
  double base_rotation[3] = {};  // orx ory orz, degrees: 10-12
  double sizes[3] = {};          // w d h: 13-15
  double wtop = 0;               // 16
  double dtop = 0;               // 17
  double div = 0;                // 18
  double wtop_extras[4] = {};    // numbers 2-5 of the wtop group
  double dtop_extras[3] = {};    // numbers 2-4 of the dtop group
  double domebtm = 0;  // 19; a head record: the trunk's #id as read
  double dometop = 0;  // 20; a head record: the hidden flag as read
  double dispmode = 0;  // 21: the display flags as one number
  double btmangle = 0;
  double topangle = 0;
  int normals_mode = 0;  // 1 or 2 (0 for a negative dispmode)
  int draw_mode = 0;     // 1, 2 or 3; 2 draws wire
  int line_width = 0;    // 0-9
  int paste_count = 0;
  MaterialColor colour;  // packed colour, factors 25-27, trans 28, red green blue 22-24
  PasteItem* paste_items = nullptr;  // owned array of paste_count entries
  int fix_mode = 0;                  // 1 when the fix text starts with "B"
  int fix_flags[kFixFlagCount] = {};  // one per placement parameter 1-12
  int action_trigger = 0;  // 0 none, 1 mode entry, 2 hit entry
  int action_tag_bits = 0;
  int action_spare = 0;
  int action_mode = 0;
  int camera_flags = 0;  // camera-and-function bits (4 pose item, 16 fixed to the camera)
  double camera_distance = 0;  // 0 none
  int sysf = 0;                // #sysf
  int thickness_switch = 0;
  double thickness[2] = {};
  int shadow = 0;       // 0 casts a shadow, 1 none; a head record: 2 each item decides
  int hit_setting = 0;  // 0 pickable while shown, 1 never, -1 always
  double travelled = 0;  // parameter 41
};

class COBJECTA : public ObjectNumbers {
 public:
  COBJECTA(const COBJECTA* source, scene::SceneHost* view, XTrunk* trunk);
  ~COBJECTA();
  COBJECTA(const COBJECTA&) = delete;
  COBJECTA& operator=(const COBJECTA&) = delete;

  // Frees every text and the paste list and clears the numbers; view and
  // trunk stay.
  void FreeStrings();
  // 0 for a null source; else this record becomes a deep copy (view and
  // trunk stay) and 1.
  int CopyFrom(const COBJECTA* source);

  // The parameter's change class, its value through value when given;
  // 0 and nothing written for an unknown index.
  int GetParamByIndex(int index, double* value) const;
  // Sets the parameter and returns its change class; 13-20 and unknown
  // indices return 0 and change nothing.
  int SetParamByIndex(int index, double value);

  void DecodeDispMode();
  void EncodeDispMode();
  // Packs the low bytes of the integer parts of red, green and blue.
  void RebuildPackedColour();
  // Brings red, green and blue into 0-255 and packs them: what a line read
  // holds must write back as a line that reads the same.
  void HoldColourInRange();

  // The camera-and-function value: "flags" or "flags;distance", the
  // distance as a model line writes numbers; kCameraValueSize holds any.
  static constexpr int kCameraValueSize = 160;
  char* FormatCameraValue(char* buffer, int size) const;
  void ParseCameraValue(const char* text);
  // Removes one backslash of every doubled one past the start (a network
  // path's leading pair stays); returns the text.
  static char* CollapseDoubleBackslashes(char* text);

  // Model lines (positional or key=value form).
  int ParseLine(const char* line);
  static bool IsKeyValueLine(const char* line);
  void ParseKeyValueLine(const char* line);
  // Sets one field by its key; the column number of the positional form
  // (55 topangle, 56 btmangle, 0 object, -1 colour and unknown keys).
  int SetKeyValue(const char* key, const char* value);
  // 1 when the word was recognised, 0 when it fell back to box.
  int SetTypeFromWord(const char* word);
  // Legacy "pose2" and "stage2" entries.
  void ParsePoseLine(const char* entry);
  void ParseStageLine(const char* entry);

  // Paste lists.
  void ParsePasteList(const char* text);
  // Formats the list, keeps it as paste_text and returns it.
  const char* FormatPasteList();
  void ClearPasteList();
  int RemovePasteItem(int index);

  scene::SceneHost* const view;  // not copied
  XTrunk* const trunk;           // not copied
  RecordName name{*this};        // a head record: the trunk's #name
  char* elder_name = nullptr;        // item of the parent this item hangs on
  char* paste_text = nullptr;        // the paste list as last written
  // Paste entries the reader does not take (a letter other than A, R and
  // C, no parts, an unknown file kind), each ended by "|": written back
  // after the paste list, never shown, and left by ClearPasteList.
  char* unread_paste = nullptr;
  char* poldat = nullptr;
  char* limit = nullptr;
  char* action = nullptr;
  char* type = nullptr;    // #type
  char* party = nullptr;   // #party
  char* layer = nullptr;   // #layer
  char* group = nullptr;   // #group
  char* frefer = nullptr;  // #frefer: a non-empty one makes the trunk a refer trunk
  char* frmode = nullptr;  // #frmode
  char* comment = nullptr;

 private:
  friend class RecordName;
  // Every change of the name: the host's index of trunk names hears of it.
  void NameChanged();
  void FreeTexts();
  void ReadTrunkAttributes(const char* text);
  void ReadKeyValueTrunkAttributes(const char* text);
  // The key=value form; with_defaults first gives what a line read whole
  // starts from (white items, dispmode 1).
  void ReadKeyValueLine(const char* line, bool with_defaults);
};
