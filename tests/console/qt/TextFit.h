#pragma once
// What an operator would see as a layout fault: a control whose text is cut by its box, and two
// controls that cover each other. Each control is measured with its own font, as it is drawn.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <string>
#include <vector>

namespace telvane::testing {

inline std::string Describe(const QWidget* widget) {
  const QRect r = widget->geometry();
  return widget->objectName().toStdString() + " (" + std::to_string(r.x()) + "," +
         std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + ")";
}

// The size the text needs when drawn with `flags` in a box `width` wide.
inline QSizeF TextSize(const QWidget* widget, const QString& text, int width, int flags) {
  const QRectF bounds =
      QFontMetricsF(widget->font())
          .boundingRect(QRectF(0, 0, width, 1e6), flags | Qt::TextShowMnemonic, text);
  return bounds.size();
}

// Half a pixel of slack for the rounding of fractional glyph advances.
inline bool Fits(QSizeF needed, QRect box) {
  return needed.width() <= box.width() + 0.5 && needed.height() <= box.height() + 0.5;
}

// The part of a button where its text is drawn.
inline QRect ButtonTextBox(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(element, &option, button);
}

inline std::string TextProblem(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return {};
    const QRect box = label->contentsRect();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    if (Fits(TextSize(label, label->text(), box.width(), flags), box)) return {};
    return "text of " + Describe(widget) + " cut: \"" + label->text().toStdString() + "\"";
  }
  if (auto* tool = qobject_cast<const QToolButton*>(widget)) {
    const QSize hint = tool->sizeHint();
    if (hint.width() <= tool->width() && hint.height() <= tool->height()) return {};
    return "tool button " + Describe(widget) + " needs " + std::to_string(hint.width()) + "x" +
           std::to_string(hint.height());
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    if (Fits(TextSize(button, button->text(), 1 << 20, 0), ButtonTextBox(button))) return {};
    return "text of " + Describe(widget) + " cut: \"" + button->text().toStdString() + "\"";
  }
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    const double needed = TextSize(group, group->title(), 1 << 20, 0).width();
    if (needed <= title.width() + 0.5 && title.right() < group->width()) return {};
    return "title of " + Describe(widget) + " cut: \"" + group->title().toStdString() + "\"";
  }
  return {};
}

// Every visible control of `window` (its direct children, the toolbar's buttons and the
// items of group boxes) whose text does not fit, and every two direct children that overlap.
inline std::vector<std::string> FitProblems(const QWidget& window) {
  std::vector<std::string> problems;
  std::vector<const QWidget*> controls;
  for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(&window)) controls.push_back(child);
  for (const QWidget* control : controls) {
    if (std::string problem = TextProblem(control); !problem.empty()) problems.push_back(problem);
    if (!qobject_cast<const QToolBar*>(control) && !qobject_cast<const QGroupBox*>(control))
      continue;
    for (const QWidget* inner : control->findChildren<QAbstractButton*>()) {
      if (!inner->isVisibleTo(&window)) continue;
      if (std::string problem = TextProblem(inner); !problem.empty()) problems.push_back(problem);
      if (!control->rect().contains(inner->geometry()))
        problems.push_back(Describe(inner) + " sticks out of " + Describe(control));
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (controls[i]->geometry().intersects(controls[j]->geometry()))
        problems.push_back(Describe(controls[i]) + " overlaps " + Describe(controls[j]));
  return problems;
}

}  // namespace telvane::testing
