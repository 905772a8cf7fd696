#pragma once
// Attribute tables on the clipboard: Shift-JIS plain text, with the same
// table offered as Unicode text for spreadsheets on the desktop.

#include <optional>
#include <string>
#include <string_view>

// Replaces the clipboard's content; false when it cannot be opened.
bool put_table_text(std::string_view sjis);
// The plain text (Shift-JIS), else the Unicode text converted; ended at
// its first zero and never read past its block.
std::optional<std::string> take_table_text();
