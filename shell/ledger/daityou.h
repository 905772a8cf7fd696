#pragma once
// The ledger definitions of a model folder ("daityou.txt"): each ledger is
// a named list of attribute fields, starting with the system fields, by
// which the tool windows list trunks. The table always ends with the
// ledger "使用しない" (not used), which lists the model's own attributes.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kLedgerFileName = "daityou.txt";
inline constexpr std::size_t kLedgerFieldMax = 256;  // system fields included
inline constexpr std::size_t kLedgerTextMax = 255;   // bytes of a name
inline constexpr std::size_t kLedgerLineMax = 4095;  // bytes of a line

struct LedgerDefinition {
  std::string name;
  std::vector<std::string> fields;  // the system fields, then the file's in order
};

class CDaityou {
 public:
  // Clears the table and reads the file; a missing file leaves only the
  // closing ledger. The current ledger is 0 afterwards.
  void Load(const std::string& path);
  void Clear();
  // Fills the entry at the current index (the loader sets it to the count
  // beforehand) with the name and the system fields.
  void AddLedger(std::string_view name);
  // Appends a field to the current ledger unless an equal name (letter
  // case ignored) is there or the ledger is full; 1 when it was there, 0
  // otherwise.
  int AddField(std::string_view name);
  // Room for ten more entries once count + 2 reaches the capacity.
  void Grow();

  int current() const { return current_; }
  void set_current(int index) { current_ = index; }
  int count() const { return static_cast<int>(ledgers_.size()); }
  const LedgerDefinition& at(int index) const { return ledgers_.at(static_cast<std::size_t>(index)); }
  const std::string& path() const { return path_; }
  // A chosen ledger from the file, not the closing "使用しない".
  bool current_is_real() const { return current_ >= 0 && current_ < count() - 1; }

 private:
  int current_ = 0;
  std::string path_;
  std::size_t capacity_ = 0;
  std::vector<LedgerDefinition> ledgers_;
};

// The name of the closing ledger, in Shift-JIS.
const std::string& unused_ledger_name();
