#include "host_clock.h"

#include <cerrno>
#include <ctime>

namespace daytell {

bool HostClock::read(LocalTime& now) {
  // -1 is also the last second of 1969, a time like any other: the call has
  // failed only when it says so in errno.
  errno = 0;
  std::time_t seconds = std::time(nullptr);
  bool failed = seconds == static_cast<std::time_t>(-1) && errno != 0;
  std::tm local{};
  if (failed || localtime_r(&seconds, &local) == nullptr) return false;
  now.second = local.tm_sec;
  now.minute = local.tm_min;
  now.hour = local.tm_hour;
  now.day = local.tm_mday;
  now.month = local.tm_mon;
  now.years_since_1900 = local.tm_year;
  return true;
}

}  // namespace daytell
