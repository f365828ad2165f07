// A clock that always reads the same instant, for in-process runs.
#pragma once

#include "daytell.h"

namespace daytell_test {

inline daytell::LocalTime at(int year, int month, int day, int hour, int minute, int second) {
  daytell::LocalTime t;
  t.years_since_1900 = year - 1900;
  t.month = month - 1;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

class FixedClock : public daytell::Clock {
 public:
  explicit FixedClock(const daytell::LocalTime& when, bool works = true)
      : when_(when), works_(works) {}
  bool read(daytell::LocalTime& now) override {
    ++reads;
    now = when_;
    return works_;
  }
  int reads = 0;

 private:
  daytell::LocalTime when_;
  bool works_;
};

}  // namespace daytell_test
