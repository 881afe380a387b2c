/*
 * Renders one frame's bytes as an HTML table in a tool window: DescribeFrame splits them into
 * fields, and each becomes a row of caption, one-based position, hexadecimal and readable text,
 * with a wrong field set in red bold and marked in words. The bytes last shown are kept so
 * RetranslateUi can redraw the same frame in a new language; Escape hides the window rather than
 * closing it.
 */
#include "console/qt/FrameView.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <array>

#include "common/qt/QtString.h"
#include "console/FrameBytes.h"

namespace telvane {

namespace {

// The caption key of each field name the frame description uses.
const char* FieldKey(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 14> Keys = {{
      {"SOH", "fldSOH"},
      {"address", "fldAddress"},
      {"kind", "fldKind"},
      {"code", "fldCode"},
      {"length", "fldLength"},
      {"STX", "fldSTX"},
      {"payload", "fldPayload"},
      {"award", "fldAward"},
      {"battery", "fldBattery"},
      {"serial code", "fldSerialCode"},
      {"data", "fldData"},
      {"EOT", "fldEOT"},
      {"check character", "fldCheck"},
      {"after the frame", "fldAfter"},
  }};
  // A name not in the table is captioned as data.
  for (const auto& [field, key] : Keys)
    if (field == name) return key;
  return "fldData";
}

}  // namespace

FrameView::FrameView(std::function<QString(const char*)> text, QWidget* parent)
    : QWidget(parent, Qt::Tool), text_(std::move(text)), view_(new QTextBrowser(this)) {
  setObjectName("frmBytes");
  view_->setObjectName("bytesView");
  view_->setOpenLinks(false);
  view_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(view_);
  resize(520, 360);
  RetranslateUi();
}

void FrameView::RetranslateUi() {
  setWindowTitle(text_("frmBytes"));
  view_->setAccessibleName(text_("frmBytes"));
  // Redraws the stored frame so the field captions and verdict follow the new language.
  ShowFrame(bytes_);
}

QString FrameView::Shown() const { return view_->toPlainText(); }

void FrameView::ShowFrame(const std::optional<std::string>& bytes) {
  // Stored before the empty check, so a later retranslate repeats the no-frame text too.
  bytes_ = bytes;
  if (!bytes) {
    view_->setPlainText(text_("lblNoFrame"));
    return;
  }
  const FrameBytes frame = DescribeFrame(*bytes);
  QString html = "<table cellspacing='0' cellpadding='3' border='1'>";
  for (const FrameField& field : frame.Fields) {
    // The start is clamped so a field past the end gives an empty part instead of throwing; for 5
    // bytes and Start 7, substr(5, Count) is empty.
    const std::string part =
        frame.Bytes.substr(std::min(field.Start, frame.Bytes.size()), field.Count);
    const QString name = text_(FieldKey(field.Name));
    // Every inserted text is HTML-escaped so bytes such as '<' show as themselves; Start 0 is
    // shown as position 1.
    QString row = QString(
                      "<td>%1</td><td>%2</td><td><tt>%3</tt></td>"
                      // Blanks of a payload are bytes too: kept, not collapsed.
                      "<td style='white-space:pre'><tt>%4</tt></td>")
                      .arg(name.toHtmlEscaped())
                      .arg(field.Start + 1)
                      .arg(ToQ(HexBytes(part)).toHtmlEscaped())
                      .arg(ToQ(ReadableFrameBytes(part)).toHtmlEscaped());
    const QString mark = field.Wrong ? text_("lblWrongField") : QString();
    row += QString("<td>%1</td>").arg(mark.toHtmlEscaped());
    html += field.Wrong ? "<tr style='color:#b00000;font-weight:bold'>" + row + "</tr>"
                        : "<tr>" + row + "</tr>";
  }
  // The check-character verdict follows the table as its own paragraph.
  html += "</table><p>" +
          (frame.CheckRight ? text_("lblCheckRight") : text_("lblCheckWrong")).toHtmlEscaped() +
          "</p>";
  view_->setHtml(html);
}

void FrameView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Only hidden, so the widget and its stored frame remain.
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace telvane
