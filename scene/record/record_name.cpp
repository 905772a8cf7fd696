/*
 * Replaces or frees the one heap text behind a record's name, then calls the owner, which
 * therefore finds the new text already in place.
 */
#include "scene/record/record_name.h"

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/record/text_fields.h"

RecordName::~RecordName() { free_null(text_); }

void RecordName::Set(const char* text) {
  text_ = str_set(text_, text);
  Changed();
}

void RecordName::SetField(std::string_view field) {
  text_ = set_text_field(text_, field);
  Changed();
}

void RecordName::Free() {
  // With no text held nothing changes, so the owner is not told.
  if (text_ == nullptr) return;
  text_ = free_null(text_);
  Changed();
}

void RecordName::Changed() { owner_.NameChanged(); }
