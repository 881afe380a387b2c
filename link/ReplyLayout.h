#pragma once
// Where the program reads the fields of a unit's reply: 1-based positions, SOH being 1. A
// reply is recognised by its two-letter code anywhere in the packet (the dispatcher's job);
// nothing of it is verified, and a field the packet is too short for is shorter or empty.
#include <cstddef>
#include <string>
#include <string_view>

#include "link/Frame.h"

namespace telvane {

struct ReplyPosition {
  std::size_t Pos;
  std::size_t Count;
};

// Every reply: the unit address, whose second character is the unit character.
inline constexpr ReplyPosition ReplyUnitAddress{2, 2};
inline constexpr ReplyPosition ReplyUnitChar{3, 1};
// Award reply "4H": the award text, six characters used as they stand.
inline constexpr ReplyPosition AwardText{13, 6};
// Configuration reply "CF": battery level (two decimal digits) and serial code.
inline constexpr ReplyPosition ConfigBattery{12, 2};
inline constexpr ReplyPosition ConfigSerial{15, 4};
// Serial code reply "MC": the serial code of a unit that has no number yet.
inline constexpr ReplyPosition SerialReplyCode{11, 4};

inline std::string ReplyField(std::string_view packet, ReplyPosition field) {
  return ReplyField(packet, field.Pos, field.Count);
}

}  // namespace telvane
