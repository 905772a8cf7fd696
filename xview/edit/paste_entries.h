#pragma once
// Comparing and placing entries of an item's paste list for the image
// pastes onto faces.

#include "common/rules/paste_item.h"

class COBJECTA;

// Same face ranges, offsets, angle, rotation centre, colour and mirror
// switch; width and height are not compared.
bool PasteItemEquals(const PasteItem* a, const PasteItem* b);
// True when one of the entry's ranges holds the face number.
bool PasteItemCovers(const PasteItem& item, int face_number);
// Takes the entry (and what it owns) in front of the record's list.
void InsertPasteItemFront(COBJECTA& record, const PasteItem& item);
// Moves entry index to the front, the ones before it moving back by one.
void MovePasteItemFront(COBJECTA& record, int index);
