// The search window's widgets.
#include "panels/search/barcode_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/text_codec.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

// Builds the search dialog and keeps its widgets, the control texts inside form_ and the form's
// typed values in step. Pull copies the widgets into the control texts and Push copies them back,
// while SearchForm converts those texts to values and exchanges them with the XView. A step on the
// form therefore starts with Pull, so that typed text is not lost, and ends with Push when the
// form has changed what should be shown. The wire and translucent buttons bypass the form and act
// on the view directly.
CBarCode::CBarCode(const ToolWindowContext& context, SearchForm::KeyList keys)
    : ToolWindow(context), form_(*context.xview, std::move(keys)) {
  QDialog& d = dialog();
  d.setWindowTitle(QStringLiteral("検索"));
  d.setObjectName(QString::number(kTemplate));
  auto* grid = new QGridLayout(&d);
  key_ = with_id(new QComboBox(&d), 1131);
  key_->setEditable(false);
  value_ = with_id(new QComboBox(&d), 1138);
  value_->setEditable(true);
  // Without NoInsert, Enter in the editable box would add the typed text to the list, which is to
  // hold just the values the form offers.
  value_->setInsertPolicy(QComboBox::NoInsert);
  value_->setMinimumContentsLength(16);
  auto* find = with_id(new QPushButton(QStringLiteral("検索"), &d), 1);
  find->setDefault(true);
  pan_time_ = with_id(new QLineEdit(&d), 1133);
  auto* wire = with_id(new QPushButton(QStringLiteral("ワイヤー表示"), &d), 1140);
  auto* translucent = with_id(new QPushButton(QStringLiteral("半透明表示"), &d), 1141);
  grid->addWidget(new QLabel(QStringLiteral("項目"), &d), 0, 0);
  grid->addWidget(key_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("内容"), &d), 1, 0);
  grid->addWidget(value_, 1, 1);
  grid->addWidget(find, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("パン時間（秒）"), &d), 2, 0);
  grid->addWidget(pan_time_, 2, 1);
  grid->addWidget(wire, 3, 0);
  grid->addWidget(translucent, 3, 1);

  auto* image = new QGroupBox(QStringLiteral("イメージ張り付けパラメータ"), &d);
  auto* image_grid = new QGridLayout(image);
  image_grid->addWidget(new QLabel(QStringLiteral("サイズ指定"), image), 0, 0);
  size_switch_ = with_id(new QCheckBox(QStringLiteral("　　　W"), image), 1256);
  width_ = with_id(new QLineEdit(image), 1254);
  height_ = with_id(new QLineEdit(image), 1255);
  image_grid->addWidget(size_switch_, 0, 1);
  image_grid->addWidget(width_, 0, 2);
  image_grid->addWidget(new QLabel(QStringLiteral("Ｈ"), image), 0, 3);
  image_grid->addWidget(height_, 0, 4);
  grid->addWidget(image, 4, 0, 1, 3);

  // activated fires on a user's pick and not on setCurrentIndex, so Push cannot start another
  // reload.
  QObject::connect(key_, &QComboBox::activated, this, [this] { ReloadValues(); });
  QObject::connect(find, &QPushButton::clicked, this, [this] { OnOK(); });
  QObject::connect(wire, &QPushButton::clicked, this, [this] { this->context().xview->ToggleWireDisplay(); });
  QObject::connect(translucent, &QPushButton::clicked, this,
                   [this] { this->context().xview->CycleTranslucentMode(); });
  // The click is the user's own action, so here a bad number may raise the message box.
  QObject::connect(size_switch_, &QCheckBox::clicked, this, [this] { StoreImageSize(); });
  // An edit losing the focus refuses a bad number quietly: a message box
  // there would take the focus from wherever the user went.
  QObject::connect(width_, &QLineEdit::editingFinished, this, [this] { StoreImageSize(false); });
  QObject::connect(height_, &QLineEdit::editingFinished, this, [this] { StoreImageSize(false); });
  // The connections name this object, so they end before the dialog goes.
  d.installEventFilter(this);
  // The form's constructor has already written its zero values as texts, so the number boxes start
  // at "0"; the key list stays empty until ReloadKeys runs.
  Push();
}

