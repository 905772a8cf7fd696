#pragma once
// What the settings dialogs share: Shift-JIS texts in and out of their
// widgets, the template ids the widgets carry as object names, rows and
// the OK and Cancel buttons.

#include <QString>
#include <QWidget>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QVBoxLayout;
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text_codec.h"
#include "shell/widget_text.h"


// A static text's line breaks ("\r\n" or a lone "\r") as a label shows them.
inline QString label_text(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

// The refusal of a value an edit cannot take, as the framework words it.
void refuse_input(std::string_view message_utf8);

// A Shift-JIS text typed into a dialog, beside the label of its edit;
// whole_value for a key the settings keep whole ("=" and all).
struct TypedSetting {
  std::string_view label_utf8;
  std::string_view text;
  bool whole_value = false;
};
// Tells in one box which of the texts the settings file cannot keep (it
// would read them back as others): the dialog still takes them, for this
// run only, and they come back as their earlier values after a restart.
void tell_unkept_settings(std::initializer_list<TypedSetting> typed);

// A new row at the end of the column.
QHBoxLayout* row_of(QVBoxLayout* column);
// "OK" (1) accepts and "ｷｬﾝｾﾙ" (2) rejects the dialog.
void add_ok_cancel(QDialog* dialog, QBoxLayout* layout);
