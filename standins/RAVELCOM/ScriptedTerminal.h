// The scripted terminal as the link operations see it.
#pragma once

#include <cstdint>
#include <vector>

struct ScriptedAnswer {
  bool matched = false;
  bool writeOutputs = false;
  int32_t result = 0;
  uint32_t status = 0;
  uint32_t value = 0;
  std::vector<uint8_t> bytes;
};

// Records the call, checks it against the next expected step and returns that step's answer
// (a mismatch answers 0 and writes nothing).
ScriptedAnswer ScriptedCall(uint32_t op, const uint32_t* args, uint32_t argCount,
                            const void* sent = nullptr, uint32_t sentCount = 0);

void ScriptedSetCallback(void* callback, uint32_t userValue);

// True from ScriptedLinkReset to ScriptedLinkDetach: the link operations go to the script.
bool ScriptedLinkInstalled();
