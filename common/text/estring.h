#pragma once
// Growable byte-string buffer for assembling texts. Callers read buffer and
// length directly; after writing into the buffer themselves (following
// Reserve) they call UpdateLength. buffer[length] is always NUL.

class EString {
 public:
  explicit EString(int grow_step);
  EString();
  virtual ~EString();
  EString(const EString&) = delete;
  EString& operator=(const EString&) = delete;

  void SetGrowStep(int step);
  // Makes room for n more bytes, growing by the step beyond the need.
  void Reserve(int n);
  // Appends n bytes of text (n < 0: all); with 0 <= at < length the
  // content is first cut to at bytes. Returns the new length.
  int Append(const char* text, int at = -1, int n = -1);
  // Appends each present text whole.
  int Concat(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
             const char* t4 = nullptr, const char* t5 = nullptr, const char* t6 = nullptr,
             const char* t7 = nullptr);
  // Replaces the content with n bytes of text (n < 0: all), sized exactly.
  int Assign(const char* text, int n = -1);
  // Takes the first NUL at or after length as the new length.
  int UpdateLength();

  int grow_step = 1024;
  int slack = 102;
  int length = 0;
  int capacity = 0;
  char* buffer = nullptr;

 private:
  void Resize(int new_capacity);
};
