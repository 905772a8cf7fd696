/*
 * Gives the undo, cut, copy and paste keys to the text field that receives them, ahead of the
 * frame's accelerators. One filter on the whole application sees each such key twice: the
 * ShortcutOverride is accepted to hold the shortcut back, then the KeyPress either reaches the
 * field or is dropped. The application object must exist before the filter is made.
 */
#include "shell/text_field_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "shell/command_ids.h"
#include "shell/command_tables.h"
#include "shell/popups/menu_builder.h"

namespace {

bool is_text_field(const QObject* o) {
  if (const auto* combo = qobject_cast<const QComboBox*>(o)) return combo->isEditable();
  return qobject_cast<const QLineEdit*>(o) != nullptr || qobject_cast<const QAbstractSpinBox*>(o) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(o) != nullptr || qobject_cast<const QTextEdit*>(o) != nullptr;
}

bool edits_text(const QKeyEvent& key) {
  return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Copy) ||
         key.matches(QKeySequence::Paste);
}

bool is_frame_editing_key(const QKeyEvent& key) {
  // The keypad flag is taken off so that a key typed on the keypad equals the table's entry, which
  // is compared with all its modifiers.
  const QKeySequence typed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
  for (const AcceleratorEntry& entry : accelerator_table()) {
    const bool editing = entry.id == cmd::kEditUndo || entry.id == cmd::kEditCut || entry.id == cmd::kEditCopy ||
                         entry.id == cmd::kEditPaste;
    if (editing && QKeySequence(qt_text(entry.keys)) == typed) return true;
  }
  return false;
}

}  // namespace

TextFieldKeys::TextFieldKeys(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool TextFieldKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !is_text_field(watched)) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  const bool field_key = edits_text(key);
  // True swallows the press: the frame's table calls it an editing key, but the platform's own key
  // bindings do not.
  if (type == QEvent::KeyPress) return !field_key && is_frame_editing_key(key);
  if (!field_key && !is_frame_editing_key(key)) return false;
  // Claimed for the field: no shortcut runs, the key press comes to the
  // field (and is dropped above when it edits nothing).
  key.accept();
  return true;
}