CBarCode::~CBarCode() {
  dialog().removeEventFilter(this);
  // What the boxes hold at the end still reaches the view, silently.
  Pull();
  form_.StoreImageSize(false);
}

void CBarCode::Push() {
  const SearchControls& c = form_.controls;
  // Clearing and refilling changes the current index and text several times; the blockers hide
  // these steps from listeners. The other widgets need none, as setText and setChecked do not fire
  // editingFinished or clicked.
  const QSignalBlocker block_key(key_), block_value(value_);
  key_->clear();
  for (const std::string& k : c.keys) key_->addItem(from_sjis(k));
  key_->setCurrentIndex(c.key_selection);
  value_->clear();
  for (const std::string& v : c.values) value_->addItem(from_sjis(v));
  // Adding the first item to an empty box selects it. The index is reset first, then the edit text
  // set, so the box shows value_text and not the first offered value.
  value_->setCurrentIndex(-1);
  value_->setEditText(from_sjis(c.value_text));
  pan_time_->setText(QString::fromStdString(c.pan_time));
  size_switch_->setChecked(c.size_switch != 0);
  width_->setText(QString::fromStdString(c.width));
  height_->setText(QString::fromStdString(c.height));
}

// The key travels as an index, valid because Push fills the box in the order of controls.keys.
void CBarCode::Pull() {
  SearchControls& c = form_.controls;
  c.key_selection = key_->currentIndex();
  c.value_text = to_sjis(value_->currentText());
  c.pan_time = pan_time_->text().toStdString();
  c.size_switch = size_switch_->isChecked() ? 1 : 0;
  c.width = width_->text().toStdString();
  c.height = height_->text().toStdString();
}

void CBarCode::ReadKeys(Cinirw&, const char*) { ReloadKeys(); }

void CBarCode::FillControls() {
  Pull();
  // Keeps the chosen key and typed value, which WriteControls would otherwise replace with older
  // ones. A refused number does not matter here, since all three are then taken from the view.
  form_.ReadControls(false);
  form_.TakePanTimeFromView();
  form_.TakeImageSizeFromView();
  form_.WriteControls();
  Push();
}

void CBarCode::ReloadKeys() {
  Pull();
  form_.ReloadKeys();
  Push();
}

void CBarCode::ReloadValues() {
  Pull();
  form_.ReloadValues();
  Push();
}

void CBarCode::StoreSearch(bool tell) {
  Pull();
  form_.StoreSearch(tell);
}

void CBarCode::StoreImageSize(bool tell) {
  Pull();
  form_.StoreImageSize(tell);
}

void CBarCode::OnOK() {
  // A bad number brings up the message, but the search still goes on with the key and value, which
  // are stored regardless.
  StoreSearch();
  XView& view = *context().xview;
  if (context().frame != nullptr) context().frame->activateWindow();
  const platform::WindowHandle target =
      view.main_window != platform::WindowHandle::none ? view.main_window : context().view;
  platform::send_message(target, JCOM_SEARCH_NEXT, 0, 0);
  // Number boxes are rewritten from the accepted values: "1.50" becomes "1.5", and a refused "abc"
  // gives way to the last good number.
  form_.WriteControls();
  Push();
  dialog().activateWindow();
  value_->setFocus();
  value_->lineEdit()->selectAll();
}

platform::LResult CBarCode::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  switch (m) {
    case JCOM_REFRESH_SEARCH:
      ReloadKeys();
      return 1;
    case JCOM_IMAGE_PICKED:
      Pull();
      // The pan time is read from its box, not from the view, so a pan time typed but not yet
      // stored survives the new image size.
      form_.ReadControls(false);
      form_.TakeImageSizeFromView();
      form_.WriteControls();
      Push();
      return 1;
    default:
      return ToolWindow::OnMessage(m, w, l);
  }
}

bool CBarCode::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &dialog() && event->type() == QEvent::WindowDeactivate) {
    // Quiet: a message here would take the focus and come back at once.
    StoreSearch(false);
    StoreImageSize(false);
  }
  // The event is only observed; returning false lets the dialog handle it as usual.
  return false;
}
