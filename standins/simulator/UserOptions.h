// The user table's options (UserOptions.cpp): how many users the table is seeded with, and a
// terminal that dies after so many writes of enrolment data.
#pragma once

#include <cstdint>

struct UserOptions {
  uint32_t users = 10;  // seeded users (GeneratedUsers.h)
  // After this many accepted writes of enrolment data the terminal ends every connection, as a
  // terminal that loses power mid-copy (0: never).
  uint32_t endAfterWrites = 0;
};
