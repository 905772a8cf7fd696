#include <GL/gl.h>
#include <string>

#include "common/files/paths.h"
#include "common/text/words.h"
#include "platform/dc/font_faces.h"

// 設定: the settings file's own name, converted where it is given.
std::string settings_name() { return utf8_to_cp932("設定") + ".ini"; }
// A quote between digits separates them and starts no literal: 1'000'000.
constexpr long kMillion = 1'000'000;
const char kEscaped[] = "\x90\xdd\x92\xe8";  // "設定" in CP932
