/*
 * Renders a readiness check as a PDF. The page is one HTML document: header rows with the event
 * details and settings, a coloured verdict band, one table row per unit, the line's figures and
 * two signature spaces. QTextDocument lays this out on a landscape page of a QPdfWriter that
 * writes into a memory buffer. Every text from outside is first cut to its room by PrintableText
 * and then HTML-escaped, and translated words are escaped too. WriteCheckReportPdf hands the
 * finished bytes to ReplaceWholeFile.
 */
#include "reports/qt/CheckReportPdf.h"

#include <QBuffer>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextOption>

#include "common/WholeFile.h"
#include "reports/CheckReportTexts.h"
#include "reports/LinkStatsTable.h"
#include "reports/PrintableText.h"
#include "reports/VerdictTexts.h"

namespace telvane {

namespace {

// The room each outside text has on the page, in characters; the rest is cut with "…".
constexpr std::size_t HeaderRoom = 120;
constexpr std::size_t SerialRoom = 24;
constexpr std::size_t AwardRoom = 12;
constexpr std::size_t NoteRoom = 240;

QString Html(const std::string& utf8) { return QString::fromStdString(utf8).toHtmlEscaped(); }
// The text is cut before it is escaped, so the room counts characters on the page, not the longer
// entity text such as "&amp;".
QString Shown(const std::string& utf8, std::size_t room) { return Html(PrintableText(utf8, room)); }
QString Word(const Translator& translator, const char* key) { return Html(translator.Text(key)); }

std::string Figure(double value) { return OneDecimal(value); }

// Gives the cell background for a verdict. Ready and Warning have their own colours, and every
// other value gets the NotReady colour.
const char* Colour(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ready: return "#d7f0d7";
    case Verdict::Warning: return "#fff0b3";
    case Verdict::NotReady: break;
  }
  return "#f8d0d0";
}

QString HeaderRow(const Translator& translator, const char* key, const QString& value) {
  return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(Word(translator, key), value);
}

QString Header(const CheckResults& results, const Translator& translator) {
  const CheckLimits& limits = results.Limits;
  // The figures are passed in a fixed order, with loss and time limits to one decimal and battery
  // and award limits as whole numbers.
  const std::string settings =
      FillIn(translator.Text("Report.EchoSettings"), {std::to_string(results.EchoLoops), std::to_string(results.EchoIntervalMs)}) +
      "; " +
      FillIn(translator.Text("Report.LimitSettings"),
             {Figure(limits.LostNotReadyPercent), Figure(limits.LostWarningPercent), Figure(limits.MedianWarningMs),
              Figure(limits.P95WarningMs), std::to_string(limits.BatteryWeakBelow),
              std::to_string(limits.BatteryLowBelow), std::to_string(limits.AwardSeconds)});
  QString adapter = Shown(results.AdapterIdentity, HeaderRoom);
  // The latency note shares the adapter's cell on a second line and has the larger NoteRoom.
  if (!results.LatencyNote.empty()) adapter += "<br>" + Shown(results.LatencyNote, NoteRoom);
  QString rows;
  rows += HeaderRow(translator, "Report.Event", Shown(results.Event, HeaderRoom));
  rows += HeaderRow(translator, "Report.Venue", Shown(results.Venue, HeaderRoom));
  rows += HeaderRow(translator, "Report.Operator", Shown(results.Operator, HeaderRoom));
  rows += HeaderRow(translator, "Report.Started", Shown(results.StartedLocal, HeaderRoom));
  rows += HeaderRow(translator, "Report.Version", Shown(results.ProgramVersion, HeaderRoom));
  rows += HeaderRow(translator, "Report.Computer", Shown(results.ComputerName, HeaderRoom));
  // The port is a number formatted here, so it needs neither cutting nor escaping.
  rows += HeaderRow(translator, "Report.Port", QString::number(results.PortNumber));
  rows += HeaderRow(translator, "Report.Device", Shown(results.Device, HeaderRoom));
  rows += HeaderRow(translator, "Report.Adapter", adapter);
  rows += HeaderRow(translator, "Report.Settings", Html(settings));
  return "<table cellspacing=\"0\" cellpadding=\"2\">" + rows + "</table>";
}

QString VerdictBand(const CheckResults& results, const Translator& translator) {
  // Without a list of expected judges, the count of units checked stands in. For example,
  // ExpectedCount 0 with six units gives "of 6".
  const int expected = results.ExpectedCount > 0 ? results.ExpectedCount : static_cast<int>(results.Units.size());
  const std::string line = FillIn(translator.Text("Report.VerdictLine"),
                                  {VerdictText(results.LineVerdict, translator), std::to_string(results.ReadyCount),
                                   std::to_string(expected)});
  QString band = QStringLiteral("<table width=\"100%\" cellpadding=\"6\" cellspacing=\"0\"><tr><td bgcolor=\"%1\">"
                                "<span style=\"font-size:14pt;\"><b>%2</b></span>")
                     .arg(Colour(results.LineVerdict), Html(line));
  // A completed run adds nothing to the band. Cancelled, line lost and timed out each add a second
  // line in the default size.
  const char* ending = nullptr;
  switch (results.Ending) {
    case CheckResults::End::Completed: break;
    case CheckResults::End::Cancelled: ending = "Report.Cancelled"; break;
    case CheckResults::End::LineLost: ending = "Report.LineLost"; break;
    case CheckResults::End::TimedOut: ending = "Report.TimedOut"; break;
  }
  if (ending) band += "<br>" + Word(translator, ending);
  return band + "</td></tr></table>";
}

QString Cell(const QString& text, bool right = false) {
  // Numbers are right-aligned so their digits line up down a column.
  return right ? "<td align=\"right\">" + text + "</td>" : "<td>" + text + "</td>";
}
QString Number(int value) { return Cell(QString::number(value), true); }
// An absent figure gives an empty cell, because OneDecimal returns an empty string.
QString Number(std::optional<double> value) { return Cell(Html(OneDecimal(value)), true); }

QString YesNo(std::optional<bool> flag, const Translator& translator) {
  // An absent flag means the display step was not run, which is shown differently from "no".
  if (!flag) return Word(translator, "Report.NotRun");
  return Word(translator, *flag ? "Report.Yes" : "Report.No");
}

QString AwardCell(const CheckedUnit& unit, const Translator& translator) {
  if (!unit.AwardStepRan) return Word(translator, "Report.NotRun");
  // An award that was received is shown as the unit sent it, cut to 12 characters. A step that ran
  // with no award shows "no".
  return unit.Award ? Shown(*unit.Award, AwardRoom) : Word(translator, "Report.No");
}

// The verdict, coloured and in bold (the colour is not the only sign), and every reason; a
// unit that answered although the operator did not list it is said to be unexpected.
QString VerdictCells(const CheckedUnit& unit, bool listed, const Translator& translator) {
  QString reasons = Html(ReasonsText(unit.Reasons, translator));
  // The italic "unexpected" comes only when a list was given, the unit answered and it was not on
  // the list. It is put before any other reasons.
  if (listed && unit.Found && !unit.Expected)
    reasons = "<i>" + Word(translator, "Report.Unexpected") + "</i>" + (reasons.isEmpty() ? "" : "; " + reasons);
  return QStringLiteral("<td bgcolor=\"%1\"><b>%2</b></td>")
             .arg(Colour(unit.Result), Html(VerdictText(unit.Result, translator))) +
         Cell(reasons);
}

QString UnitTable(const CheckResults& results, const Translator& translator) {
  static constexpr const char* Headings[] = {
      "Report.Judge", "Report.Serial", "Report.Battery", "Report.Display", "Report.Award", "Report.Sent",
      "Report.Replies", "Report.Lost", "Report.Min", "Report.Median", "Report.P95", "Report.Max",
      "Report.Late", "Report.BadCheck", "Report.Verdict", "Report.Reasons"};
  QString table = "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                  "style=\"border-collapse:collapse; border-color:#808080;\"><thead><tr>";
  for (const char* heading : Headings) table += "<th bgcolor=\"#e8e8e8\">" + Word(translator, heading) + "</th>";
  table += "</tr></thead>";
  // Without a list of expected judges every unit found is simply a unit of the line.
  const bool listed = results.ExpectedCount > 0;
  for (const CheckedUnit& unit : results.Units) {
    const LinkStatsRow& link = unit.Link;
    table += "<tr>";
    if (!unit.Found) {
      // A unit that never answered has no figures: its row says so and nothing else.
      table += Number(link.Judge) + QStringLiteral("<td colspan=\"13\"></td>") + VerdictCells(unit, listed, translator) + "</tr>";
      continue;
    }
    table += Number(link.Judge);
    table += Cell(Shown(link.Serial, SerialRoom));
    // An absent battery level leaves an empty cell, right-aligned like the other figures.
    table += Cell(link.Battery ? QString::number(*link.Battery) : QString(), true);
    table += Cell(YesNo(unit.DisplayAcked, translator));
    table += Cell(AwardCell(unit, translator));
    table += Number(link.Sent);
    table += Number(link.Replies);
    table += Number(link.LostPercent);
    table += Number(link.RttMinMs);
    table += Number(link.RttMedianMs);
    table += Number(link.RttP95Ms);
    table += Number(link.RttMaxMs);
    table += Number(link.Late);
    table += Number(link.BadCheck);
    table += VerdictCells(unit, listed, translator) + "</tr>";
  }
  return table + "</table>";
}

QString LineFiguresTable(const CheckResults& results, const Translator& translator) {
  const LineFigures& line = results.Line;
  // Three labelled counts on one line, separated by middle dots.
  return QStringLiteral("<p><b>%1</b>: %2 %3 &#183; %4 %5 &#183; %6 %7</p>")
      .arg(Word(translator, "Report.Line"), Word(translator, "Report.Dropped"), QString::number(line.AddressDropped),
           Word(translator, "Report.TimedOutPackets"), QString::number(line.TimedOut), Word(translator, "Report.Noise"),
           QString::number(line.NoiseBytes));
}

QString Signatures(const CheckResults& results, const Translator& translator) {
  // Blank lines above an underline leave room for a handwritten signature. The operator's name is
  // printed under the operator's line, and the referee's column has no name.
  const QString rule = QStringLiteral("<br><br><br>______________________________________<br>");
  return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\"><tr>"
                        "<td width=\"50%\">%1%2<br>%3</td><td width=\"50%\">%1%4</td></tr></table>")
      .arg(rule, Word(translator, "Report.SignOperator"), Shown(results.Operator, HeaderRoom),
           Word(translator, "Report.SignReferee"));
}

