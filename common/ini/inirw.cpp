/*
 * Parses settings text into the process-wide section table, answers look-ups from it and writes it
 * back, keeping untouched lines as they were read. Read cuts the body into lines, key_line splits
 * each into key and value, and AddKey stores them in parallel vectors. The getters end in
 * FindValue; the setters end in Put, which runs ini_fault first so that an accepted entry parses
 * back to itself. Write needs a remembered path and empties the table on success, so a caller that
 * wants to go on querying must Read again.
 */
#include "common/ini/inirw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/text/decimal_parse.h"
#include "common/text/field_scan.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "common/text/tokenizer.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/path_map.h"

namespace {

// Counts the terminator: Read accepts at most 1023 bytes of path.
constexpr std::size_t kPathLimit = 1024;
constexpr std::uint64_t kFileLimit = std::uint64_t{64} << 20;

// A field of line cut at the separator, trimmed as tok_next trims it, and
// the position after it (-1 at the end).
std::string_view line_field(const char* line, int* pos, const char* separator) {
  int start = *pos;
  int len = 0;
  *pos = tok_next(line, &start, &len, {separator});
  // The view points into line and must not outlive that buffer.
  return std::string_view(line + start, static_cast<std::size_t>(len));
}

// The key points into the parsed line and lives only as long as it does; the value is a copy.
struct KeyLine {
  std::string_view key;
  std::string value;
};

// The name of the section a line beginning with "[" opens.
std::string section_name(const std::string& line) {
  // Starts at 1 to step over the "[", so "[Main]" gives "Main".
  int field = 1;
  return std::string(line_field(line.c_str(), &field, "]"));
}

// The key and value the reader takes from a line that opens no section.
KeyLine key_line(const char* line, bool whole_value) {
  int field = 0;
  KeyLine read;
  read.key = line_field(line, &field, "=");
  // Nothing follows the key: a line "abc" gives the key "abc" and an empty value.
  if (field < 0) return read;
  // The plain form stops at the next "=": "a=b=c" yields "b", while the whole form yields "b=c".
  read.value = whole_value ? ini_whole_value(line) : std::string(line_field(line, &field, "="));
  return read;
}

// The text before the line's "=" ("" without one): a line held back for
// its zero byte keeps this key when the zero byte comes after the "=".
std::string_view key_of_line(const char* line) {
  int field = 0;
  const std::string_view key = line_field(line, &field, "=");
  // strchr stops at a zero byte, so an "=" behind one does not count and the key comes out empty.
  return std::strchr(line, '=') != nullptr ? key : std::string_view();
}

bool holds_zero(std::string_view line) { return line.find('\0') != std::string_view::npos; }

bool same_name(const std::string& a, std::string_view b) {
  // The view is copied because the comparison takes terminated text.
  return str_compare_nocase(a.c_str(), std::string(b).c_str()) == 0;
}

}  // namespace

