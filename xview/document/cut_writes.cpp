// A save of a file of several names cut short (platform/cut_write.h) is
// finished at the next read or save of the file, by whichever name; where
// the file's bytes had been touched the user is told what became of it.
#include "xview/document/cut_writes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/cut_write.h"
#include "platform/cut_write_record.h"
#include "platform/files.h"
#include "platform/host_name.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "xview/core/xview.h"

namespace {

std::string Shown(const std::filesystem::path& host) { return platform::stored_from_host_name(host.string()); }

// A copy not proven where it was looked for is named where its record
// said it was.
std::string CopyText(const std::string& what, const std::filesystem::path& copy, bool found) {
  return what + Shown(copy) +
         (found ? std::string() : platform::utf8_to_cp932("（見つからないか、書き出したときの内容ではありません）"));
}

std::string CopiesText(const platform::CutWriteOutcome& outcome) {
  return CopyText(platform::utf8_to_cp932("\r\n書き出そうとした内容: "), outcome.new_text, outcome.new_text_found) +
         CopyText(platform::utf8_to_cp932("\r\n元の内容: "), outcome.old_text, outcome.old_text_found);
}

// Bytes as the user reads a file's size.
std::string SizeText(std::uint64_t bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// An entry at a file's record name that cannot be read keeps the file
// from every save until the user removes it.
std::string UnreadableRecordText(const std::filesystem::path& record, const std::string& file) {
  return platform::utf8_to_cp932(
             "次のファイルの書き出しの記録が読めません。前回の書き出しが途中で止まり、前後の内容が混ざっているかも"
             "しれません。ファイルの内容を確かめてから、記録を削除してください。記録を削除するまで、このファイルは"
             "保存できません。\r\nファイル: ") +
         file + platform::utf8_to_cp932("\r\n記録: ") + Shown(record);
}

// The box for what the repair did; empty where the file was not touched.
std::string RepairText(const platform::CutWriteOutcome& outcome, const std::filesystem::path& opened) {
  std::string file = Shown(opened);
  if (!outcome.file.empty() && outcome.file != opened) file += "\r\n" + Shown(outcome.file);
  switch (outcome.repair) {
    case platform::CutWriteRepair::kFinished:
      if (!outcome.touched) return {};
      return platform::utf8_to_cp932(
                 "次のファイルは、前回の書き出しが途中で止まっていました。"
                 "書き出そうとした内容で書き出しを終えました（どの名前からも同じ内容が読めます）。\r\n") +
             file;
    case platform::CutWriteRepair::kUndone:
      return platform::utf8_to_cp932(
                 "次のファイルは、前回の書き出しが途中で止まっていましたが、書き出しを終えられなかったため、"
                 "元の内容に戻しました。書き出そうとした内容は、ファイルの横に残しています。\r\n") +
             file + "\r\n" + platform::write_failure_text(outcome.why) +
             platform::utf8_to_cp932("\r\n書き出そうとした内容: ") + Shown(outcome.new_text);
    case platform::CutWriteRepair::kLeft:
      return platform::utf8_to_cp932(
                 "次のファイルは、前回の書き出しが途中で止まった後、ほかのプログラムなどで変更されていました。"
                 "ファイルはそのままにしました。書き出そうとした内容と元の内容は、ファイルの横に残しています。\r\n") +
             file + CopiesText(outcome);
    case platform::CutWriteRepair::kUnproven:
      return platform::utf8_to_cp932(
                 "次のファイルは、前回の書き出しが途中で止まっていました。書き出そうとした内容を確かめられないため、"
                 "ファイルはそのままにしました。前後の内容が混ざっているかもしれません。\r\n") +
             file + CopiesText(outcome);
    case platform::CutWriteRepair::kFailed:
      return platform::utf8_to_cp932(
                 "次のファイルは、前回の書き出しが途中で止まっていましたが、書き出しを終えられませんでした。"
                 "ファイルを開くか保存するとき、もう一度試みます。\r\n") +
             file + "\r\n" + platform::write_failure_text(outcome.why) + CopiesText(outcome);
    case platform::CutWriteRepair::kUnreadable:
      return UnreadableRecordText(outcome.record, Shown(opened));
    case platform::CutWriteRepair::kMixedCopy:
      return platform::utf8_to_cp932(
                 "次のファイルは、同じ識別子を持つ別のファイル（ディスクの複製など）の書き出しが途中で止まったときの"
                 "内容で、前後の内容が混ざっているかもしれません。このファイルはそのままにしました。"
                 "書き出しの記録と内容は、書き出したファイルのために残しています（") +
             SizeText(outcome.copies_size) +
             platform::utf8_to_cp932("）。書き出したファイルを開くと、書き出しを終えます。\r\n開いたファイル: ") +
             Shown(opened) + platform::utf8_to_cp932("\r\n書き出したファイル: ") + Shown(outcome.file) +
             platform::utf8_to_cp932("\r\n記録: ") + Shown(outcome.record) + CopiesText(outcome);
    case platform::CutWriteRepair::kNone:
    case platform::CutWriteRepair::kKeptOld:
    case platform::CutWriteRepair::kBusy:
      return {};
  }
  return {};
}

}  // namespace

std::string CutWriteRecordsFailureText(std::error_code why, const std::string& file) {
  if (!platform::is_records_folder_error(why)) return {};
  const std::filesystem::path folder = platform::cut_write_records_folder();
  const std::string where =
      folder.empty() ? platform::utf8_to_cp932("（HOME と XDG_STATE_HOME がどちらも設定されていないため、ありません）")
                     : Shown(folder);
  return platform::utf8_to_cp932(
             "複数の名前（ハードリンク）を持つファイルの書き出しを記録するフォルダーが使えないため、次のファイルを"
             "保存しませんでした。このフォルダーが使えるようになるまで、複数の名前を持つファイルは保存できません。"
             "\r\n記録のフォルダー: ") +
         where + "\r\n" + platform::write_failure_text(why) + platform::utf8_to_cp932("\r\n保存しなかったファイル: ") +
         file;
}

platform::CutWriteRepair XView::RepairCutWrite(const std::filesystem::path& host) {
  const platform::CutWriteOutcome outcome = platform::repair_cut_write(host, platform::CutWriteLook::kTellsUser);
  if (const std::string text = RepairText(outcome, host); !text.empty())
    platform::message_box(text, platform::utf8_to_cp932("書き出しの復旧"), platform::kMbOk | platform::kMbIconWarning);
  return outcome.repair;
}

void XView::RepairCutWriteBeforeRead(const std::string& local) {
  const auto found = FindReadFile(local);
  // The read looks at the file as the repair left it.
  if (found && RepairCutWrite(found->host) == platform::CutWriteRepair::kFinished)
    read_session.found_files.erase(local);
}
