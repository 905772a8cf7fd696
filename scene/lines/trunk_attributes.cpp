// The trunk attributes of column 31 of a trunk or refer line, and their
// key=value form.
#include <string_view>

#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/record/field_reader.h"
#include "scene/record/text_fields.h"
#include "scene/record/cobjecta.h"

namespace {

const TokSeps& entry_separators() {
  static const TokSeps seps("|");
  return seps;
}

// Both characters split, so "#type;a" and "#type=a" read alike.
const TokSeps& key_separators() {
  static const TokSeps seps(";", "=");
  return seps;
}

const TokSeps& part_separators() {
  static const TokSeps seps(";");
  return seps;
}

bool key_is(std::string_view key, std::string_view word) {
  return path_text::equal_nocase(key, word);
}

// A reference path made absolute against the folder of the file holding
// the trunk's line.
char* absolute_reference(scene::SceneHost* view, char* old, const char* path, XTrunk* trunk) {
  // Without a view there is no folder to resolve against: the path is kept as given, and an empty
  // one leaves the field null.
  if (view != nullptr) return view->AbsoluteReferencePath(old, path, trunk);
  return *path != '\0' ? str_set(old, path) : free_null(old);
}

// Run before each read, so an attribute the new text lacks ends up absent. The record's name and
// domebtm are not cleared and keep their values.
void clear_trunk_attributes(COBJECTA& record) {
  for (char** field : {&record.type, &record.party, &record.frefer, &record.frmode, &record.layer,
                       &record.group})
    *field = free_null(*field);
  record.sysf = 0;
}

}  // namespace

namespace {

// The attributes both entry forms set, by their key without "#".
bool set_trunk_attribute(COBJECTA& r, std::string_view key, char* value) {
  if (key_is(key, "frefer")) r.frefer = absolute_reference(r.view, r.frefer, value, r.trunk);
  else if (key_is(key, "type")) r.type = set_text_field(r.type, value);
  else if (key_is(key, "party")) r.party = set_text_field(r.party, value);
  else if (key_is(key, "frmode")) r.frmode = set_text_field(r.frmode, value);
  else if (key_is(key, "layer")) r.layer = set_text_field(r.layer, value);
  else if (key_is(key, "group")) r.group = set_text_field(r.group, value);
  else if (key_is(key, "sysf")) r.sysf = field_int(value);
  else return false;
  // True ends the work of ReadTrunkAttributes on this entry; false lets it go on to #name and #id.
  return true;
}

}  // namespace

namespace {

// Clears the attributes, then hands every non-empty "|"-entry of the text
// to read.
template <class Read>
void read_entries(COBJECTA& record, const char* text, Read read) {
  clear_trunk_attributes(record);
  // The readers end fields in place, so they work on a copy. The entries die with it, so setters
  // must copy what they keep. Null text only clears.
  std::string copy(text != nullptr ? text : "");
  FieldReader entries(copy.data(), entry_separators());
  while (!entries.Done()) {
    char* entry = entries.Next();
    if (*entry != '\0') read(entry);
  }
}

}  // namespace

void COBJECTA::ReadTrunkAttributes(const char* text) {
  read_entries(*this, text, [this](char* entry) {
    FieldReader parts(entry, key_separators());
    const std::string_view key = parts.Next();
    // In "R;;a.mpp" the second part is skipped and the third is the path.
    if (key_is(key, "R")) {
      parts.Next();
      frefer = absolute_reference(view, frefer, parts.NextMarkedText(), trunk);
      CollapseDoubleBackslashes(frefer);
      return;
    }
    char* value = parts.NextMarkedText();
    // The "#" is required here: "#layer;A" sets layer, while "layer;A" is ignored. #name and #id
    // are tried only after the shared keys fail.
    if (key.empty() || key[0] != '#' || set_trunk_attribute(*this, key.substr(1), value)) return;
    if (key_is(key, "#name")) name.SetField(value);
    else if (key_is(key, "#id")) domebtm = field_double(value);
  });
}

// Takes the shared keys alone: the result of the setter is dropped, so #name, #id and unknown keys
// change nothing.
void COBJECTA::ReadKeyValueTrunkAttributes(const char* text) {
  read_entries(*this, text, [this](char* entry) {
    FieldReader parts(entry, part_separators());
    std::string_view key = parts.Next();
    // The "#" is optional in this form, so "#type;a" and "type;a" set the same field.
    if (!key.empty() && key[0] == '#') key.remove_prefix(1);
    set_trunk_attribute(*this, key, parts.Next());
  });
}