bool ini_fits_one_line(std::string_view text) {
  // The explicit length 3 makes the zero byte part of the set; without it the literal would end
  // before that byte.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

namespace {

bool trimmed_at_ends(std::string_view text) {
  // The empty test comes first because front and back need at least one character.
  return !text.empty() && (field_scan::is_front_trim(text.front()) || field_scan::is_front_trim(text.back()));
}

// The fault of a key or value by itself, line ends first.
IniFault::Kind text_fault(std::string_view text, bool whole_value = false) {
  if (!ini_fits_one_line(text)) return IniFault::kLineEnd;
  if (!whole_value && text.find('=') != std::string_view::npos) return IniFault::kEquals;
  if (trimmed_at_ends(text)) return IniFault::kEnds;
  return IniFault::kNone;
}

}  // namespace

IniFault ini_value_fault(std::string_view value, bool whole_value) {
  return {text_fault(value, whole_value), false};
}

IniFault ini_fault(std::string_view key, std::string_view value, bool whole_value) {
  // A line end in the key is reported even before a fault of the value; the key's other faults
  // come after the value's.
  if (!ini_fits_one_line(key)) return {IniFault::kLineEnd, true};
  if (const IniFault fault = ini_value_fault(value, whole_value); fault.kind != IniFault::kNone) return fault;
  // Read takes a line that begins with "[" as a section header, so such a key would never come
  // back as a key.
  if (key.empty() || key.front() == '[') return {IniFault::kKeyForm, true};
  if (const IniFault::Kind kind = text_fault(key); kind != IniFault::kNone) return {kind, true};
  // A lone double quote in the key would hide its "=" from the reader.
  const std::string line = std::string(key) + "=" + std::string(value);
  const KeyLine read = key_line(line.c_str(), whole_value);
  // The trial line went through the same key_line that Read uses. The value has passed its own
  // tests by now, so a difference is put down to the key. read.key points into line, which has to
  // stay alive for this comparison.
  if (read.key != key || read.value != value) return {IniFault::kKeyForm, true};
  return {};
}

std::string ini_fault_text(IniFault fault) {
  const std::string part = fault.in_key ? "its name" : "its value";
  switch (fault.kind) {
    case IniFault::kNone:
      return {};
    case IniFault::kLineEnd:
      return part + " holds a line end";
    case IniFault::kEquals:
      return part + " holds \"=\"";
    case IniFault::kEnds:
      return part + " begins or ends with a blank, a tab or a double quote";
    case IniFault::kKeyForm:
      return "its name is empty, opens a section or holds a lone double quote";
  }
  return {};
}

bool ini_reads_back(std::string_view key, std::string_view value) {
  return ini_fault(key, value).kind == IniFault::kNone;
}

std::string ini_whole_value(std::string_view line) {
  // The tokenizer takes terminated text, which a view need not be.
  const std::string copy(line);
  int rest = 0;
  line_field(copy.c_str(), &rest, "=");
  if (rest < 0) return {};
  int end = static_cast<int>(copy.size());
  // Moves both bounds inward in place, so their difference is the trimmed length: "k= a=b " gives
  // "a=b".
  tok_trim_blanks(copy.c_str(), &rest, &end);
  return copy.substr(static_cast<std::size_t>(rest), static_cast<std::size_t>(end - rest));
}

std::string ini_spell_line_ends(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

IniSectionTable& ini_section_table() {
  // Built on the first call. A reference to the table stays good across Read and Clear, but
  // pointers into its vectors do not.
  static IniSectionTable table;
  return table;
}

Cinirw::Cinirw() {
  Clear();
  // Clear keeps the path, so a new object drops it here; Write returns 0 until a path is stored
  // again.
  ini_section_table().path.clear();
}

Cinirw::~Cinirw() { Clear(); }

void Cinirw::Clear() {
  // Swapping with an empty temporary releases the capacity too, which clear() would keep.
  std::vector<std::string>().swap(ini_section_table().leading_lines);
  std::vector<IniSection>().swap(ini_section_table().sections);
}

void Cinirw::GrowSections() {
  auto& sections = ini_section_table().sections;
  // From an empty table the first call reserves 100; at 90 sections, 90 + 10 reaches that and 200
  // are reserved. Reserving may move the sections, so pointers to them taken earlier must not be
  // used afterwards.
  if (sections.size() + 10 >= sections.capacity()) sections.reserve(sections.capacity() + 100);
}

void Cinirw::GrowKeys(int section) {
  IniSection& s = ini_section_table().sections[static_cast<std::size_t>(section)];
  // Starting from nothing this reserves 20; at 16 keys, 16 + 4 reaches that and 40 are reserved.
  // The other vectors then follow the capacity of keys.
  if (s.keys.size() + 4 >= s.keys.capacity()) {
    s.keys.reserve(s.keys.capacity() + 20);
    s.values.reserve(s.keys.capacity());
    s.lines.reserve(s.keys.capacity());
    s.held_back.reserve(s.keys.capacity());
  }
}

// The pointer is good only until a section is added or the table is cleared.
IniSection* Cinirw::FindSection(const char* name) {
  for (auto& s : ini_section_table().sections) {
    if (same_name(s.name, name)) return &s;
  }
  return nullptr;
}

IniSection& Cinirw::AddSection(std::string_view name, std::string_view header) {
  GrowSections();
  auto& sections = ini_section_table().sections;
  sections.push_back({std::string(name), std::string(header), {}, {}, {}, {}});
  return sections.back();
}

void Cinirw::AddKey(int section, std::string_view key, std::string_view value, std::string_view line,
                    bool held_back) {
  GrowKeys(section);
  IniSection& s = ini_section_table().sections[static_cast<std::size_t>(section)];
  // One entry goes into all four vectors together, since look-ups and Write address them by the
  // same index.
  s.keys.emplace_back(key);
  s.values.emplace_back(value);
  s.lines.emplace_back(line);
  s.held_back.push_back(held_back);
}

bool Cinirw::IsWhole(std::string_view section, std::string_view key) const {
  for (const IniWholeKey& whole : whole_keys) {
    if (same_name(whole.section, section) && (whole.key.empty() || same_name(whole.key, key))) return true;
  }
  return false;
}

int Cinirw::Read(const char* path) {
  IniSectionTable& table = ini_section_table();
  // This return and the one for a path that is too long leave the loaded entries in place; a
  // failure after Clear leaves the table empty.
  if (path == nullptr && table.path.empty()) return 0;
  if (path != nullptr && path[0] != '\0') {
    if (std::strlen(path) >= kPathLimit) return 0;
    // Remembered before the file is looked for, so a later Write has a target even when nothing
    // could be read.
    table.path = path;
  }
  Clear();
  held_back_lines_.clear();
  auto host = platform::find_path(table.path);
  if (!host) return 0;
  auto body = platform::read_file(*host, kFileLimit);
  if (!body || body->empty()) return 0;

  // Lines are cut here rather than by text_next_line, which ends a line
  // (and with it the text) at a zero byte: every line after one would be
  // lost at the next write.
  const std::string_view text = *body;
  int current = -1;
  int number = 1;
  for (std::size_t pos = 0; pos < text.size();) {
    // The last line may have no line end; min then turns npos into the text's size.
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string line(text.substr(pos, end - pos));
    const int at = number;
    pos = end;
    if (pos < text.size()) {
      // CR LF is one line end of two bytes, a lone CR or LF one of a single byte: in "a\r\nb" the
      // position goes from 1 to 3.
      pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
      ++number;
    }
    // Empty lines count in the numbering but are not stored; Write puts its own empty line before
    // each section.
    if (line.empty()) continue;
    const bool held = holds_zero(line);
    if (held) held_back_lines_.push_back(at);
    // A held-back line starting with "[" opens no section. It becomes an entry of the current
    // section, or a leading line when there is none yet.
    if (line[0] == '[' && !held) {
      const std::string name = section_name(line);
      IniSection* found = FindSection(name.c_str());
      // A section that appears again, in whatever case, adds its keys to the first one, and its
      // own header line is not kept.
      if (found == nullptr) found = &AddSection(name, line);
      // Kept as an index because adding a section may move the vector's storage.
      current = static_cast<int>(found - table.sections.data());
      continue;
    }
    if (current < 0) {
      table.leading_lines.push_back(line);
    } else if (held) {
      AddKey(current, key_of_line(line.c_str()), "", line, true);
    } else {
      const std::string& section = table.sections[static_cast<std::size_t>(current)].name;
      const std::string_view key = key_of_line(line.c_str());
      // The key is cut beforehand because it decides whether the value runs to the line end.
      const KeyLine read = key_line(line.c_str(), IsWhole(section, key));
      AddKey(current, read.key, read.value, line);
    }
  }
  return 1;
}

bool Cinirw::Refuse(std::string_view section, std::string_view key, IniFault fault) {
  refused_.push_back({"[" + ini_spell_line_ends(section) + "] " + ini_spell_line_ends(key), fault});
  // The fixed result lets a caller return or assign the refusal in one step; in Put it becomes 0.
  return false;
}

bool Cinirw::KeepsItsLine(const IniSection& s, std::size_t i) const {
  // An entry the program added has no line of its own and is written as "key=value".
  if (i >= s.lines.size() || s.lines[i].empty()) return false;
  if (i < s.held_back.size() && s.held_back[i]) return true;
  // Parsing the line again shows whether the entry changed. With the line "a = 1" and the value
  // "1" the line goes back with its blanks; after a Put of "2" it no longer matches and "a=2" is
  // written.
  const KeyLine read = key_line(s.lines[i].c_str(), IsWhole(s.name, s.keys[i]));
  return read.key == s.keys[i] && read.value == s.values[i];
}

int Cinirw::Write() {
  IniSectionTable& table = ini_section_table();
  if (table.path.empty()) return 0;
  auto host = platform::writable_path(table.path);
  if (!host) return 0;
  std::string body;
  for (const std::string& line : table.leading_lines) body += line + "\r\n";
  bool fits = true;
  for (const auto& s : table.sections) {
    if (s.keys.empty()) continue;
    // The stored header keeps whatever followed its "]"; it is replaced only when the section's
    // name in the table no longer matches it.
    const bool keeps_header = !s.header.empty() && section_name(s.header) == s.name;
    body += "\r\n" + (keeps_header ? s.header : "[" + s.name + "]") + "\r\n";
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
      if (KeepsItsLine(s, i)) {
        body += s.lines[i] + "\r\n";
        continue;
      }
      // Put never stores a line end; the table is open to everyone,
      // though, and one stray line end would rewrite the file. An entry
      // that reads back otherwise for another fault (a quote before its
      // "=") stays: the rest must still be saved.
      const bool names_fit = ini_fits_one_line(s.name) && ini_fits_one_line(s.keys[i]);
      // fits only ever turns false, and the loop goes on, so one Write lists every entry with a
      // line end.
      if (!names_fit || !ini_fits_one_line(s.values[i])) fits = Refuse(s.name, s.keys[i], {IniFault::kLineEnd, !names_fit});
      body += s.keys[i] + "=" + s.values[i] + "\r\n";
    }
  }
  if (!fits || !platform::write_file_atomic(*host, body)) return 0;
  // Emptied only after the write succeeded, so a failed one can be tried again with the same
  // table.
  Clear();
  return 1;
}

const std::string* Cinirw::FindValue(const char* section, const char* key) {
  if (section == nullptr || section[0] == '\0' || key == nullptr || key[0] == '\0') return nullptr;
  IniSection* s = FindSection(section);
  if (s == nullptr) return nullptr;
  for (std::size_t i = 0; i < s->keys.size(); ++i) {
    // Passing over a held-back entry lets a later line with the same key answer instead. Otherwise
    // the first match wins.
    if (s->held_back[i]) continue;
    if (same_name(s->keys[i], key)) return &s->values[i];
  }
  return nullptr;
}

int Cinirw::Lookup(const char* section, const char* key, const char* default_text, char* buffer,
                   int size) {
  const std::string* value = FindValue(section, key);
  // The default serves only a missing key; a key found with an empty value gives empty text.
  str_copy_bounded(buffer, value != nullptr ? value->c_str() : default_text == nullptr ? "" : default_text, size);
  return value != nullptr ? 1 : 0;
}

const char* Cinirw::SectionOrDefault(const char* section) const {
  // Only null selects the default section; "" passes through, and FindValue then finds nothing.
  return section == nullptr ? default_section.c_str() : section;
}

char* Cinirw::GetString(const char* key, char* buffer, int size, const char* section,
                        const char* default_text) {
  Lookup(SectionOrDefault(section), key, default_text, buffer, size);
  return buffer;
}

std::string Cinirw::GetText(const char* key, const char* section, const char* default_text) {
  const std::string* value = FindValue(SectionOrDefault(section), key);
  if (value != nullptr) return *value;
  return default_text != nullptr ? default_text : "";
}

std::string Cinirw::GetNumberText(const char* key, const char* section, double default_value) {
  char text[2400];
  // The default is turned into text and parsed by the caller like a stored value, so both cases
  // share one path.
  return GetString(key, text, sizeof text, section, num_text(default_value, 1).c_str());
}

int Cinirw::GetInt(const char* key, int* result, const char* section, double default_value) {
  const int value = text_to_int(GetNumberText(key, section, default_value));
  if (result != nullptr) *result = value;
  return value;
}

double Cinirw::GetDouble(const char* key, double* result, const char* section,
                         double default_value) {
  const double value = text_to_double(GetNumberText(key, section, default_value));
  if (result != nullptr) *result = value;
  return value;
}

int Cinirw::GetRect(const char* key, IniRect* rect, const char* section,
                    const char* default_text) {
  if (default_text == nullptr || default_text[0] == '\0') default_text = "0,0,200,100";
  char text[1024];
  GetString(key, text, sizeof text, section, default_text);
  char field[1024];
  // The order of this list is the order of the fields: "0,0,200,100" gives left 0, top 0, right
  // 200 and bottom 100.
  for (int* side : {&rect->left, &rect->top, &rect->right, &rect->bottom}) {
    tok_split_first(text, field, sizeof field, {","});
    *side = text_to_int(field);
  }
  return 1;
}

int Cinirw::Put(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty()) return 0;
  if (!ini_fits_one_line(section)) return Refuse(section, key, {IniFault::kLineEnd, true});
  // IsWhole decides whether an "=" in the value is allowed, by the same rule Read applies to the
  // line.
  if (const IniFault fault = ini_fault(key, value, IsWhole(section, key)); fault.kind != IniFault::kNone)
    return Refuse(section, key, fault);
  const std::string name(section);
  IniSection* s = FindSection(name.c_str());
  if (s == nullptr) s = &AddSection(section);
  const int index = static_cast<int>(s - ini_section_table().sections.data());
  for (std::size_t i = 0; i < s->keys.size(); ++i) {
    // Held-back entries match here, unlike in FindValue. The key keeps its stored spelling; only
    // the value changes.
    if (same_name(s->keys[i], key)) {
      // A line held back for its zero byte takes the program's value.
      s->values[i] = value;
      s->held_back[i] = false;
      return 1;
    }
  }
  AddKey(index, key, value);
  return 1;
}

int Cinirw::SetString(std::string_view key, std::string_view value, const char* section) {
  char name[1024];
  // A longer section name is cut to 1023 bytes before Put sees it.
  str_copy_bounded(name, SectionOrDefault(section), sizeof name);
  return Put(name, key, value);
}

int Cinirw::SetDouble(const char* key, double value, const char* section) {
  return SetString(key, num_text(value, 1).c_str(), section);
}

int Cinirw::SetRect(const char* key, const IniRect& rect, const char* section) {
  // Four ints of at most 11 characters, three commas and the terminator need 48 bytes at most.
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
  return SetString(key, text, section);
}
