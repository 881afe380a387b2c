#include "console/FrameBytes.h"

#include <algorithm>

#include "common/Text.h"
#include "link/Frame.h"
#include "link/ReplyLayout.h"
#include "record/LogFormat.h"

namespace telvane {

namespace {

// Builds the field list left to right; a field the frame is too short for is cut at its end.
class Fields {
 public:
  explicit Fields(FrameBytes& frame) : frame_(frame) {}

  std::size_t At() const { return at_; }
  std::string_view Peek(std::size_t count) const {
    return std::string_view(frame_.Bytes).substr(std::min(at_, frame_.Bytes.size()), count);
  }
  void Add(std::string name, std::size_t count, bool wrong = false) {
    count = std::min(count, frame_.Bytes.size() - std::min(at_, frame_.Bytes.size()));
    if (count == 0) return;
    frame_.Fields.push_back({std::move(name), at_, count, wrong});
    at_ += count;
  }

 private:
  FrameBytes& frame_;
  std::size_t at_ = 0;
};

// The bytes between the code and EOT of a frame without STX: the replies' fields where the
// program reads them, the rest as "data".
void AddReplyFields(Fields& fields, std::string_view code, std::size_t eot) {
  std::vector<std::pair<std::string, ReplyPosition>> named;
  if (code == "CF") named = {{"battery", ConfigBattery}, {"serial code", ConfigSerial}};
  if (code == "MC") named = {{"serial code", SerialReplyCode}};
  for (const auto& [name, position] : named) {
    const std::size_t start = position.Pos - 1;
    if (start + position.Count > eot || start < fields.At()) continue;
    fields.Add("data", start - fields.At());
    const std::string_view value = fields.Peek(position.Count);
    const bool wrong = name == "battery" ? !AllDigits(value) : false;
    fields.Add(name, position.Count, wrong);
  }
  fields.Add("data", eot - fields.At());
}

}  // namespace

FrameBytes DescribeFrame(std::string_view bytes) {
  FrameBytes frame;
  frame.Bytes.assign(bytes);
  Fields fields(frame);
  const std::string_view all = frame.Bytes;
  fields.Add("SOH", 1, all.empty() || all[0] != SOH);
  // A set-address frame names "#" and a serial code where the unit address stands.
  const bool serialAddress = all.size() > 1 && all[1] == '#';
  const std::size_t addressLength = serialAddress ? 5 : 4;
  const std::string_view address = fields.Peek(addressLength);
  fields.Add("address", addressLength, !serialAddress && (address.size() != 4 || !ParseHex(address)));
  const std::string_view kind = fields.Peek(1);
  fields.Add("kind", 1, kind != "#" && kind != "$");
  const std::string code(fields.Peek(2));
  fields.Add("code", 2, code.size() != 2);

  const std::size_t eot = std::min(all.find(EOT, fields.At()), all.size());
  const std::size_t stx = all.find(STX, fields.At());
  if (stx < eot) {
    // The length field counts the payload, with STX in the frames the program builds.
    const std::string_view length = all.substr(fields.At(), stx - fields.At());
    const std::size_t payload = eot - stx - 1;
    const auto value = ParseHex(length);
    const bool lengthRight = value && (static_cast<std::size_t>(*value) == payload ||
                                       static_cast<std::size_t>(*value) == payload + 1);
    fields.Add("length", length.size(), !lengthRight);
    fields.Add("STX", 1);
    const bool award = code == "4H" && stx + 1 == AwardText.Pos - 1;
    fields.Add(award ? "award" : "payload", payload);
  } else {
    AddReplyFields(fields, code, eot);
  }
  if (eot == all.size()) {
    frame.Fields.push_back({"EOT", all.size(), 0, true});
    frame.Fields.push_back({"check character", all.size(), 0, true});
    return frame;
  }
  fields.Add("EOT", 1);
  frame.CheckRight = eot + 1 < all.size() &&
                     static_cast<std::uint8_t>(all[eot + 1]) == GetCRC(all.substr(0, eot + 1));
  if (eot + 1 < all.size())
    fields.Add("check character", 1, !frame.CheckRight);
  else
    frame.Fields.push_back({"check character", all.size(), 0, true});
  fields.Add("after the frame", all.size() - fields.At(), true);
  return frame;
}

std::optional<std::string> FrameOfTraceLine(std::string_view line) {
  for (std::string_view mark : {std::string_view("==> "), std::string_view("<==== ")}) {
    if (line.starts_with(mark) && line.size() > mark.size() && line[mark.size()] == SOH)
      return Utf8ToLatin1(line.substr(mark.size()));
  }
  return std::nullopt;
}

std::string HexBytes(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (!text.empty()) text += ' ';
    text += Hex(static_cast<unsigned char>(c), 2);
  }
  return text;
}

std::string ReadableFrameBytes(std::string_view bytes) { return Readable(Latin1ToUtf8(bytes)); }

}  // namespace telvane
