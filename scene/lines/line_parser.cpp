// The positional form of trunk, refer and item lines.
#include <array>
#include <cstring>
#include <string>

#include "common/rules/action_tags.h"
#include "common/text/heap_string.h"
#include "scene/record/field_reader.h"
#include "scene/record/text_fields.h"
#include "scene/record/cobjecta.h"

namespace {

const TokSeps& column_separators() {
  static const TokSeps seps("\t", ",");
  return seps;
}

const TokSeps& group_separators() {
  static const TokSeps seps(";");
  return seps;
}

// A dtop group number with its optional "d" mark.
double read_marked(char* part, int* mark) {
  // The mark is taken off before the number is read: "d2.5" sets *mark to 1 and returns 2.5.
  if (part[0] == 'd' || part[0] == 'D') {
    *mark = 1;
    ++part;
  }
  return field_double(part);
}

}  // namespace

// True when a "=" comes before the second TAB or comma. "box,w=5" is such a line; "box,1,2,a=b" is
// not, as the scan stops at its second comma, so a "=" in a later text column does not count.
bool COBJECTA::IsKeyValueLine(const char* line) {
  if (line == nullptr) return false;
  int separators = 0;
  for (const char* p = line; *p != '\0'; ++p) {
    if (*p == '=') return true;
    if ((*p == '\t' || *p == ',') && ++separators == 2) return false;
  }
  return false;
}

int COBJECTA::ParseLine(const char* line) {
  // Runs before the checks, so a null or blank line, which returns 0, has also been through it.
  FreeStrings();
  if (line == nullptr) return 0;
  while (*line == ' ' || *line == '\t') ++line;
  if (*line == '\0') return 0;
  if (IsKeyValueLine(line)) {
    ReadKeyValueLine(line, true);
    // Done after the whole line, since the colour keys may come in any order.
    HoldColourInRange();
    return 1;
  }
  // The fields are cut in a private copy; most lines fit on the stack.
  const std::size_t length = std::strlen(line);
  // A line of up to 511 bytes fits here with its NUL; a longer one goes to heap. Both are declared
  // at this level because the readers work inside the copy until the last column.
  std::array<char, 512> local;
  std::string heap;
  char* copy = local.data();
  if (length < local.size()) {
    std::memcpy(copy, line, length + 1);
  } else {
    heap.assign(line, length);
    copy = heap.data();
  }
  FieldReader columns(copy, column_separators());
  // The kind has to be known before the paste column, whose meaning depends on it.
  SetTypeFromWord(columns.Next());
  // Each read takes the next column, so the order of these statements is the line format; a change
  // here needs the same change in append_item_line.
  for (int i = 0; i < 3; ++i) position[i] = columns.NextDouble();
  for (int i = 0; i < 3; ++i) rotation[i] = columns.NextDouble();
  for (int i = 0; i < 3; ++i) base_position[i] = columns.NextDouble();
  for (int i = 0; i < 3; ++i) base_rotation[i] = columns.NextDouble();
  for (int i = 0; i < 3; ++i) sizes[i] = columns.NextDouble();
  {
    // The group takes one whole column and splits it at ";", so the number of its parts does not
    // shift the columns that follow.
    FieldReader group = columns.NextParts(group_separators());
    wtop = group.NextDouble();
    for (double& extra : wtop_extras) extra = group.NextDouble();
  }
  {
    FieldReader group = columns.NextParts(group_separators());
    dtop = read_marked(group.Next(), &dtop_mark);
    dtop_extras[0] = group.NextDouble();
    dtop_extras[1] = read_marked(group.Next(), &third_dtop_mark);
    dtop_extras[2] = group.NextDouble();
  }
  div = columns.NextDouble();
  {
    FieldReader group = columns.NextParts(group_separators());
    domebtm = group.NextDouble();
    btmangle = group.NextDouble();
  }
  {
    FieldReader group = columns.NextParts(group_separators());
    dometop = group.NextDouble();
    topangle = group.NextDouble();
  }
  dispmode = columns.NextDouble();
  DecodeDispMode();
  colour.red = columns.NextDouble();
  colour.green = columns.NextDouble();
  colour.blue = columns.NextDouble();
  HoldColourInRange();
  colour.ambient = columns.NextDouble();
  colour.diffuse = columns.NextDouble();
  colour.specular = columns.NextDouble();
  colour.trans = columns.NextDouble();
  // Read as marked text because append_name_field may have written the name quoted with a ";"
  // behind it to keep its outer blanks.
  name.SetField(columns.NextMarkedText());
  elder_name = set_text_field(elder_name, columns.NextMarkedText());
  if (kind == kObjectTrunk) ReadTrunkAttributes(columns.Next());
  else ParsePasteList(columns.Next());
  fix_flags_parse(columns.Next(), fix_flags, &fix_mode);
  poldat = set_text_field(poldat, columns.NextText());
  limit = set_text_field(limit, columns.NextText());
  action = set_text_field(action, columns.NextText());
  // Works on the stored action, so it must follow the assignment above.
  action_attr_parse(action, &action_trigger, &action_tag_bits, &action_spare, &action_mode);
  ParseCameraValue(columns.Next());
  comment = set_text_field(comment, columns.NextText());
  {
    char* field = columns.Next();
    // Reset first, so an empty column means off with both values 0. "2" switches it on with 2 and
    // 2, "2;3" with 2 and 3.
    thickness_switch = 0;
    thickness[0] = thickness[1] = 0;
    if (*field != '\0') {
      FieldReader group(field, group_separators());
      thickness_switch = 1;
      thickness[0] = group.NextDouble();
      thickness[1] = group.NextDouble(thickness[0]);
    }
  }
  {
    FieldReader group = columns.NextParts(group_separators());
    shadow = group.NextInt();
    hit_setting = group.NextInt();
  }
  return 1;
}
