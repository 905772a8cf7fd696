/*
 * Calls chosen_ on each selection change, and on a click only when no change has been counted
 * since the mouse press.
 */
#include "panels/list_choice.h"

#include <QEvent>
#include <QListWidget>

ListChoice::ListChoice(QListWidget* list, std::function<void()> chosen)
    : QObject(list), chosen_(std::move(chosen)) {
  list->viewport()->installEventFilter(this);
  connect(list, &QListWidget::itemSelectionChanged, this, [this] {
    ++changes_;
    chosen_();
  });
  // The click comes after any selection change its press or release made.
  connect(list, &QAbstractItemView::clicked, this, [this] {
    if (changes_ == changes_at_press_) chosen_();
  });
}

bool ListChoice::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) changes_at_press_ = changes_;
  // The press is only noted; false lets the list handle it.
  return false;
}
