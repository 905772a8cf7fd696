// The trunk attributes of column 31 of a trunk or refer line, and their
// key=value form.
#include <string_view>

#include "common/files/path_text.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/lines/field_reader.h"
#include "scene/lines/text_fields.h"
#include "scene/record/cobjecta.h"

namespace {

const TokSeps& entry_separators() {
  static const TokSeps seps("|");
  return seps;
}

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

// A reference path made absolute against the trunk's file folder.
char* absolute_reference(scene::SceneHost* view, char* old, const char* path, XTrunk* trunk) {
  if (view != nullptr) return view->AbsoluteAttributePath(old, path, trunk);
  return *path != '\0' ? str_set(old, path) : free_null(old);
}

void clear_trunk_attributes(COBJECTA& record) {
  for (char** field : {&record.type, &record.party, &record.frefer, &record.frmode, &record.layer,
                       &record.group})
    *field = free_null(*field);
  record.sysf = 0;
}

}  // namespace

void COBJECTA::ReadTrunkAttributes(const char* text) {
  clear_trunk_attributes(*this);
  std::string copy(text != nullptr ? text : "");
  FieldReader entries(copy.data(), entry_separators());
  while (!entries.Done()) {
    char* entry = entries.Next();
    if (*entry == '\0') continue;
    FieldReader parts(entry, key_separators());
    const std::string_view key = parts.Next();
    if (key_is(key, "R")) {
      parts.Next();
      frefer = absolute_reference(view, frefer, parts.Next(), trunk);
      CollapseDoubleBackslashes(frefer);
      continue;
    }
    char* value = parts.Next();
    if (key_is(key, "#frefer")) frefer = absolute_reference(view, frefer, value, trunk);
    else if (key_is(key, "#type")) type = set_text_field(type, value);
    else if (key_is(key, "#party")) party = set_text_field(party, value);
    else if (key_is(key, "#frmode")) frmode = set_text_field(frmode, value);
    else if (key_is(key, "#layer")) layer = set_text_field(layer, value);
    else if (key_is(key, "#group")) group = set_text_field(group, value);
    else if (key_is(key, "#name")) name = set_text_field(name, value);
    else if (key_is(key, "#id")) domebtm = field_double(value);
    else if (key_is(key, "#sysf")) sysf = field_int(value);
  }
}

void COBJECTA::ReadKeyValueTrunkAttributes(const char* text) {
  clear_trunk_attributes(*this);
  std::string copy(text != nullptr ? text : "");
  FieldReader entries(copy.data(), entry_separators());
  while (!entries.Done()) {
    char* entry = entries.Next();
    if (*entry == '\0') continue;
    FieldReader parts(entry, part_separators());
    std::string_view key = parts.Next();
    if (!key.empty() && key[0] == '#') key.remove_prefix(1);
    char* value = parts.Next();
    if (key_is(key, "frefer")) frefer = absolute_reference(view, frefer, value, trunk);
    else if (key_is(key, "type")) type = set_text_field(type, value);
    else if (key_is(key, "party")) party = set_text_field(party, value);
    else if (key_is(key, "frmode")) frmode = set_text_field(frmode, value);
    else if (key_is(key, "layer")) layer = set_text_field(layer, value);
    else if (key_is(key, "group")) group = set_text_field(group, value);
    else if (key_is(key, "sysf")) sysf = field_int(value);
  }
}
