#pragma once
// The name of an object record, a heap text owned by the record (null and
// "" both mean none). It is a type of its own so that nothing changes it
// but its setters, and every setter tells the record's host: the host keeps
// an index of the names trunks bear, which must see every change of a head
// record's name. Reading gives a const text; the destructor frees the text
// without a word, since the host may be gone by then.

#include <string_view>

class COBJECTA;

class RecordName {
 public:
  explicit RecordName(COBJECTA& owner) : owner_(owner) {}
  ~RecordName();
  RecordName(const RecordName&) = delete;
  RecordName& operator=(const RecordName&) = delete;

  operator const char*() const { return text_; }
  const char* get() const { return text_; }

  // A copy of the text; null gives none.
  void Set(const char* text);
  // A copy of a parsed field; an empty field gives none (null), as a line
  // read leaves its other texts.
  void SetField(std::string_view field);
  void Free();

 private:
  void Changed();

  COBJECTA& owner_;
  char* text_ = nullptr;
};
