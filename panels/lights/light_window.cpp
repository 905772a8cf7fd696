// The light window's widgets.
#include "panels/lights/light_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include "panels/lights/colour_dialog.h"
#include "panels/lights/light_file_commands.h"
#include "panels/lights/light_places.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "xview/core/xview.h"
#include "shell/widget_text.h"

namespace {

QPushButton* button(QWidget* parent, const char* text, int id) {
  auto* b = with_id(new QPushButton(QString::fromUtf8(text), parent), id);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then click
  // one. Here Enter belongs to the text fields, through eventFilter and OnOK.
  b->setAutoDefault(false);
  return b;
}

QSlider* slider(QWidget* parent, int id, int maximum) {
  auto* s = with_id(new QSlider(Qt::Horizontal, parent), id);
  s->setRange(0, maximum);
  return s;
}

QLineEdit* field(QWidget* parent, int id, int width = 56) {
  auto* e = with_id(new QLineEdit(parent), id);
  e->setMaximumWidth(width);
  return e;
}

// The background colour, filled solid; a release inside opens the dialog.
class Swatch : public QWidget {
 public:
  // Holds the view by reference and reads its colour when painting, so after a colour change an
  // update() is enough.
  Swatch(QWidget* parent, const XView& view, std::function<void()> clicked)
      : QWidget(parent), view_(view), clicked_(std::move(clicked)) {
    setMinimumSize(48, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int c = view_.background_colour;
    QPainter(this).fillRect(rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  }
  // Edges included: a release at x = width or y = height still counts.
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    // The widget pressed keeps the mouse until release, so the release may arrive with a position
    // outside it. That is no click.
    const bool inside = p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
    if (e->button() == Qt::LeftButton && inside) clicked_();
  }

 private:
  const XView& view_;
  std::function<void()> clicked_;
};

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CLIGHTING_DLG::CLIGHTING_DLG(const ToolWindowContext& context) : ToolWindow(context), form_(*context.xview) {
  QDialog& d = dialog();
  d.setObjectName(QString::number(kTemplate));
  d.setWindowTitle(QStringLiteral("ライティング"));
  auto* grid = new QGridLayout(&d);

  auto* lights = new QGroupBox(QStringLiteral("ライト"), &d);
  auto* lg = new QGridLayout(lights);
  lg->addWidget(button(lights, "真上", 1243), 0, 0);
  lg->addWidget(button(lights, "ライト", 1245), 0, 1);
  lg->addWidget(button(lights, "推奨値", 1060), 0, 2);
  const char* light_labels[] = {"環境", "拡散", "鏡面反射"};
  const int light_ids[] = {1053, 1054, 1057};
  // The first three go with the light sliders in the loop below; the fourth is for the density
  // text.
  const int text_ids[] = {1075, 1073, 1072, 1076};
  for (int i = 0; i < 3; ++i) {
    // The index is also the LightSlider value, kAmbient to kMirror, which Connect relies on when
    // it casts it back. Positions are hundredths of a factor.
    sliders_[i] = slider(lights, light_ids[i], 100);
    value_texts_[i] = with_id(new QLabel(lights), text_ids[i]);
    lg->addWidget(new QLabel(QString::fromUtf8(light_labels[i]), lights), i + 1, 0);
    lg->addWidget(sliders_[i], i + 1, 1);
    lg->addWidget(value_texts_[i], i + 1, 2);
  }
  lg->addWidget(button(lights, "呼出", 1236), 4, 1);
  lg->addWidget(button(lights, "書出", 1237), 4, 2);
  grid->addWidget(lights, 0, 0);

  auto* sun = new QGroupBox(QStringLiteral("影"), &d);
  auto* sg = new QGridLayout(sun);
  shadow_ = with_id(new QCheckBox(QStringLiteral("影"), sun), 1233);
  fine_ = with_id(new QCheckBox(QStringLiteral("精細"), sun), 1235);
  sliders_[kDensity] = slider(sun, 1074, 100);
  value_texts_[kDensity] = with_id(new QLabel(sun), text_ids[3]);
  sg->addWidget(shadow_, 0, 0);
  sg->addWidget(new QLabel(QStringLiteral("濃さ"), sun), 0, 1);
  sg->addWidget(sliders_[kDensity], 0, 2, 1, 2);
  sg->addWidget(value_texts_[kDensity], 0, 4);
  sg->addWidget(fine_, 0, 5);
  latitude_ = field(sun, 1227, 80);
  longitude_ = field(sun, 1228, 80);
  place_ = with_id(new QComboBox(sun), 1232);
  // Added in table order, so the drop-down's index is the row that PlaceChosen takes and Push
  // sets. The length is passed because a string_view need not end in a null.
  for (const LightPlace& p : light_places()) place_->addItem(QString::fromUtf8(p.name.data(), p.name.size()));
  sg->addWidget(new QLabel(QStringLiteral("北緯"), sun), 1, 0);
  sg->addWidget(latitude_, 1, 1);
  sg->addWidget(new QLabel(QStringLiteral("東経"), sun), 1, 2);
  sg->addWidget(longitude_, 1, 3);
  sg->addWidget(place_, 1, 4, 1, 2);
  // One step is one minute, so the far right, 960, is 16 hours after 4:00.
  sliders_[kTime] = slider(sun, 1077, LightForm::kTimeSteps);
  hour_ = field(sun, 1226, 32);
  minute_ = field(sun, 1229, 32);
  sg->addWidget(new QLabel(QStringLiteral("朝昼晩"), sun), 2, 0);
  sg->addWidget(sliders_[kTime], 2, 1, 1, 2);
  sg->addWidget(hour_, 2, 3);
  sg->addWidget(new QLabel(QStringLiteral(":"), sun), 2, 4);
  sg->addWidget(minute_, 2, 5);
  sg->addWidget(button(sun, "今", 1234), 2, 6);
  sliders_[kDay] = slider(sun, 1079, LightForm::kDaySteps);
  month_ = field(sun, 1224, 32);
  day_ = field(sun, 1225, 32);
  sg->addWidget(new QLabel(QStringLiteral("春夏秋冬"), sun), 3, 0);
  sg->addWidget(sliders_[kDay], 3, 1, 1, 2);
  sg->addWidget(month_, 3, 3);
  sg->addWidget(new QLabel(QStringLiteral("月"), sun), 3, 4);
  sg->addWidget(day_, 3, 5);
  sg->addWidget(new QLabel(QStringLiteral("日"), sun), 3, 6);
  north_ = field(sun, 1230, 64);
  sg->addWidget(new QLabel(QStringLiteral("北の角度"), sun), 4, 0);
  sg->addWidget(north_, 4, 1);
  sg->addWidget(new QLabel(QStringLiteral("Y軸方向から左回り度"), sun), 4, 2, 1, 4);
  grid->addWidget(sun, 1, 0);

  auto* back = new QGroupBox(QStringLiteral("背景"), &d);
  auto* bg = new QGridLayout(back);
  swatch_ = with_id(new Swatch(back, *context.xview, [this] { OpenColourDialog(); }), 1068);
  bg->addWidget(swatch_, 0, 0);
  bg->addWidget(button(back, "呼出", 1239), 0, 1);
  bg->addWidget(button(back, "書出", 1238), 0, 2);
  bg->addWidget(button(back, "登録", 1067), 0, 3);
  bg->addWidget(button(back, "登録色", 1069), 0, 4);
  grid->addWidget(back, 2, 0);

  Connect();
  d.installEventFilter(this);
  form_.UpdateFromView();
  Push();
}

// Stops the dialog from passing events to an object that is being destroyed.
CLIGHTING_DLG::~CLIGHTING_DLG() { dialog().removeEventFilter(this); }

void CLIGHTING_DLG::Connect() {
  QDialog& d = dialog();
  const auto on_click = [this, &d](int id, auto action) {
    // The button must already exist under this name. The type matters too: the colour dialog gives
    // 1067 and 1069 to line edits.
    auto* b = d.findChild<QPushButton*>(QString::number(id));
    // The action is captured by value because the connection outlives this call. Pull comes first
    // so that text typed but not yet applied survives: Push would otherwise overwrite it with the
    // older text in controls.
    QObject::connect(b, &QPushButton::clicked, this, [this, action] {
      Pull();
      action();
      Push();
    });
  };
  on_click(1243, [this] { form_.ChooseLight(0); });
  on_click(1245, [this] { form_.ChooseLight(1); });
  on_click(1060, [this] { OnRecommended(); });
  on_click(1234, [this] { form_.TakeNow(); });
  on_click(1067, [this] { form_.RegisterColour(); });
  on_click(1069, [this] { form_.RecallRegisteredColour(); });
  // The result is not needed: after a cancel or a failure, Push shows the unchanged values again.
  on_click(1236, [this] { read_light_file_command(form_, LightFileKind::kLight); });
  on_click(1237, [this] { write_light_file_command(form_, LightFileKind::kLight); });
  on_click(1239, [this] { read_light_file_command(form_, LightFileKind::kBackColour); });
  on_click(1238, [this] { write_light_file_command(form_, LightFileKind::kBackColour); });
  for (int i = 0; i < kLightSliderCount; ++i) {
    QObject::connect(sliders_[i], &QSlider::valueChanged, this, [this, i](int position) {
      // The array index is the LightSlider value. Push then refreshes the texts that depend on the
      // slider, such as hour and minute for kTime.
      form_.SliderMoved(static_cast<LightSlider>(i), position);
      Push();
    });
  }
  // clicked comes from the user and not from setChecked, so Push can set the box without calling
  // this handler again.
  QObject::connect(shadow_, &QCheckBox::clicked, this, [this](bool on) {
    Pull();
    form_.ShadowClicked(on ? 1 : 0);
    Push();
  });
  QObject::connect(fine_, &QCheckBox::clicked, this, [this](bool on) {
    Pull();
    form_.FineClicked(on ? 1 : 0);
    Push();
  });
  // activated likewise reports a user's choice, not a setCurrentIndex call.
  QObject::connect(place_, &QComboBox::activated, this, [this](int row) {
    Pull();
    form_.PlaceChosen(row);
    Push();
  });
}

// Copies the form's controls to the widgets. It reads no widget, so text not yet taken over by
// Pull is lost.
void CLIGHTING_DLG::Push() {
  const LightControls& c = form_.controls;
  for (int i = 0; i < kLightSliderCount; ++i) {
    // Without the blocker, a value clamped by the slider would return through SliderMoved and
    // change the view: 22:00 gives 1080, is clamped to 960, and would be stored as 20:00.
    const QSignalBlocker block(sliders_[i]);
    sliders_[i]->setValue(c.sliders[i]);
  }
  for (std::size_t i = 0; i < value_texts_.size(); ++i) value_texts_[i]->setText(text_of(c.value_texts[i]));
  shadow_->setChecked(c.shadow_check != 0);
  fine_->setChecked(c.fine_check != 0);
  latitude_->setText(text_of(c.latitude));
  longitude_->setText(text_of(c.longitude));
  {
    const QSignalBlocker block(place_);
    place_->setCurrentIndex(c.place);
  }
  hour_->setText(text_of(c.hour));
  minute_->setText(text_of(c.minute));
  month_->setText(text_of(c.month));
  day_->setText(text_of(c.day));
  north_->setText(text_of(c.north));
  // The swatch has no copy in controls; it paints straight from the view and needs just a repaint.
  swatch_->update();
}

// Takes the text fields alone. Sliders, check boxes and the drop-down hand their new value to the
// form as an argument of their handlers.
void CLIGHTING_DLG::Pull() {
  LightControls& c = form_.controls;
  c.latitude = latitude_->text().toStdString();
  c.longitude = longitude_->text().toStdString();
  c.hour = hour_->text().toStdString();
  c.minute = minute_->text().toStdString();
  c.month = month_->text().toStdString();
  c.day = day_->text().toStdString();
  c.north = north_->text().toStdString();
}

void CLIGHTING_DLG::FillControls() { UpdateFromView(); }

QSize CLIGHTING_DLG::SizeFromControls() const { return dialog().sizeHint(); }

// Replaces text typed but not applied with the view's values.
void CLIGHTING_DLG::UpdateFromView() {
  form_.UpdateFromView();
  Push();
}

void CLIGHTING_DLG::OnRecommended() {
  const int answer = platform::message_box(platform::utf8_to_cp932("ライトの設定を推奨色に戻します"),
                                           platform::utf8_to_cp932("ライト"), platform::kMbOkCancel);
  // Any other answer leaves the view alone, and the Push after the click shows the same values
  // again.
  if (answer == platform::kIdOk) form_.ResetToRecommended();
}

// Pull has to come first because ApplyFields reads controls, not widgets. Push then shows the
// normalised result, so 9:75 turns into 10:15.
void CLIGHTING_DLG::OnOK() {
  Pull();
  form_.ApplyFields();
  Push();
}

void CLIGHTING_DLG::OpenColourDialog() {
  XView& view = *context().xview;
  const platform::WindowHandle target = view.main_window;
  // The handle is captured by value, and each change goes to the main window as a message. This
  // window does not set the view's colour itself.
  CColorDLG colours(&dialog(), [target](int colour) {
    platform::send_message(target, JCOM_SET_BACK_COLOR, 0, static_cast<platform::LParam>(colour));
  });
  // Needed before exec: it places the sliders and also records the colour that Cancel sends back.
  colours.SetColour(view.background_colour);
  colours.exec();
  // exec returns once the dialog is closed, and the view's colour may have changed by then.
  swatch_->update();
}

platform::LResult CLIGHTING_DLG::OnMessage(platform::Message m, platform::WParam w, platform::LParam l) {
  if (m == JCOM_REFRESH_LIGHT) {
    // Brings the window up to date when lighting was changed elsewhere. Other messages go to the
    // base class.
    UpdateFromView();
    return 1;
  }
  return ToolWindow::OnMessage(m, w, l);
}

bool CLIGHTING_DLG::eventFilter(QObject* watched, QEvent* event) {
  // Watches the dialog itself. A line edit ignores Enter after its own signals, so the key press
  // passes up to the dialog and arrives here.
  if (watched != &dialog() || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Return is the main key and Enter the keypad one. Other keys, Escape among them, go on to the
  // dialog's normal handling.
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  OnOK();
  // Consumes the key, so QDialog does not also treat it as a press of a default button.
  return true;
}
