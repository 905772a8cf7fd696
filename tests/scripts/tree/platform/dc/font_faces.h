/*
 * Declares a UTF-8 to CP932 conversion and a font face test.
 */
#pragma once
#include <string>

std::string utf8_to_cp932(const char* text);
bool face_is_mincho(const std::string& face);
