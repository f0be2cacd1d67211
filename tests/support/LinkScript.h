// A test's side of the scripted terminal: the exact exchange it expects, step by step, with the
// terminal's answers; then checks that the exchange ran to the end and nothing else was called.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "standins/RAVELCOM/ScriptedLink.h"

constexpr uint32_t kTimeout = 5000;

class LinkScript {
 public:
  LinkScript& Select(uint32_t machine);
  LinkScript& Close();
  LinkScript& PowerOnAll();
  LinkScript& OpenSerial(uint32_t port, uint32_t baud, int32_t result = 1);
  LinkScript& OpenPortZero(int32_t result = 1);
  LinkScript& OpenTcp(uint32_t address, uint32_t port, uint32_t value, int32_t result = 1);
  LinkScript& OpenP2p(uint32_t address, uint32_t a, uint32_t b, uint32_t idLow, uint32_t idHigh,
                      uint32_t result, uint32_t out);
  LinkScript& PrepareP2p(std::initializer_list<uint32_t> values, int32_t result);
  LinkScript& Command(uint32_t code, uint32_t p1, uint32_t p2, uint32_t timeoutMs = kTimeout);
  LinkScript& Reply(uint32_t status, uint32_t value, uint32_t timeoutMs = kTimeout);
  LinkScript& ReceiveData(std::vector<uint8_t> bytes, uint32_t timeoutMs = kTimeout);
  LinkScript& ReceiveBulk(std::vector<uint8_t> bytes, uint32_t timeoutMs = kTimeout);
  // A receive of `length` bytes, answered with `bytes` (which may be shorter, for a failure).
  LinkScript& ReceiveData(uint32_t length, std::vector<uint8_t> bytes,
                          uint32_t timeoutMs = kTimeout);
  LinkScript& ReceiveBulk(uint32_t length, std::vector<uint8_t> bytes,
                          uint32_t timeoutMs = kTimeout);
  LinkScript& SendData(std::vector<uint8_t> expected);
  LinkScript& SendBulk(std::vector<uint8_t> expected);
  // A send of `length` bytes whose content is not checked.
  LinkScript& SendDataOfLength(uint32_t length);
  LinkScript& SendBulkOfLength(uint32_t length);
  LinkScript& SetTranseiveCallback(uint32_t userValue, int32_t result);

  // The last step fails (returns 0), optionally still writing its outputs.
  LinkScript& Fails(bool writeOutputs = false);
  // The last step must find this machine number selected.
  LinkScript& On(uint32_t machine);

  // The probe exchange of a connect: command 82 (1, 0) and the reply carrying the word.
  LinkScript& Probe(uint32_t word);

  LinkScript& Append(const LinkScript& other);

  size_t size() const { return steps_.size(); }
  const ScriptedStep& step(size_t i) const { return steps_[i].step; }
  // The steps up to `index`, with that one failing.
  LinkScript FailingAt(size_t index) const;

  // Resets the scripted terminal and loads this script.
  void Install() const;

 private:
  struct Entry {
    ScriptedStep step;
    std::vector<uint8_t> bytes;
    bool checkBytes = false;  // sends: the content must equal `bytes`
  };
  LinkScript& Push(uint32_t op, std::initializer_list<uint32_t> args, int32_t result = 1);
  LinkScript& PushBytes(uint32_t op, std::initializer_list<uint32_t> args,
                        std::vector<uint8_t> bytes, bool checkBytes);
  std::vector<Entry> steps_;
};

// True when the op's failure stops an exchange: a send (lastError 2) or a receive (3).
bool IsTestedOp(uint32_t op);
uint32_t FailureErrorFor(uint32_t op);

// The first mismatch, or "" when every call matched; and whether the whole script was used.
std::string ScriptMismatch();
#define EXPECT_SCRIPT_DONE()                                     \
  do {                                                           \
    EXPECT_EQ(ScriptMismatch(), "");                             \
    EXPECT_EQ(ScriptedLinkPending(), 0u) << "steps left unused"; \
  } while (0)

// Runs `run` once for each step of `script` whose failure the operation must notice, with the
// script cut after that step and the step failing; `check` gets the failed step's index and op.
// Each run must end the exchange at the failure: nothing is called after it.
void ForEachLinkFault(const LinkScript& script, const std::function<void()>& run,
                      const std::function<void(size_t index, uint32_t op)>& check);

// The index of the first step of `script` with the op (the script's size when there is none).
size_t FirstStep(const LinkScript& script, uint32_t op);

// Little-endian bytes of u32 values.
std::vector<uint8_t> Le32(std::initializer_list<uint32_t> values);
