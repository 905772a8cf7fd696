#pragma once
// The ten system keys of a trunk's attribute ledger, in their table order
// (the attribute table gives them indices 0-9). Their values live in the
// trunk ("#id", "#sw") and in its head item's record (the rest).

#include <string>

class XTrunk;

inline constexpr int kSystemKeyCount = 10;
enum SystemKey {
  kKeyId = 0,
  kKeyType,
  kKeyParty,
  kKeyName,
  kKeyFrefer,
  kKeyFrmode,
  kKeySw,
  kKeyLayer,
  kKeySysf,
  kKeyGroup,
};

const char* system_key_name(int key);
// Index of the key the name spells ignoring case; -1 for other names.
int system_key_index(const char* name);
bool system_key_is_integer(int key);

// The value as text: integers in decimal, an absent text as "".
std::string system_key_value(const XTrunk& trunk, int key);
// Stores a value: integers through the standard integer conversion,
// "#frefer" made absolute against the trunk's file folder.
void system_key_store(XTrunk& trunk, int key, const char* value);
// Integers to 0, texts freed.
void system_key_clear(XTrunk& trunk, int key);
bool system_key_empty(const XTrunk& trunk, int key);
