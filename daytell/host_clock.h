// The system clock, converted with the host's local-time service (TZ applies).
#pragma once

#include "daytell.h"

namespace daytell {

class HostClock : public Clock {
 public:
  bool read(LocalTime& now) override;
};

}  // namespace daytell