// Letter where the locale measures in inches or is Canada's, A4 everywhere else.
QPageSize PaperFor(const QLocale& locale) {
  // The system locale decides the paper size: Letter for the US measurement system or for Canada,
  // A4 otherwise.
  const bool letter = locale.measurementSystem() == QLocale::ImperialUSSystem || locale.territory() == QLocale::Canada;
  return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

// The page as HTML for QTextDocument; every outside text escaped and made printable.
QString CheckReportHtml(const CheckResults& results, const Translator& translator) {
  // The parts are joined in page order: title, header, verdict band, units heading and table, line
  // figures, signatures.
  return "<html><body><h2>" + Word(translator, "Report.Title") + "</h2>" + Header(results, translator) + "<br>" +
         VerdictBand(results, translator) + "<h3>" + Word(translator, "Report.Units") + "</h3>" +
         UnitTable(results, translator) + LineFiguresTable(results, translator) + Signatures(results, translator) +
         "</body></html>";
}

}  // namespace

QByteArray CheckReportPdf(const CheckResults& results, const Translator& translator, const QLocale& locale) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // The page is landscape with 12 mm margins on every side.
    writer.setPageLayout(QPageLayout(PaperFor(locale), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                     QPageLayout::Millimeter));
    // The title goes into the PDF's properties as plain text, so it is not HTML-escaped.
    writer.setTitle(QString::fromStdString(translator.Text("Report.Title")));
    writer.setCreator(QStringLiteral("Telvane ") + QString::fromStdString(results.ProgramVersion));
    QTextDocument document;
    QFont font(QStringLiteral("Liberation Sans"));
    // 8 point is the size for the whole page, except where the HTML sets its own, as the verdict
    // band does with 14 pt.
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    // A long word with no blank (a pasted code, a name in a script without blanks) wraps
    // inside its cell rather than pushing the table off the page.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    // Laid out on the writer's own page and resolution, so the margins are the page layout's
    // and the text is measured as it is printed.
    document.documentLayout()->setPaintDevice(&writer);
    // The document page is the paint rectangle in device pixels at the writer's resolution. With
    // the document margin at 0, the only margins are the 12 mm of the page layout.
    document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    document.setDocumentMargin(0);
    document.setHtml(CheckReportHtml(results, translator));
    document.print(&writer);
  }
  return bytes;
}

std::string WriteCheckReportPdf(const CheckResults& results, const Translator& translator, const std::string& path) {
  // A default QLocale is the system locale, so the paper size follows the computer's settings.
  const QByteArray pdf = CheckReportPdf(results, translator, QLocale());
  // The PDF bytes are passed as a view over the QByteArray, and ReplaceWholeFile's result is
  // returned unchanged.
  return ReplaceWholeFile(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

}  // namespace telvane
