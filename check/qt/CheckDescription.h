#pragma once
// What the check's core cannot know and its report must say: the local date and time with the
// zone, the program's version, the computer's name and the adapter behind the port.
#include "reports/CheckResults.h"

namespace telvane {

void DescribeCheck(CheckResults& results);

}  // namespace telvane
