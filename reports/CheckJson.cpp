/*
 * Turns a CheckResults into an indented JSON document and back again. Writing goes through
 * ObjectWriter, which appends members to one string; a nested object or array is built in its own
 * string and then handed to Raw. Enums are written as the codes in the name tables below. Reading
 * parses the text with ParseJson, checks the format tag and version, and then fills a default
 * CheckResults through FieldReader. FieldReader leaves an absent field at its default, but a field
 * of the wrong type, out of range or with an unknown code makes the read fail. Units and reasons
 * are read one at a time, and if any one of them fails, the whole file is rejected.
 */
#include "reports/CheckJson.h"

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "common/Translator.h"
#include "reports/Json.h"
#include "reports/VerdictTexts.h"

namespace telvane {

namespace {

// The reader checks both of these before it reads any field, so a file of another kind or version
// yields nothing instead of a half-filled model.
constexpr const char* Format = "telvane-check";
constexpr int FormatVersion = 1;
// A check has at most eleven units; the bounds only keep a forged file from costing memory.
constexpr std::size_t MaxUnitsRead = 256;
// Past this count a unit's reason list makes the read fail, rather than being cut short.
constexpr std::size_t MaxReasonsRead = 64;

using Kind = VerdictReason::Kind;

// These codes are what files on disk hold, and both writing and reading look them up here.
// Renaming one means older files no longer read. Row order does not matter, because lookup is a
// search.
constexpr std::array<std::pair<Kind, const char*>, 14> KindNames = {{
    {Kind::NotFound, "not_found"},
    {Kind::DuplicateSerial, "duplicate_serial"},
    {Kind::BatteryLow, "battery_low"},
    {Kind::BatteryWeak, "battery_weak"},
    {Kind::DisplayNotAcked, "display_not_acked"},
    {Kind::NoAward, "no_award"},
    {Kind::LostAboveLimit, "lost_above_limit"},
    {Kind::LostSome, "lost_some"},
    {Kind::MedianAboveLimit, "median_above_limit"},
    {Kind::P95AboveLimit, "p95_above_limit"},
    {Kind::BadCheck, "bad_check"},
    {Kind::LateAcks, "late_acks"},
    {Kind::WorseThanLastCheck, "worse_than_last_check"},
    {Kind::LineLost, "line_lost"},
}};
constexpr std::array<std::pair<Verdict, const char*>, 3> VerdictNames = {{
    {Verdict::Ready, "ready"}, {Verdict::Warning, "warning"}, {Verdict::NotReady, "not_ready"}}};
constexpr std::array<std::pair<CheckResults::End, const char*>, 4> EndNames = {{
    {CheckResults::End::Completed, "completed"},
    {CheckResults::End::Cancelled, "cancelled"},
    {CheckResults::End::LineLost, "line_lost"},
    {CheckResults::End::TimedOut, "timed_out"}}};

// Linear search over a table of at most 14 rows.
template <typename T, std::size_t N>
const char* NameOf(const std::array<std::pair<T, const char*>, N>& names, T value) {
  for (const auto& [item, name] : names) {
    if (item == value) return name;
  }
  // A value with no row in the table gets the first row's name, so every enumerator needs its own
  // row.
  return names[0].second;
}

// Writes one object's members in order, with the commas between them.
class ObjectWriter {
 public:
  // The brace opens at once. The caller must call End exactly once, after the last member.
  explicit ObjectWriter(std::string& out, int indent) : out_(out), indent_(indent) { out_ += "{"; }
  void Raw(const char* name, const std::string& json) {
    out_ += first_ ? "\n" : ",\n";
    first_ = false;
    // Members sit two spaces deeper than the object's own indent. For example, with indent 2 each
    // member line starts with 4 spaces.
    out_ += std::string(indent_ + 2, ' ') + JsonString(name) + ": " + json;
  }
  void Text(const char* name, const std::string& value) { Raw(name, JsonString(value)); }
  void Number(const char* name, double value) { Raw(name, JsonNumber(value)); }
  void Count(const char* name, std::uint64_t value) { Raw(name, std::to_string(value)); }
  void Flag(const char* name, bool value) { Raw(name, value ? "true" : "false"); }
  // An empty optional becomes JSON null. FieldReader::Maybe reads null, or a missing member, back
  // as empty.
  template <typename T>
  void Maybe(const char* name, const std::optional<T>& value) {
    if (!value) return Raw(name, "null");
    if constexpr (std::is_same_v<T, bool>) Flag(name, *value);
    else if constexpr (std::is_same_v<T, std::string>) Text(name, *value);
    else Number(name, static_cast<double>(*value));
  }
  // An object with no members closes on the same line as "{}". Otherwise the closing brace goes on
  // its own line at the object's indent.
  void End() { out_ += first_ ? "}" : "\n" + std::string(indent_, ' ') + "}"; }

