// The scripted terminal: each link call is checked against the next expected step and answered
// from it.
#include "standins/RAVELCOM/ScriptedLink.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "standins/RAVELCOM/ScriptedTerminal.h"

namespace {

// `bytes` is the script's own copy of the step's data. The pointer inside `step` is afterwards
// only tested for null, never read through.
struct Expected {
  ScriptedStep step;
  std::vector<uint8_t> bytes;
};

// One call as it arrived, matched or not, with its own copy of the bytes it sent.
struct Made {
  ScriptedRecord record;
  std::vector<uint8_t> sent;
};

// All state of the scripted terminal, guarded by `mutex`. `selected` follows the SelectMachine
// calls so that later calls can be checked against the machine they were made on.
struct Script {
  std::mutex mutex;
  std::deque<Expected> expected;
  std::vector<Made> made;
  uint32_t selected = 0;
  uint32_t mismatches = 0;
  std::string firstMismatch;
  void* callback = nullptr;
  uint32_t callbackValue = 0;
};

// Kept outside the script so that each link call can test it without taking the mutex.
std::atomic<bool> installed{false};

Script& TheScript() {
  static Script* script = new Script;  // outlives every caller, including unload-time calls
  return *script;
}

const char* OpName(uint32_t op) {
  switch (op) {
    case kOpOpenSerial:
      return "OpenSerial";
    case kOpOpenPortZero:
      return "OpenPortZero";
    case kOpOpenTcp:
      return "OpenTcp";
    case kOpOpenP2p:
      return "OpenP2p";
    case kOpSelectMachine:
      return "SelectMachine";
    case kOpSendCommand:
      return "SendCommand";
    case kOpReceiveReply:
      return "ReceiveReply";
    case kOpSendData:
      return "SendData";
    case kOpReceiveData:
      return "ReceiveData";
    case kOpSendBulk:
      return "SendBulk";
    case kOpReceiveBulk:
      return "ReceiveBulk";
    case kOpPowerOnAll:
      return "PowerOnAll";
    case kOpClose:
      return "Close";
    case kOpPrepareP2p:
      return "PrepareP2p";
    case kOpSetTranseiveCallback:
      return "SetTranseiveCallback";
    default:
      return "?";
  }
}

// Builds the text used in mismatch messages, such as "SelectMachine(3) on machine 0".
std::string Describe(uint32_t op, uint32_t machine, const uint32_t* args, uint32_t count) {
  std::string text = OpName(op);
  text += "(";
  for (uint32_t i = 0; i < count; ++i) {
    if (i != 0) text += ", ";
    text += std::to_string(args[i]);
  }
  text += ") on machine " + std::to_string(machine);
  return text;
}

}  // namespace

// The one entry of every link call in scripted mode.
ScriptedAnswer ScriptedCall(uint32_t op, const uint32_t* args, uint32_t argCount, const void* sent,
                            uint32_t sentCount) {
  Script& s = TheScript();
  // Held for the whole call, so concurrent callers take steps one at a time and the record keeps
  // the order in which they were served.
  std::lock_guard<std::mutex> lock(s.mutex);
  Made made{};
  made.record.op = op;
  // Taken before a SelectMachine call changes it: selecting 3 while 0 is selected is recorded, and
  // checked, on machine 0.
  made.record.machine = s.selected;
  made.record.argCount = argCount;
  // Arguments past kScriptedMaxArgs are dropped from the record, though `argCount` still gives the
  // full number.
  for (uint32_t i = 0; i < argCount && i < kScriptedMaxArgs; ++i)
    made.record.args[i] = args[i];
  if (sent != nullptr && sentCount != 0) {
    const auto* p = static_cast<const uint8_t*>(sent);
    made.sent.assign(p, p + sentCount);
    made.record.byteCount = sentCount;
  }
  // Happens whether or not the call matches its step, so a mismatch here doesn't shift the machine
  // of later calls.
  if (op == kOpSelectMachine) s.selected = args[0];

  ScriptedAnswer answer{};
  std::string problem;
  if (s.expected.empty()) {
    problem = "unexpected call " + Describe(op, made.record.machine, args, argCount);
  } else {
    const Expected& next = s.expected.front();
    bool ok = next.step.op == op;
    // Only the arguments that both sides have are compared, so a step can list just the leading
    // ones, or none to accept any values.
    for (uint32_t i = 0; ok && i < next.step.argCount && i < argCount; ++i) {
      ok = next.step.args[i] == args[i];
    }
    if (ok && next.step.checkMachine != 0) ok = next.step.machine == made.record.machine;
    // Data is compared only when the call passes some and the step was pushed with bytes; then
    // both length and content must agree.
    if (ok && sent != nullptr && next.step.bytes != nullptr) {
      ok = next.bytes.size() == sentCount &&
           (sentCount == 0 || std::memcmp(next.bytes.data(), sent, sentCount) == 0);
    }
    // A mismatch leaves the step at the front of the queue, so the next call is checked against
    // the same step.
    if (!ok) {
      problem = "expected " +
                Describe(next.step.op, next.step.machine, next.step.args, next.step.argCount) +
                ", got " + Describe(op, made.record.machine, args, argCount);
    } else {
      answer.matched = true;
      answer.result = next.step.result;
      answer.status = next.step.status;
      answer.value = next.step.value;
      // A result of 0 normally leaves the caller's outputs alone; `writeOnFail` makes a failing
      // step fill them too.
      answer.writeOutputs = next.step.result != 0 || next.step.writeOnFail != 0;
      answer.bytes = next.bytes;
      // Must follow the copies above, because `next` refers to the element removed here.
      s.expected.pop_front();
    }
  }
  if (!problem.empty()) {
    // Every mismatch is counted but only the first is described, as later ones often just follow
    // from it.
    if (s.mismatches++ == 0) s.firstMismatch = problem;
  }
  made.record.matched = answer.matched ? 1 : 0;
  s.made.push_back(std::move(made));
  return answer;
}

