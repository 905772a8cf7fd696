// The shared string table of the object-record parser; entry 0 is "clear".
#include <cstring>

#include "xview/core/xview.h"

// An exact, case-sensitive search from the front; null gives -1.
int XView::FindSharedString(const char* text) const {
  if (text == nullptr) return -1;
  for (std::size_t i = 0; i < strings.size(); ++i)
    if (strings[i] == text) return static_cast<int>(i);
  return -1;
}

void XView::GrowSharedStrings() {
  // Growing can move the strings, so a pointer from StringAt must not be kept across InternString.
  // With capacity 10 and 9 strings held, 9 + 1 >= 10 reserves 20.
  if (strings.size() + 1 >= strings.capacity()) strings.reserve(strings.capacity() + 10);
}

int XView::InternString(const char* text) {
  // Null shares the entry of the empty text.
  const char* value = text != nullptr ? text : "";
  if (const int found = FindSharedString(value); found >= 0) return found;
  GrowSharedStrings();
  strings.emplace_back(value);
  return static_cast<int>(strings.size()) - 1;
}

const char* XView::StringAt(int index) const {
  if (index < 0 || index >= static_cast<int>(strings.size())) return nullptr;
  return strings[static_cast<std::size_t>(index)].c_str();
}
