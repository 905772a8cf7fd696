/*
 * Cuts command text into statements and hands out their parts in order. SplitStatements works line
 * by line and gives trimmed statements; ReadWord takes the word off one of them and tells where
 * its arguments begin; a StatementFields built on those arguments then reads field after field.
 * Its cursor is the state the reading methods share: each read moves it on, and a negative cursor
 * means the end, after which defaults are returned. Numbers that are not finite set a lasting
 * refusal flag, which callers must check after their last read and before they act.
 */
#include "xview/script/script_fields.h"

#include <cctype>

#include "common/text/decimal_parse.h"
#include "common/text/sjis_bytes.h"

namespace script {

namespace {

constexpr int kWordLimit = 30;

// The piece is copied because the trimming call needs null-terminated text, which a view into the
// line is not.
void AddTrimmed(std::vector<std::string>* statements, std::string_view piece) {
  std::string text(piece);
  int start = 0;
  int length = static_cast<int>(text.size());
  if (tok_trim_separators(text.c_str(), &start, &length) == 0 || length <= 0) return;
  statements->emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

// The quote state starts afresh on each line, so an unclosed quote cannot swallow the lines after
// it. For example, "hit a;eye b // c" gives "hit a" and "eye b".
void SplitLine(std::vector<std::string>* statements, std::string_view line) {
  bool quoted = false;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The two bytes of a Shift-JIS character are stepped over together, so neither is tested as a
    // quote, slash or semicolon. The length check keeps the pair test off the end of the line.
    if (i + 1 < line.size() && sjis_pair_at(line.data() + i)) {
      i += 2;
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      break;
    } else if (!quoted && c == ';') {
      AddTrimmed(statements, line.substr(start, i - start));
      start = i + 1;
    }
    ++i;
  }
  // Adds what stands after the last semicolon, up to the comment or the line's end, so a final
  // semicolon is not required.
  AddTrimmed(statements, line.substr(start, i - start));
}

}  // namespace

std::vector<std::string> SplitStatements(std::string_view text) {
  std::vector<std::string> statements;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    SplitLine(&statements, text.substr(start, end - start));
    start = end + 1;
  }
  return statements;
}

const TokSeps& FieldSeparators() {
  static const TokSeps separators{"\t", ",", ":"};
  return separators;
}

// The colon is no separator here, so it stays part of a pose or stage field.
const TokSeps& PoseSeparators() {
  static const TokSeps separators{"\t", ","};
  return separators;
}

// The buffer holds 30 characters and the closing null. When nothing follows the word, the
// arguments stay at npos, which the caller must check before cutting the text.
StatementWord ReadWord(const std::string& statement) {
  StatementWord result;
  char buffer[kWordLimit + 1];
  int position = 0;
  int length = 0;
  const int next = tok_next(statement.c_str(), &position, &length, FieldSeparators(), buffer, sizeof buffer, "");
  for (const char* p = buffer; *p != '\0'; ++p)
    result.word += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (next >= 0) result.arguments = static_cast<std::size_t>(next);
  return result;
}

// The arguments are copied, but the separators are kept by reference and must outlive the reader.
// The cursor depends on text_, which is declared before it and so is set first.
StatementFields::StatementFields(std::string_view arguments, const TokSeps& separators)
    : text_(arguments), separators_(separators), cursor_(text_.empty() ? -1 : 0) {}

std::string StatementFields::Text(const char* default_text) {
  if (cursor_ < 0) return default_text;
  int position = cursor_;
  int length = 0;
  cursor_ = tok_next(text_.c_str(), &position, &length, separators_);
  if (length == 0) return default_text;
  return text_.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}

// Reads a whole number and never sets the refusal flag, unlike Double.
int StatementFields::Int(int default_value) {
  int length = 0;
  return tok_next_int(text_.c_str(), &cursor_, &length, separators_, nullptr, 0, default_value);
}

double StatementFields::Double(double default_value) {
  int length = 0;
  double value = default_value;
  // The length tells the two failures apart: an empty field has length 0 and quietly gives the
  // default, while a field with text that is not a finite number also refuses the statement.
  if (!tok_next_finite(text_.c_str(), &cursor_, &length, separators_, &value) && length > 0) refused_ = true;
  return value;
}

// Converts text the caller has already taken, so the cursor stays where it is; a failure still
// refuses the whole statement.
double StatementFields::Number(std::string_view field) {
  double value = 0;
  if (!text_to_finite(field, &value)) refused_ = true;
  return value;
}

void StatementFields::ConditionField(Condition* condition, const ScriptContext& context) {
  int position = cursor_;
  int length = 0;
  if (cursor_ >= 0) {
    cursor_ = tok_next(text_.c_str(), &position, &length, separators_);
  } else {
    // At the end the cursor is negative, so position 0 with length 0 is passed to give the parser
    // an empty field inside the text.
    position = 0;
  }
  cond_parse(&condition->list, text_.c_str(), position, length, context.trunk, context.item, context.parent);
}

std::string_view StatementFields::Rest() const {
  if (cursor_ < 0) return {};
  return std::string_view(text_).substr(static_cast<std::size_t>(cursor_));
}

}  // namespace script
