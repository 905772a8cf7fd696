#pragma once
// Placement parameters named in action texts and their value words.

// dx dy dz 1-3, rx ry rz 4-6, odx ody odz 7-9, orx ory orz 10-12, fw 41,
// light 42, #shadow_tukihi 43, #shadow_jikoku 44. The first letter (d, r,
// o, #) must be as written; the rest compares without case. Other names
// read as a number 0-44; anything else gives 0.
int attr_index_by_name(const char* name);

// "min", "max", "now" (by their first three letters, any case) or a
// number; *now_flag is 1 only for "now".
double value_word_parse(const char* text, double minimum, double maximum, double current,
                        int* now_flag);
// The same, and "add<number>" gives base + number.
double value_word_parse_add(const char* text, double minimum, double maximum, double current,
                            double base, int* now_flag);
