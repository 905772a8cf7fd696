// Names for trunks without one: the time stamp and the lowest counter no
// trunk's name takes (the index of names in use, xview/core/trunk_name_index.h).
#include <cstdio>

#include "common/text/heap_string.h"
#include "xview/core/xview.h"

char* XView::MakeUniqueName(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return buffer;
  const platform::LocalTime now = GetNow();
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "z-%08d-%06d-%03d-", now.year * 10000 + now.month * 100 + now.day,
                now.hour * 10000 + now.minute * 100 + now.second, static_cast<int>(now.milliseconds));
  for (int counter = trunk_names.LowestMaybeFree(prefix);; ++counter) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%02d", prefix, counter);
    if (trunk_names.InUse(name)) continue;
    trunk_names.HandedOut(counter);
    str_copy_bounded(buffer, name, size);
    return buffer;
  }
}