 private:
  std::string& out_;
  int indent_;
  bool first_ = true;
};

// The "text" member holds the English wording for readers that only display it. ReasonFrom does
// not read it back.
std::string ReasonJson(const VerdictReason& reason, const Translator& english, int indent) {
  std::string out;
  ObjectWriter object(out, indent);
  object.Text("kind", NameOf(KindNames, reason.What));
  object.Text("severity", VerdictCode(reason.Severity));
  object.Number("value", reason.Value);
  object.Number("limit", reason.Limit);
  object.Text("since", reason.Since);
  object.Text("text", ReasonText(reason, english));
  object.End();
  return out;
}

std::string UnitJson(const CheckedUnit& unit, const Translator& english, int indent) {
  const LinkStatsRow& link = unit.Link;
  std::string out;
  ObjectWriter object(out, indent);
  object.Number("judge", link.Judge);
  object.Text("serial", link.Serial);
  object.Flag("expected", unit.Expected);
  object.Flag("found", unit.Found);
  object.Maybe("battery", link.Battery);
  object.Maybe("display_acked", unit.DisplayAcked);
  object.Flag("award_step_ran", unit.AwardStepRan);
  object.Maybe("award", unit.Award);
  object.Number("sent", link.Sent);
  object.Number("replies", link.Replies);
  object.Maybe("lost_percent", link.LostPercent);
  object.Maybe("rtt_min_ms", link.RttMinMs);
  object.Maybe("rtt_median_ms", link.RttMedianMs);
  object.Maybe("rtt_p95_ms", link.RttP95Ms);
  object.Maybe("rtt_max_ms", link.RttMaxMs);
  object.Number("late", link.Late);
  object.Number("bad_check", link.BadCheck);
  object.Flag("most_lost", link.MostLost);
  object.Flag("slowest", link.Slowest);
  object.Text("verdict", VerdictCode(unit.Result));
  // The reasons array is built by hand to match ObjectWriter's layout. Each item sits at indent+4
  // and the closing bracket at indent+2. For a unit at indent 4 that gives 8 and 6 spaces.
  std::string reasons = "[";
  for (const VerdictReason& reason : unit.Reasons) {
    // A size above 1 means something already follows the "[", so a comma is needed before this
    // item.
    reasons += (reasons.size() > 1 ? ",\n" : "\n") + std::string(indent + 4, ' ') +
               ReasonJson(reason, english, indent + 4);
  }
  reasons += unit.Reasons.empty() ? "]" : "\n" + std::string(indent + 2, ' ') + "]";
  object.Raw("reasons", reasons);
  object.End();
  return out;
}

// Reads fields into the model; the first field of the wrong type spoils the whole read.
class FieldReader {
 public:
  // A value that is not an object fails at once. Find on it then finds nothing, so every later
  // field read stays a no-op.
  explicit FieldReader(const JsonValue& object) : object_(object) {
    if (object.Kind != JsonValue::Type::Object) ok_ = false;
  }
  bool Ok() const { return ok_; }

