#pragma once
// Settings files of sections and "key=value" lines. Every Cinirw works on
// one process-wide table, which each new object empties, so objects are
// used one at a time: construct, Read, query or change, Write, destroy.
// Names and keys compare without ASCII case and keep their first spelling.

#include <string>
#include <string_view>
#include <vector>

struct IniRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Entry i of a section is keys[i] and values[i]; lines[i] is the line the
// file held for it ("" for an entry the program added). A line whose key
// is empty is kept as an entry no lookup finds.
// A line holding a zero byte (a crash or a disk fault leaves them) is not
// a setting: held_back[i] is set, its value is "", no lookup finds it, and
// it is written back as read until a Put of its key gives it a value. Its
// key is the text before its "=" when the zero byte comes after it, else "".
struct IniSection {
  std::string name;
  std::string header;  // the line that first opened it in the file, or ""
  std::vector<std::string> keys;
  std::vector<std::string> values;
  std::vector<std::string> lines;
  std::vector<bool> held_back;
};

struct IniSectionTable {
  std::string path;  // stored path last given to Read (below 1024 bytes)
  std::vector<std::string> leading_lines;  // the lines before the first section
  std::vector<IniSection> sections;
};
IniSectionTable& ini_section_table();

// True when the text can stand inside one line of a settings file: it
// holds no CR, LF or NUL, which would end the line early and let the rest
// be read as sections and keys of its own.
bool ini_fits_one_line(std::string_view text);
// Why the line written for a key and value would not read back as the
// same key and value; the value's fault is named before the key's. A
// whole value (see IniWholeKey) may hold "=".
struct IniFault {
  enum Kind {
    kNone,
    kLineEnd,  // a CR, LF or NUL would end the line
    kEquals,   // the reader cuts at "="
    kEnds,     // the reader trims blanks, tabs and double quotes at the ends
    kKeyForm,  // an empty key, one that opens a section, or one whose quote hides its "="
  } kind = kNone;
  bool in_key = false;
};
IniFault ini_fault(std::string_view key, std::string_view value, bool whole_value = false);
// The value's own fault, whatever key it is kept under.
IniFault ini_value_fault(std::string_view value, bool whole_value = false);
// "its value holds \"=\"" and the like, for report lines.
std::string ini_fault_text(IniFault fault);
// True when the key and value read back the same: no fault.
bool ini_reads_back(std::string_view key, std::string_view value);
// The value of a key line taken to the line end, "=" and all, trimmed as
// a value is: for the sections whose values may hold "=".
std::string ini_whole_value(std::string_view line);
// A key whose value is the whole rest of its line after the key's "=",
// written whole: a path may hold "=", where other values end at a second
// one. An empty key stands for every key of the section.
struct IniWholeKey {
  std::string section;
  std::string key;
};

// The text with CR, LF and NUL spelled "\r", "\n" and "\0", for report lines.
std::string ini_spell_line_ends(std::string_view text);

class Cinirw {
 public:
  Cinirw();
  virtual ~Cinirw();
  Cinirw(const Cinirw&) = delete;
  Cinirw& operator=(const Cinirw&) = delete;

  // Empties the table (the remembered path stays).
  void Clear();
  // Loads a file into the emptied table; null reuses the remembered path and
  // "" keeps it. 1 when a non-empty file was read. Lines end at CR or LF
  // only: a zero byte holds its line back (see IniSection) and the lines
  // after it are read as usual.
  int Read(const char* path);
  // The numbers (from 1) of the lines the last Read held back.
  const std::vector<int>& held_back_lines() const { return held_back_lines_; }
  // Writes the lines before the first section, then every section with
  // keys, to the remembered path with CR LF line ends, atomically, then
  // empties the table. An entry whose key and value are still those of its
  // line in the file is written as that line; any other as "key=value".
  // 0 when the file cannot be written, or when an entry put into the table
  // by hand holds a line end (it is listed in refused()), leaving both the
  // table and the old file as they were.
  int Write();

  // The value (or the default, or "") into buffer, cut to size - 1 bytes;
  // 1 when the key was found. An empty section name finds nothing.
  int Lookup(const char* section, const char* key, const char* default_text, char* buffer,
             int size);
  // section null: the default section; "": none.
  char* GetString(const char* key, char* buffer, int size, const char* section = nullptr,
                  const char* default_text = nullptr);
  // GetString with the value whole.
  std::string GetText(const char* key, const char* section = nullptr, const char* default_text = nullptr);
  int GetInt(const char* key, int* result, const char* section, double default_value);
  double GetDouble(const char* key, double* result, const char* section, double default_value);
  // "left,top,right,bottom"; default "0,0,200,100".
  int GetRect(const char* key, IniRect* rect, const char* section,
              const char* default_text = nullptr);

  // Sets the key's value, adding key and section when missing; 0 for an
  // empty section name. A section that does not fit one line, or a key or
  // value that would not read back the same, is refused: 0, the table
  // stays as it was (the key keeps its earlier value) and the entry is
  // listed in refused() with its fault.
  int Put(std::string_view section, std::string_view key, std::string_view value);
  int SetString(std::string_view key, std::string_view value, const char* section = nullptr);
  int SetDouble(const char* key, double value, const char* section = nullptr);
  int SetRect(const char* key, const IniRect& rect, const char* section = nullptr);

  // Capacity growth: sections by 100 when count + 10 reaches the capacity,
  // keys by 20 when count + 4 does.
  void GrowKeys(int section);
  void GrowSections();

  // Used wherever a null section name is passed.
  std::string default_section;
  // The keys read and written whole; set before Read.
  std::vector<IniWholeKey> whole_keys;

  struct Refusal {
    std::string entry;  // "[section] key", line ends spelled out
    IniFault fault;
  };
  // Every entry this object refused, for the caller to report.
  const std::vector<Refusal>& refused() const { return refused_; }

 private:
  const char* SectionOrDefault(const char* section) const;
  // The value's text, or the default written as a number.
  std::string GetNumberText(const char* key, const char* section, double default_value);
  IniSection* FindSection(const char* name);
  // The value of the key in the section; null when it has none.
  const std::string* FindValue(const char* section, const char* key);
  IniSection& AddSection(std::string_view name, std::string_view header = {});
  void AddKey(int section, std::string_view key, std::string_view value, std::string_view line = {},
              bool held_back = false);
  bool IsWhole(std::string_view section, std::string_view key) const;
  // True when the entry still holds what Read took from its line.
  bool KeepsItsLine(const IniSection& s, std::size_t i) const;
  // Lists the entry in refused(); false.
  bool Refuse(std::string_view section, std::string_view key, IniFault fault);

  std::vector<Refusal> refused_;
  std::vector<int> held_back_lines_;
};
