/*
 * Sets the least size of controls from their font and style metrics as they are at the call; a
 * later change of text or font needs another call.
 */
#include "shell/slots/text_sized.h"

#include <QAbstractScrollArea>
#include <QPushButton>
#include <QStyle>

void fit_to_text(QPushButton* button) {
  const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  // A text 40 pixels wide with margin 4 and frame 1 gives 40 + 2 * 5 = 50.
  button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 2 * (margin + frame));
  QSizePolicy policy = button->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  button->setSizePolicy(policy);
}

void fit_to_characters(QAbstractScrollArea* area, int columns, int lines) {
  const QFontMetrics metrics = area->fontMetrics();
  const int frame = 2 * area->frameWidth();
  area->setMinimumSize(metrics.averageCharWidth() * columns + frame, metrics.lineSpacing() * lines + frame);
}