  // A missing member leaves `into` untouched. Only a member of the wrong type changes Ok().
  void Text(const char* name, std::string& into) {
    if (const JsonValue* value = Get(name, JsonValue::Type::String)) into = value->String;
  }
  void Flag(const char* name, bool& into) {
    if (const JsonValue* value = Get(name, JsonValue::Type::Bool)) into = value->Bool;
  }
  void Number(const char* name, double& into) {
    if (const JsonValue* value = Get(name, JsonValue::Type::Number)) into = Check(value->AsDouble());
  }
  void Whole(const char* name, int& into) {
    if (const JsonValue* value = Get(name, JsonValue::Type::Number)) {
      const long long whole = Check(value->AsInteger());
      // The value is range-checked before narrowing. For example, "3000000000" parses as a long
      // long but fails here instead of wrapping.
      if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) ok_ = false;
      else into = static_cast<int>(whole);
    }
  }
  void Count(const char* name, std::uint64_t& into) {
    if (const JsonValue* value = Get(name, JsonValue::Type::Number)) {
      // A negative count fails the read, so -1 never turns into a huge unsigned value.
      const long long whole = Check(value->AsInteger());
      if (whole < 0) ok_ = false;
      else into = static_cast<std::uint64_t>(whole);
    }
  }
  template <typename T>
  void Maybe(const char* name, std::optional<T>& into) {
    const JsonValue* value = object_.Find(name);
    // Both absent and null become empty, matching what ObjectWriter::Maybe writes for empty.
    if (!value || value->Kind == JsonValue::Type::Null) return into.reset();
    T item{};
    // The typed read is chosen at compile time: int goes through Whole, so "2.5" fails for an int
    // field but reads as 2.5 for a double.
    if constexpr (std::is_same_v<T, bool>) Flag(name, item);
    else if constexpr (std::is_same_v<T, std::string>) Text(name, item);
    else if constexpr (std::is_same_v<T, int>) Whole(name, item);
    else Number(name, item);
    // If the typed read failed, Ok() is already false, and the callers shown then return nothing.
    into = item;
  }
  template <typename T, std::size_t N>
  void Named(const char* name, const std::array<std::pair<T, const char*>, N>& names, T& into) {
    const JsonValue* value = Get(name, JsonValue::Type::String);
    if (!value) return;
    for (const auto& [item, itemName] : names) {
      if (value->String == itemName) {
        into = item;
        return;
      }
    }
    // A present but unknown code fails the read, while an absent member keeps the default.
    ok_ = false;
  }
  const JsonValue* List(const char* name, std::size_t most) {
    const JsonValue* value = Get(name, JsonValue::Type::Array);
    if (value && value->Items.size() > most) ok_ = false;
    // Returns nothing once any earlier field has failed. The caller then skips parsing the list's
    // items.
    return ok_ ? value : nullptr;
  }
  const JsonValue* Object(const char* name) { return Get(name, JsonValue::Type::Object); }

 private:
  const JsonValue* Get(const char* name, JsonValue::Type type) {
    const JsonValue* value = object_.Find(name);
    if (!value) return nullptr;
    if (value->Kind != type) {
      ok_ = false;
      return nullptr;
    }
    return value;
  }
  template <typename T>
  T Check(const std::optional<T>& value) {
    if (!value) ok_ = false;
    // A number that does not convert as asked fails the read and yields zero. For example, "1e3"
    // is not accepted by AsInteger.
    return value.value_or(T{});
  }

