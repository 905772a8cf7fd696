#pragma once
// Condition expressions that select trunks and items, such as
// "-type=door(knob)" or "x.eq.1.or.y.eq.2.and.z.eq.3".

// Comparison codes: 1-6 numeric .eq. .ne. .ge. .gt. .le. .lt.; 11-16 the
// same as text without case; 0 none.
struct CondList {
  int count = 0;
  int capacity = 0;
  char** names = nullptr;   // heap strings; "#top" for the top rule
  char** values = nullptr;  // heap strings
  int* ops = nullptr;
  int* joins = nullptr;     // 1 and, 0 or; combined left to right
  char* text = nullptr;     // target-item selector, or null
  int trunk_id = -1;
  int item_id = -1;
  int all_match = 0;        // 1 when the expression was empty
  int start_trunk = -1;     // subtree searched; 0 the whole tree
};

void cond_list_init(CondList* list);
// Frees every name, value, array and the selector; init again before reuse.
void cond_list_free(CondList* list);
// Grows all four arrays by half (10 at least) when count + 2 reaches the
// capacity.
void cond_list_grow(CondList* list);
// Stores copies of name and value; returns the new count.
int cond_list_add(CondList* list, const char* name, const char* value, int op, int join);

// Parses len bytes of text from pos (trunk_id, item_id: the caller's
// context; parent_trunk: the trunk above the item's own, for "+").
void cond_parse(CondList* list, const char* text, int pos, int len, int trunk_id, int item_id,
                int parent_trunk);
// Parses the next tab, comma or colon field within *len bytes from *pos
// (len < 0: to the end of the text); *pos and *len become the field's start
// and length. Returns the position after the field, or -1.
int cond_parse_field(CondList* list, const char* text, int* pos, int* len, int trunk_id,
                     int item_id, int parent_trunk);
