#pragma once
// One entry of an item's paste list: a figure, image or text pasted on a
// range of the item's faces. Entries are held by value in an array owned by
// the item's object record.

class XLeaves;  // an item of the scene model

struct PasteItem {
  char* text = nullptr;        // heap string: file name (kinds 1, 2) or the text as written
  int* range_starts = nullptr;  // heap block: first face number of each range
  int* range_ends = nullptr;    // heap block: last face number of each range
  int range_count = 0;          // 0-32
  double numbers[7] = {};       // the entry's seven numbers in text order
  double kept[2] = {};          // numbers 1 and 2 as read
  int kind = 0;                 // 0 none, 1 CAD figure, 2 image, 3 text, 4 bitmap, 5 stroke text
  int string_index = -1;        // index in the view's string table
  int kind_letter = 0;          // 'A', 'R' or 'C'
  int colour = -1;              // packed colour for letter C
  int mirror = 0;               // the eighth number

  // Display state filled while faces are built.
  int texture_id = 0;
  double effective_width = 0;
  double effective_height = 0;
  double place_width = 0;
  double place_height = 0;
  double place_u = 0;
  double place_v = 0;
  int fixed_u_set = 0;
  double fixed_u = 0;
  int fixed_v_set = 0;
  double fixed_v = 0;
};

// Frees the text and both range arrays, then zeroes every field.
void paste_item_free(PasteItem* item);