  const JsonValue& object_;
  bool ok_ = true;
};

// Absent members keep VerdictReason's defaults: NotFound, NotReady, zeros and an empty Since.
std::optional<VerdictReason> ReasonFrom(const JsonValue& json) {
  VerdictReason reason;
  FieldReader read(json);
  read.Named("kind", KindNames, reason.What);
  read.Named("severity", VerdictNames, reason.Severity);
  read.Number("value", reason.Value);
  read.Number("limit", reason.Limit);
  read.Text("since", reason.Since);
  if (!read.Ok()) return std::nullopt;
  return reason;
}

std::optional<CheckedUnit> UnitFrom(const JsonValue& json) {
  CheckedUnit unit;
  LinkStatsRow& link = unit.Link;
  FieldReader read(json);
  read.Whole("judge", link.Judge);
  read.Text("serial", link.Serial);
  read.Flag("expected", unit.Expected);
  read.Flag("found", unit.Found);
  read.Maybe("battery", link.Battery);
  read.Maybe("display_acked", unit.DisplayAcked);
  read.Flag("award_step_ran", unit.AwardStepRan);
  read.Maybe("award", unit.Award);
  read.Whole("sent", link.Sent);
  read.Whole("replies", link.Replies);
  read.Maybe("lost_percent", link.LostPercent);
  read.Maybe("rtt_min_ms", link.RttMinMs);
  read.Maybe("rtt_median_ms", link.RttMedianMs);
  read.Maybe("rtt_p95_ms", link.RttP95Ms);
  read.Maybe("rtt_max_ms", link.RttMaxMs);
  read.Whole("late", link.Late);
  read.Whole("bad_check", link.BadCheck);
  read.Flag("most_lost", link.MostLost);
  read.Flag("slowest", link.Slowest);
  read.Named("verdict", VerdictNames, unit.Result);
  // Each reason is checked on its own. One bad reason drops this unit, and the caller then drops
  // the whole file.
  if (const JsonValue* reasons = read.List("reasons", MaxReasonsRead)) {
    for (const JsonValue& item : reasons->Items) {
      auto reason = ReasonFrom(item);
      if (!reason) return std::nullopt;
      unit.Reasons.push_back(std::move(*reason));
    }
  }
  // This also catches a wrong-typed field read before the reasons, since List returned nothing in
  // that case.
  if (!read.Ok()) return std::nullopt;
  return unit;
}

}  // namespace

const char* VerdictCode(Verdict verdict) { return NameOf(VerdictNames, verdict); }

std::string CheckResultsJson(const CheckResults& results) {
  // A fresh Translator with only the English texts is used, so every "text" member is English
  // whatever language the window shows.
  Translator english;
  LoadVerdictTexts(english);
  std::string out;
  ObjectWriter object(out, 0);
  object.Text("format", Format);
  // Written as a double, but JsonNumber makes this "1", which AsInteger on the read side accepts.
  object.Number("format_version", FormatVersion);
  object.Text("event", results.Event);
  object.Text("venue", results.Venue);
  object.Text("operator", results.Operator);
  object.Text("started", results.StartedLocal);
  object.Text("file_stamp", results.FileStamp);
  object.Text("program_version", results.ProgramVersion);
  object.Text("computer", results.ComputerName);
  object.Number("port", results.PortNumber);
  object.Text("device", results.Device);
  object.Text("adapter", results.AdapterIdentity);
  object.Text("latency_note", results.LatencyNote);
  // Nested objects are written at indent 2 into their own string and attached through Raw, so
  // their members land at 4 spaces.
  std::string limits;
  ObjectWriter limit(limits, 2);
  limit.Number("lost_not_ready_percent", results.Limits.LostNotReadyPercent);
  limit.Number("lost_warning_percent", results.Limits.LostWarningPercent);
  limit.Number("median_warning_ms", results.Limits.MedianWarningMs);
  limit.Number("p95_warning_ms", results.Limits.P95WarningMs);
  limit.Number("battery_weak_below", results.Limits.BatteryWeakBelow);
  limit.Number("battery_low_below", results.Limits.BatteryLowBelow);
  limit.Number("award_seconds", results.Limits.AwardSeconds);
  limit.End();
  object.Raw("limits", limits);
  object.Number("echo_loops", results.EchoLoops);
  object.Number("echo_interval_ms", results.EchoIntervalMs);
  object.Text("ending", NameOf(EndNames, results.Ending));
  object.Text("verdict", VerdictCode(results.LineVerdict));
  object.Number("ready_count", results.ReadyCount);
  object.Number("expected_count", results.ExpectedCount);
  std::string line;
  ObjectWriter figures(line, 2);
  // Count writes the exact 64-bit integer, where Number would pass it through a double.
  figures.Count("dropped_packets", results.Line.AddressDropped);
  figures.Count("timed_out_packets", results.Line.TimedOut);
  figures.Count("noise_bytes", results.Line.NoiseBytes);
  figures.End();
  object.Raw("line", line);
  std::string units = "[";
  for (const CheckedUnit& unit : results.Units) {
    units += (units.size() > 1 ? ",\n" : "\n") + std::string(4, ' ') + UnitJson(unit, english, 4);
  }
  // Units are laid out like a unit's reasons: items at 4 spaces, the closing bracket at 2.
  units += results.Units.empty() ? "]" : "\n  ]";
  object.Raw("units", units);
  object.End();
  // The document ends with a newline after the closing brace.
  return out + "\n";
}

