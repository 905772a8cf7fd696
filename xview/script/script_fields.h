#pragma once
// Reading command scripts: splitting a text into statements, and the
// fields of one statement.

#include <string>
#include <string_view>
#include <vector>

#include "common/rules/condition.h"
#include "common/text/tokenizer.h"

class XView;

namespace script {

// The statements of a script: lines end at CR or LF, "//" outside quotes
// starts a comment, ";" outside quotes ends a statement; each statement is
// trimmed of tabs, commas and blanks, and empty ones are left out.
std::vector<std::string> SplitStatements(std::string_view text);

// A condition list freed with its owner.
struct Condition {
  Condition() { cond_list_init(&list); }
  ~Condition() { cond_list_free(&list); }
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;
  CondList list;
};

// The trunk and item that run a script, as conditions refer to them.
struct ScriptContext {
  int trunk = -1;
  int item = -1;
  int parent = -1;  // number of the trunk's parent; -1 for none
};

// The context for conditions: the trunk's parent number is -1 unless the
// trunk index is above 0.
ScriptContext MakeContext(const XView& view, int trunk, int item);

// The fields of one statement after its word, read in order. A missing or
// empty field gives the default; texts of any length read whole.
// A number that is not finite ("nan", "inf", 1e309) refuses the statement:
// it would fly the camera nowhere and reach the written model.
class StatementFields {
 public:
  StatementFields(std::string_view arguments, const TokSeps& separators);

  bool AtEnd() const { return cursor_ < 0; }
  std::string Text(const char* default_text = "");
  int Int(int default_value = 0);
  // The default too for a number that is not finite, which refuses.
  double Double(double default_value = 0);
  // A number field read by the caller as text.
  double Number(std::string_view field);
  // True once a number field was not finite: the statement is not taken.
  bool Refused() const { return refused_; }
  // The next field parsed as a condition, with or without the context.
  void ConditionField(Condition* condition, const ScriptContext& context);
  // The rest of the text, untouched.
  std::string_view Rest() const;

 private:
  std::string text_;
  const TokSeps& separators_;
  int cursor_ = -1;
  bool refused_ = false;
};

// The separators of most statements, and of "pose" and "stage".
const TokSeps& FieldSeparators();
const TokSeps& PoseSeparators();

// The statement's word (lower-cased; empty when longer than 30 bytes) and
// where its arguments start (npos for none).
struct StatementWord {
  std::string word;
  std::size_t arguments = std::string::npos;
};
StatementWord ReadWord(const std::string& statement);

}  // namespace script
