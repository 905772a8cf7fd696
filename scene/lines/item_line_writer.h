#pragma once
// Writes an item's model line: its leading lines (each ended by CR LF),
// then the kind word and columns 1-39 joined by the separator.

#include <span>
#include <string>

class COBJECTA;

// The text replaces target (a heap text or null) and is returned; for a
// record of kind 0 target is freed and null returned. The record's
// dispmode is encoded from its display flags and its paste text renewed.
char* format_item_line(char* target, COBJECTA& record, std::span<const std::string> leading_lines,
                       const char* separator);