bool ScriptedLinkInstalled() {
  return installed.load();
}

void ScriptedSetCallback(void* callback, uint32_t userValue) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.callback = callback;
  s.callbackValue = userValue;
}

extern "C" {

// Starts an empty script on machine 0 and switches link calls to it. The switch comes last, once
// the old steps and records are gone.
void ScriptedLinkReset(void) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.expected.clear();
  s.made.clear();
  s.selected = 0;
  s.mismatches = 0;
  s.firstMismatch.clear();
  installed.store(true);
}

// Only turns the switch off: the steps left, the recorded calls and the mismatches can still be
// read until the next reset.
void ScriptedLinkDetach(void) {
  installed.store(false);
}

void ScriptedLinkPush(const ScriptedStep* step) {
  if (step == nullptr) return;
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  Expected e{*step, {}};
  // Copied so that the caller may free or reuse its buffer once the push returns.
  if (step->bytes != nullptr) e.bytes.assign(step->bytes, step->bytes + step->byteCount);
  s.expected.push_back(std::move(e));
}

uint32_t ScriptedLinkPending(void) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<uint32_t>(s.expected.size());
}

uint32_t ScriptedLinkCallCount(void) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<uint32_t>(s.made.size());
}

// Returns 0 and writes nothing when `record` is null or `index` is past the last call; indices
// start at 0 in call order.
int32_t ScriptedLinkGetCall(uint32_t index, ScriptedRecord* record) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (record == nullptr || index >= s.made.size()) return 0;
  *record = s.made[index].record;
  return 1;
}

// Returns the full number of bytes sent, even when `capacity` cut the copy. A caller can pass a
// null `out` to learn the size first; 0 means either no such call or one without data.
uint32_t ScriptedLinkGetSentBytes(uint32_t index, uint8_t* out, uint32_t capacity) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (index >= s.made.size()) return 0;
  const std::vector<uint8_t>& sent = s.made[index].sent;
  if (out != nullptr)
    std::memcpy(out, sent.data(), sent.size() < capacity ? sent.size() : capacity);
  return static_cast<uint32_t>(sent.size());
}

// The text is cut to `capacity` with its terminator included, and is empty when nothing has
// mismatched. The returned count doesn't depend on `text`.
uint32_t ScriptedLinkMismatches(char* text, uint32_t capacity) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (text != nullptr && capacity != 0)
    std::snprintf(text, capacity, "%s", s.firstMismatch.c_str());
  return s.mismatches;
}

// Gives back the callback and value last passed to ScriptedSetCallback, so a test can invoke the
// callback itself.
void* ScriptedLinkTranseiveCallback(uint32_t* userValue) {
  Script& s = TheScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (userValue != nullptr) *userValue = s.callbackValue;
  return s.callback;
}

}  // extern "C"
