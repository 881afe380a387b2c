// The middle block: echo-test settings and duration, the interval spin edits with their
// captions, and the blue note.
#include <QLabel>

#include "console/qt/Main.h"
#include "console/qt/SpinBox.h"

namespace telvane {

namespace {

void MakeBlue(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label->setPalette(palette);
}

// The free room of the middle block's captions: right of the port selector (the echo captions)
// and of the echo-test heading (the interval captions), left of their fields; the block's
// right end is 10 pixels before the trace.
constexpr int EchoCaptionMinLeft = 281;
constexpr int IntervalCaptionMinLeft = 286;
constexpr int DurationMinLeft = 435;
constexpr int MiddleRight = 534;

}  // namespace

// A spin edit's caption, right-aligned a few pixels before the field.
QLabel* TfrmMain::AddCaptionOf(const char* name, QRect field, QPoint rightTop) {
  const int minLeft = field.left() < 400 ? EchoCaptionMinLeft : IntervalCaptionMinLeft;
  return AddFittedLabel(name, Anchor::Right, rightTop, minLeft, field.left() - 4);
}

void TfrmMain::BuildMiddleBlock() {
  struct Spin {
    const char* name;
    QRect bounds;
    const char* caption;
    QPoint captionRightTop;
  };
  // The interval fields are 22 high so that neighbours do not cover each other's frames.
  static const Spin Spins[] = {
      {"seLoops", {382, 75, 49, 24}, "Label4", {372, 78}},
      {"seEchoInterval", {382, 103, 49, 24}, "Label5", {372, 106}},
      {"seMTEInterval", {476, 176, 58, 22}, "Label10", {470, 179}},
      {"seAwardInterval", {476, 198, 58, 22}, "Label11", {470, 201}},
      {"seJudgeNoInterval", {476, 220, 58, 22}, "Label12", {470, 223}},
      {"seNextDive", {476, 242, 58, 22}, "Label17", {470, 247}},
      {"seReset", {476, 264, 58, 22}, "Label15", {}},
  };
  QLabel* resetCaption = AddLabel("Label15", {300, 269, 170, 34}, Qt::AlignRight | Qt::AlignTop);
  resetCaption->setWordWrap(true);
  for (const Spin& spin : Spins) {
    SpinBox* box = BuildSpin(spin.name, spin.bounds);
    QLabel* label = spin.captionRightTop.isNull()
                        ? resetCaption
                        : AddCaptionOf(spin.caption, spin.bounds, spin.captionRightTop);
    label->setBuddy(box);
    Caption(spin.caption, [label, box](const QString& text) {
      label->setText(text);
      box->setAccessibleName(text);
    });
  }

  // "Duration" and its value may widen to the right, up to the trace.
  Translated(AddFittedLabel("Label6", Anchor::Right, {500, 78}, DurationMinLeft, MiddleRight));
  AddFittedLabel("lblTime", Anchor::Right, {500, 97}, DurationMinLeft, MiddleRight)
      ->setText(QString::fromStdString(model_.Label("lblTime")));

  QLabel* heading = AddLabel("Label9", {300, 133, 234, 40}, Qt::AlignRight | Qt::AlignBottom);
  heading->setWordWrap(true);
  Translated(heading);

  QLabel* note = AddFittedLabel("Label7", Anchor::Left, {296, 310}, 296, MiddleRight);
  QFont noteFont = font();
  noteFont.setPixelSize(15);
  noteFont.setBold(true);
  note->setFont(noteFont);
  MakeBlue(note);
  Translated(note);

  QLabel* text = AddLabel("Label8", {296, 336, 234, 184}, Qt::AlignLeft | Qt::AlignTop);
  text->setWordWrap(true);
  MakeBlue(text);
  Translated(text);
}

SpinBox* TfrmMain::BuildSpin(const char* name, QRect bounds) {
  auto* box = new SpinBox(page_);
  box->setObjectName(name);
  box->setGeometry(bounds);
  box->Show(model_.Spin(name));
  connect(box, &SpinBox::typed, this, [this, name](const QString& text) {
    Guarded(model_, [&] { model_.SpinTyped(name, text.toStdString()); });
  });
  connect(box, &SpinBox::stepped, this,
          [this, name](int steps) { Guarded(model_, [&] { model_.SpinStep(name, steps); }); });
  connect(box, &SpinBox::focusLost, this, Handler([this, name] { model_.SpinFocusLost(name); }));
  connect(box, &SpinBox::written, this,
          [this, name](int value) { Guarded(model_, [&] { model_.SetSpinValue(name, value); }); });
  spins_[name] = box;
  return box;
}

}  // namespace telvane
