/*
 * Turns the ledger file into the table of ledgers. Load empties the table and walks the lines: a
 * "#daityou" line opens a ledger and the line after it lists the fields. AddLedger and AddField
 * both work on the entry at current_, so Load moves current_ to the end before each new ledger and
 * sets it back to 0 once the closing entry is in.
 */
#include "shell/ledger/daityou.h"

#include <array>
#include <cstdint>
#include <optional>

#include "common/text/heap_string.h"
#include "common/text/sjis_bytes.h"
#include "common/text/tokenizer.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "shell/login/login_files.h"

namespace {

constexpr std::uint64_t kLedgerFileMax = 4 * 1024 * 1024;
constexpr std::size_t kGrowStep = 10;
// AddLedger puts these in first, so AddField finds them present when a file lists one again.
constexpr std::array<std::string_view, 9> kSystemFields = {"#id",     "#type",  "#party", "#name", "#frefer",
                                                           "#frmode", "#layer", "#sysf",  "#group"};

// At most max bytes, never ending inside a two-byte character.
std::string_view cut_whole_chars(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t end = 0;
  while (end < max) {
    // With max 255, a two-byte character starting at offset 254 would end at 256, so the cut falls
    // at 254.
    const std::size_t step = sjis_pair_at(text.data() + end) ? 2 : 1;
    if (end + step > max) break;
    end += step;
  }
  return text.substr(0, end);
}

// A line holding a TAB outside double quotes is split at TABs, any other
// at ","; fields are trimmed of blanks, TABs and quotes.
std::vector<std::string> ledger_fields(std::string_view line) {
  // One TAB outside quotes settles the separator for the whole line. In "a<TAB>b",c the TAB is
  // quoted, so the line splits at the comma.
  bool quoted = false;
  bool has_tab = false;
  for (std::size_t i = 0; i < line.size() && !has_tab; i += sjis_pair_at(line.data() + i) ? 2 : 1) {
    if (line[i] == '"') quoted = !quoted;
    has_tab = !quoted && line[i] == '\t';
  }
  const TokSeps separators(has_tab ? "\t" : ",");
  // tok_next is given a C string, so a line counts only up to its first NUL byte.
  const std::string text(line.substr(0, line.find('\0')));
  std::vector<std::string> fields;
  int pos = 0;
  while (pos >= 0 && static_cast<std::size_t>(pos) < text.size()) {
    int start = pos;
    int len = 0;
    pos = tok_next(text.c_str(), &start, &len, separators);
    fields.emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len)));
  }
  return fields;
}

}  // namespace

const std::string& unused_ledger_name() {
  static const std::string name = platform::utf8_to_cp932("使用しない");
  return name;
}

void CDaityou::Clear() {
  ledgers_.clear();
  ledgers_.shrink_to_fit();
  capacity_ = 0;
  current_ = 0;
}

void CDaityou::Grow() {
  // From an empty table the first call makes room for 10. The next growth comes at 8 entries,
  // since 8 + 2 is no longer below 10, and makes it 20.
  if (ledgers_.size() + 2 < capacity_) return;
  capacity_ += kGrowStep;
  ledgers_.reserve(capacity_);
}

void CDaityou::AddLedger(std::string_view name) {
  Grow();
  // An index equal to the count appends one entry; a smaller one renames that entry and resets its
  // fields to the system ones.
  if (static_cast<std::size_t>(current_) >= ledgers_.size()) ledgers_.resize(static_cast<std::size_t>(current_) + 1);
  LedgerDefinition& ledger = ledgers_[static_cast<std::size_t>(current_)];
  ledger.name = cut_whole_chars(name, kLedgerTextMax);
  ledger.fields.assign(kSystemFields.begin(), kSystemFields.end());
}

int CDaityou::AddField(std::string_view name) {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= ledgers_.size()) return 0;
  LedgerDefinition& ledger = ledgers_[static_cast<std::size_t>(current_)];
  // The name is cut before it is compared, so two names that agree in the bytes kept count as one
  // field.
  const std::string field(cut_whole_chars(name, kLedgerTextMax));
  for (const std::string& present : ledger.fields)
    if (str_compare_nocase(present.c_str(), field.c_str()) == 0) return 1;
  if (ledger.fields.size() < kLedgerFieldMax) ledger.fields.push_back(field);
  return 0;
}

void CDaityou::Load(const std::string& path) {
  Clear();
  const auto host = platform::find_path(path);
  const std::optional<std::string> text = host ? platform::read_file(*host, kLedgerFileMax) : std::nullopt;
  if (text) {
    path_ = path;
    bool fields_next = false;
    for_each_text_line(*text, kLedgerLineMax, [this, &fields_next](std::string_view line) {
      const std::vector<std::string> fields = ledger_fields(line);
      // The line straight after a header is taken as fields whatever it holds, even when it is
      // blank.
      if (fields_next) {
        fields_next = false;
        for (const std::string& field : fields)
          if (!field.empty()) AddField(field);
        return;
      }
      if (fields.empty() || str_compare_nocase(fields[0].c_str(), "#daityou") != 0) return;
      current_ = count();
      AddLedger(fields.size() > 1 ? fields[1] : std::string());
      fields_next = true;
    });
  }
  // current_is_real takes the last entry for the closing one, so this one must follow the file's
  // ledgers. With two ledgers read they are 0 and 1 and this is 2; with none it is 0, which is not
  // real.
  current_ = count();
  AddLedger(unused_ledger_name());
  current_ = 0;
}
