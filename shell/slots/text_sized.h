#pragma once
// Sizes of tool-window controls taken from their texts, so that a window
// may become as narrow as its texts allow and no narrower: a push button
// shrinks to its text and the style's margins (styles otherwise ask a
// width of their own for every button), a list or text box to a few
// characters.

class QAbstractScrollArea;
class QPushButton;

void fit_to_text(QPushButton* button);
// At least the given numbers of average characters wide and lines high.
void fit_to_characters(QAbstractScrollArea* area, int columns, int lines);
