// The names a simulated terminal keeps for the run: each user's name, the company name and the
// departments' names, as the UTF-16 text that the host's blocks carried.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "standins/simulator/TerminalConfig.h"

struct NameState {
  explicit NameState(const TerminalConfig&) {}

  std::map<uint32_t, std::u16string> users;  // by enrolment number
  std::u16string company;
  // By kind and the index as the commands carry it (kind 1: index - 1).
  std::map<std::pair<uint32_t, uint32_t>, std::u16string> departments;
};
