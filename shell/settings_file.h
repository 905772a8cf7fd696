#pragma once
// One use of the settings file: read whole on construction (the user's
// copy, else the one beside the program), changed, written whole to the
// user's settings folder. One object at a time (the table is shared).
// The keys that hold paths, and every [drives] mapping, are read and
// written whole: a folder's name may hold "=".
// A line holding a zero byte is not taken as a setting and goes back to
// the file as it was (unless its key is written); standard error names
// the file and the line, once a run.

#include <string>

#include "common/ini/inirw.h"

struct SettingsFile {
  SettingsFile();
  // The folder is made (mode 0700) when missing and the file replaced
  // atomically; false, with a line on standard error, when that failed
  // (the old file stays). Every refused entry gets a line there too, with
  // the reason (a refused value left its key as it was).
  bool Write();

  Cinirw ini;
};
