// Pasted command text: "excoms" headers open a command set, "excom;" lines
// fill the current set or run at once.
#include <string>
#include <string_view>

#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"
#include "xview/core/xview.h"
#include "xview/script/script_fields.h"

namespace {

constexpr std::string_view kHeader = "excoms";
constexpr std::string_view kCommand = "excom;";

}  // namespace

// Both CR and LF end a line, so a CR LF pair leaves an empty piece between them, which the length
// check drops. Each line is copied into a string because ReadExcomLine needs null-terminated text.
void XView::PasteExcomText(const char* text) {
  if (text == nullptr) return;
  const std::string_view all(text);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = all.size();
    if (end > start) ReadExcomLine(std::string(all.substr(start, end - start)).c_str());
    start = end + 1;
  }
}

void XView::ReadExcomLine(const char* line) {
  if (line == nullptr) return;
  static const TokSeps separators{"\t", ","};
  int position = 0;
  int length = 0;
  const int next = tok_next(line, &position, &length, separators);
  // The first field must have exactly the header's length, so "excoms2" is no header. "excom;" is
  // just as long but differs in its last character and falls through to the command test.
  if (length == static_cast<int>(kHeader.size()) &&
      str_compare_nocase_n(line + position, kHeader.data(), static_cast<int>(kHeader.size())) == 0) {
    script::StatementFields fields(next < 0 ? std::string_view{} : std::string_view(line + next), separators);
    const std::string name = fields.Text();
    const int delay = fields.Int();
    const int duration = fields.Int();
    CreateExcomSet(name.c_str(), delay, duration);
    return;
  }
  // The prefix must stand at the very start of the line, in any case. All that follows it is the
  // command, further semicolons included.
  if (str_compare_nocase_n(line, kCommand.data(), static_cast<int>(kCommand.size())) != 0) return;
  const char* command = line + kCommand.size();
  if (*command == '\0') return;
  // With a current set the command is stored there. With none it runs now, from offset 0 and
  // without a trunk or item as context.
  if (excom_current >= 0) {
    AddExcomLine(excom_current, command);
  } else {
    RunCommandScript(command, 0, -1, -1);
  }
}
