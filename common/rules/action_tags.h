#pragma once
// Action tags ("[web=...]", "<wav=...>") and the action attribute of items.

// Kind of the tag at text[pos], looked at within len bytes: 0 when no "["
// or "<" stands there. *value_start (may be null) is where the value
// begins (-1 when there is no tag); *end (may be null) is the position
// after the closing "]" or ">" within len, else -1.
int action_tag_kind(const char* text, int pos, int len, int* value_start, int* end);

// Reads "|"-separated entries whose keys are m, m1, m2 (kind 1) or h, h1,
// h2 (kind 2, followed by a ";" field holding an action tag). Gives the
// kind and number of the last recognised entry (0 and 1 without one), the
// OR of the tags' kinds, and the spare 0.
void action_attr_parse(const char* text, int* entry_kind, int* tag_kinds, int* spare,
                       int* entry_number);
