// The host's local wall-clock time.
#pragma once

struct LocalDateTime {
  int year;    // e.g. 2024
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 60
};

LocalDateTime CurrentLocalTime();
