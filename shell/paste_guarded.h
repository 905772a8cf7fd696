#pragma once
// The multi-line text fields the program makes (QPlainTextEdit, QTextEdit)
// are made as PasteGuarded<...>. Qt 6.4's text control reads the first
// format of pasted data without asking whether there is one, so a paste
// from an empty clipboard entry, or from a clipboard no program owns, would
// end the program; such a paste does nothing here.

#include <QMimeData>

template <typename Edit>
class PasteGuarded : public Edit {
 public:
  using Edit::Edit;

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (source != nullptr && !source->formats().isEmpty()) Edit::insertFromMimeData(source);
  }
};
