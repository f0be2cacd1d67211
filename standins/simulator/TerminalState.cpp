/*
 * Collects part types in one process-wide list as registration objects are constructed, then makes
 * one object per type for each terminal and finds it by key address.
 */
#include "standins/simulator/TerminalState.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<const StatePartType*>& PartTypes() {
  // A function-local static is made at first use, so registrations from other files work in
  // whatever order their initialisers run.
  static std::vector<const StatePartType*> types;
  return types;
}

}  // namespace

void RegisterStatePart(const StatePartType& type) {
  for (const StatePartType* known : PartTypes()) {
    if (known->key == type.key) return;
  }
  PartTypes().push_back(&type);
}

TerminalState::TerminalState(const TerminalConfig& config) {
  parts_.reserve(PartTypes().size());
  for (const StatePartType* type : PartTypes()) {
    parts_.push_back(Part{type, type->make(config)});
  }
}

TerminalState::~TerminalState() {
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
    it->type->destroy(it->object);
  }
}

void* TerminalState::Find(const void* key) {
  for (const Part& part : parts_) {
    if (part.type->key == key) return part.object;
  }
  std::fprintf(stderr, "simulator: a state part is used that no file registered\n");
  std::abort();
}
