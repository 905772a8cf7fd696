/*
 * Tests a font face name for an exact match with ＭＳ 明朝.
 */
#include "platform/dc/font_faces.h"

#include <unistd.h>

bool face_is_mincho(const std::string& face) { return face == "ＭＳ 明朝"; }
