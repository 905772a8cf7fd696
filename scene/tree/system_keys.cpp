/*
 * Gives ten fixed attributes of a trunk one interface by key number, whether the value is an
 * integer, a text or the head record's name. Callers turn a name into a key with system_key_index,
 * then read, store, clear or test the value through that key. The integer lookup is tried first,
 * and what is not an integer goes on to the name or the text fields. Values are not cached: each
 * call works directly on the trunk and its head record.
 */
#include "scene/tree/system_keys.h"

#include <array>

#include "common/text/decimal_parse.h"
#include "common/text/free_swap.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

// The order must follow the SystemKey enum, because the key number is the index into this table.
constexpr std::array<const char*, kSystemKeyCount> kNames = {
    "#id", "#type", "#party", "#name", "#frefer", "#frmode", "#sw", "#layer", "#sysf", "#group"};

// A null result is how store and clear learn that the key is not an integer.
std::int32_t* integer_field(XTrunk& trunk, int key) {
  switch (key) {
    case kKeyId: return &trunk.id;
    case kKeySw: return &trunk.sw;
    case kKeySysf: return &trunk.head_record().sysf;
    default: return nullptr;
  }
}

// Any key but the id and sw ones yields sysf, so callers must check system_key_is_integer first.
int integer_value(const XTrunk& trunk, int key) {
  switch (key) {
    case kKeyId: return trunk.id;
    case kKeySw: return trunk.sw;
    default: return trunk.head_record().sysf;
  }
}

// The texts of the head record but its name, which only its own setters
// change.
char** text_field(COBJECTA& r, int key) {
  switch (key) {
    case kKeyType: return &r.type;
    case kKeyParty: return &r.party;
    case kKeyFrefer: return &r.frefer;
    case kKeyFrmode: return &r.frmode;
    case kKeyLayer: return &r.layer;
    case kKeyGroup: return &r.group;
    default: return nullptr;
  }
}

// Adds the name to the text fields for reading only; a key that is no text gives null.
const char* text_value(COBJECTA& r, int key) {
  if (key == kKeyName) return r.name;
  char** text = text_field(r, key);
  return text != nullptr ? *text : nullptr;
}

}  // namespace

const char* system_key_name(int key) {
  return key >= 0 && key < kSystemKeyCount ? kNames[static_cast<std::size_t>(key)] : nullptr;
}

// Returns -1 for a null name as well, and system_key_name turns that -1 into null.
int system_key_index(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kSystemKeyCount; ++i)
    if (str_compare_nocase(name, kNames[static_cast<std::size_t>(i)]) == 0) return i;
  return -1;
}

// Must name the same keys as integer_field and integer_value, or reading and storing would use
// different fields.
bool system_key_is_integer(int key) { return key == kKeyId || key == kKeySw || key == kKeySysf; }

std::string system_key_value(const XTrunk& trunk, int key) {
  if (system_key_is_integer(key)) return std::to_string(integer_value(trunk, key));
  const char* text = text_value(trunk.head_record(), key);
  return text != nullptr ? text : "";
}

void system_key_store(XTrunk& trunk, int key, const char* value) {
  if (std::int32_t* number = integer_field(trunk, key)) {
    *number = text_to_int(value != nullptr ? value : "");
    return;
  }
  // Handled before text_field, which returns null for the name and would let the value be dropped
  // silently.
  if (key == kKeyName) {
    trunk.head_record().name.Set(value != nullptr ? value : "");
    return;
  }
  // The address of the field is needed, since the calls below return the pointer that replaces the
  // old one.
  char** text = text_field(trunk.head_record(), key);
  if (text == nullptr) return;
  if (key == kKeyFrefer && trunk.view != nullptr)
    *text = trunk.view->AbsoluteReferencePath(*text, value != nullptr ? value : "", &trunk);
  else
    *text = str_set(*text, value != nullptr ? value : "");
}

void system_key_clear(XTrunk& trunk, int key) {
  if (std::int32_t* number = integer_field(trunk, key)) {
    *number = 0;
    return;
  }
  if (key == kKeyName) trunk.head_record().name.Free();
  else if (char** text = text_field(trunk.head_record(), key)) *text = free_null(*text);
}

// An integer of 0 counts as empty although system_key_value returns "0" for it, and a text is
// empty when null or of no length.
bool system_key_empty(const XTrunk& trunk, int key) {
  if (system_key_is_integer(key)) return integer_value(trunk, key) == 0;
  const char* text = text_value(trunk.head_record(), key);
  return text == nullptr || *text == '\0';
}
