#pragma once
// The dialog's "呼び出し" and "記録": a ".ksd" file chosen in the file
// dialogs, starting from the last one used (settings section "干渉", key
// "LAST_FILE"), read into or written from the dialog.

#include <string>

class KansyouForm;

// The dialogs' filter, in Shift-JIS.
std::string ksd_file_filter();
// true when a file was chosen (and read: a file that cannot be read
// loads zeros and empty texts).
bool load_ksd(KansyouForm& form);
// true when the chosen file was written; a failed write is told.
bool save_ksd(KansyouForm& form);
