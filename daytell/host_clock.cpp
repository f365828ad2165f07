#include "host_clock.h"

#include <ctime>

namespace daytell {

bool HostClock::read(LocalTime& now) {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  if (seconds == static_cast<std::time_t>(-1) || localtime_r(&seconds, &local) == nullptr) {
    return false;
  }
  now.second = local.tm_sec;
  now.minute = local.tm_min;
  now.hour = local.tm_hour;
  now.day = local.tm_mday;
  now.month = local.tm_mon;
  now.years_since_1900 = local.tm_year;
  return true;
}

}  // namespace daytell