std::optional<CheckResults> CheckResultsFromJson(std::string_view json) {
  const std::optional<JsonValue> document = ParseJson(json);
  if (!document || document->Kind != JsonValue::Type::Object) return std::nullopt;
  const JsonValue* format = document->Find("format");
  // A missing tag, a different tag or a version that is not the integer 1 rejects the text before
  // any field is read.
  if (!format || format->String != Format) return std::nullopt;
  const JsonValue* version = document->Find("format_version");
  if (!version || version->AsInteger() != FormatVersion) return std::nullopt;

  CheckResults results;
  FieldReader read(*document);
  read.Text("event", results.Event);
  read.Text("venue", results.Venue);
  read.Text("operator", results.Operator);
  read.Text("started", results.StartedLocal);
  read.Text("file_stamp", results.FileStamp);
  read.Text("program_version", results.ProgramVersion);
  read.Text("computer", results.ComputerName);
  read.Whole("port", results.PortNumber);
  read.Text("device", results.Device);
  read.Text("adapter", results.AdapterIdentity);
  read.Text("latency_note", results.LatencyNote);
  // An absent "limits" object keeps CheckLimits' defaults. A present one is read by its own
  // FieldReader, whose failure read.Ok() cannot see, so it is checked here.
  if (const JsonValue* limits = read.Object("limits")) {
    FieldReader limit(*limits);
    limit.Number("lost_not_ready_percent", results.Limits.LostNotReadyPercent);
    limit.Number("lost_warning_percent", results.Limits.LostWarningPercent);
    limit.Number("median_warning_ms", results.Limits.MedianWarningMs);
    limit.Number("p95_warning_ms", results.Limits.P95WarningMs);
    limit.Whole("battery_weak_below", results.Limits.BatteryWeakBelow);
    limit.Whole("battery_low_below", results.Limits.BatteryLowBelow);
    limit.Whole("award_seconds", results.Limits.AwardSeconds);
    if (!limit.Ok()) return std::nullopt;
  }
  read.Whole("echo_loops", results.EchoLoops);
  read.Whole("echo_interval_ms", results.EchoIntervalMs);
  read.Named("ending", EndNames, results.Ending);
  read.Named("verdict", VerdictNames, results.LineVerdict);
  read.Whole("ready_count", results.ReadyCount);
  read.Whole("expected_count", results.ExpectedCount);
  // The same pattern as for "limits": the nested reader's result must be checked separately.
  if (const JsonValue* line = read.Object("line")) {
    FieldReader figures(*line);
    figures.Count("dropped_packets", results.Line.AddressDropped);
    figures.Count("timed_out_packets", results.Line.TimedOut);
    figures.Count("noise_bytes", results.Line.NoiseBytes);
    if (!figures.Ok()) return std::nullopt;
  }
  // More than 256 units fails the read.
  if (const JsonValue* units = read.List("units", MaxUnitsRead)) {
    for (const JsonValue& item : units->Items) {
      auto unit = UnitFrom(item);
      if (!unit) return std::nullopt;
      results.Units.push_back(std::move(*unit));
    }
  }
  // Catches any failure from a top-level field, including one read after the limits or line
  // objects.
  if (!read.Ok()) return std::nullopt;
  return results;
}

}  // namespace telvane
