/*
 * Supplies the settings dialogs with their warning boxes, layout rows and closing buttons.
 * Messages are composed in UTF-8 and converted to code page 932 just before they are shown.
 */
#include "shell/recording/dialog_widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ini/inirw.h"
#include "platform/prompts.h"

void refuse_input(std::string_view message_utf8) {
  platform::message_box(platform::utf8_to_cp932(message_utf8), platform::utf8_to_cp932("ＫＯＢＵ"),
                        platform::kMbOk | platform::kMbIconWarning);
}

namespace {

const char* unkept_reason_utf8(IniFault fault) {
  switch (fault.kind) {
    case IniFault::kLineEnd:
      return "改行を含んでいます。";
    case IniFault::kEquals:
      return "「=」を含んでいます。";
    case IniFault::kEnds:
      return "先頭か末尾に空白、タブまたは「\"」があります。";
    case IniFault::kNone:
    // Neither kind has a text: the caller skips kNone, and a kKeyForm fault would list the label
    // alone.
    case IniFault::kKeyForm:
      break;
  }
  return "";
}

}  // namespace

void tell_unkept_settings(std::initializer_list<TypedSetting> typed) {
  std::string reasons;
  for (const TypedSetting& t : typed) {
    const IniFault fault = ini_value_fault(t.text, t.whole_value);
    if (fault.kind == IniFault::kNone) continue;
    // Each entry starts with its own line break, which, after the one ending the introduction,
    // sets the list off by a blank line.
    reasons += "\r\n" + std::string(t.label_utf8) + "：" + unkept_reason_utf8(fault);
  }
  if (reasons.empty()) return;
  const std::string message =
      "設定ファイルに残せない値があります。今回だけ使い、次の起動では前の値に戻ります。\r\n" + reasons;
  platform::message_box(platform::utf8_to_cp932(message), platform::utf8_to_cp932("ＫＯＢＵ"),
                        platform::kMbOk | platform::kMbIconWarning);
}

QHBoxLayout* row_of(QVBoxLayout* column) {
  auto* row = new QHBoxLayout;
  // The column takes ownership of the row.
  column->addLayout(row);
  return row;
}

void add_ok_cancel(QDialog* dialog, QBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(dialog);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("1"));
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("2"));
  // accept is virtual, so OK reaches a dialog's override, such as the one in CAviSizeDLG that can
  // refuse to close.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
}
