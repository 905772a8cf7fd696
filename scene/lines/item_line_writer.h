#pragma once
// Writes an item's model line: its leading lines (each ended by CR LF),
// then the kind word and columns 1-39 joined by the separator.

#include <span>
#include <string>

class COBJECTA;

// Appends the leading lines and the line to out; a record of kind 0 adds
// nothing.
void append_item_line(std::string& out, COBJECTA& record, std::span<const std::string> leading_lines,
                      const char* separator);
// Start loading, without waiting for it, what append_item_line reads: the
// record's own bytes, then (once those are in) the texts it points to.
// Records and their texts lie scattered over the heap: a writer that asks
// for a batch of them ahead has their cache misses overlap instead of
// waiting for each in turn.
void prefetch_item_record(const COBJECTA& record);
void prefetch_item_texts(const COBJECTA& record);
// The same text replaces target (a heap text or null) and is returned; for a
// record of kind 0 target is freed and null returned. The record's
// dispmode is encoded from its display flags and its paste text renewed.
char* format_item_line(char* target, COBJECTA& record, std::span<const std::string> leading_lines,
                       const char* separator);
