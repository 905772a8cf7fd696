#pragma once
// Columns the item and trunk lines write alike.

#include <string>

class COBJECTA;

std::string fix_text(const COBJECTA& record);     // column 32
std::string camera_text(const COBJECTA& record);  // column 36
std::string shadow_text(const COBJECTA& record);  // column 39
