#pragma once
// Writes a trunk's model line ("trunk", or "refer" when the head record
// names a referenced file): its leading lines (each ended by CR LF), then
// the kind word and columns 1-39 joined by the separator.

#include <span>
#include <string>

class COBJECTA;

// Every value comes from the head record except columns 19 and 20, which
// carry the trunk's own #id and hidden state. Appends the leading lines and
// the line to out.
void append_trunk_line(std::string& out, const COBJECTA& head, std::span<const std::string> leading_lines,
                       const char* separator, int trunk_id, bool hidden);
// The same text replaces target (a heap text or null) and is returned.
char* format_trunk_line(char* target, const COBJECTA& head,
                        std::span<const std::string> leading_lines, const char* separator,
                        int trunk_id, bool hidden);
