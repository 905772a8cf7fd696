#pragma once
// A line chosen in a list box: the selection changed, or a click left it
// as it was. A list box reports every click, so choosing the current line
// again runs it again where a choice runs at once.

#include <QObject>
#include <functional>

class QListWidget;

class ListChoice : public QObject {
 public:
  // Lives as long as the list.
  ListChoice(QListWidget* list, std::function<void()> chosen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> chosen_;
  int changes_ = 0;
  int changes_at_press_ = -1;
};
