/*
 * Builds a list of expected link calls with their prepared answers and loads it into the scripted
 * link. Each builder appends its steps through Push and returns the script, so calls chain, while
 * Fails and On alter the step appended last and therefore need one before them. Install must come
 * before the code under test runs, and ScriptMismatch is read afterwards. ForEachLinkFault repeats
 * that cycle with shortened copies of a script, one for each send or receive in it.
 */
#include "tests/support/LinkScript.h"

#include <gtest/gtest.h>

LinkScript& LinkScript::Push(uint32_t op, std::initializer_list<uint32_t> args, int32_t result) {
  // Zeroed, so fields that a builder leaves alone, such as status, value and writeOnFail, start at
  // 0.
  Entry e{};
  e.step.op = op;
  e.step.argCount = static_cast<uint32_t>(args.size());
  uint32_t i = 0;
  for (uint32_t a : args)
    e.step.args[i++] = a;
  e.step.result = result;
  steps_.push_back(std::move(e));
  return *this;
}

LinkScript& LinkScript::PushBytes(uint32_t op, std::initializer_list<uint32_t> args,
                                  std::vector<uint8_t> bytes, bool checkBytes) {
  Push(op, args);
  steps_.back().bytes = std::move(bytes);
  steps_.back().checkBytes = checkBytes;
  return *this;
}

LinkScript& LinkScript::Select(uint32_t machine) {
  return Push(kOpSelectMachine, {machine});
}
LinkScript& LinkScript::Close() {
  return Push(kOpClose, {});
}
LinkScript& LinkScript::PowerOnAll() {
  return Push(kOpPowerOnAll, {});
}
LinkScript& LinkScript::OpenSerial(uint32_t port, uint32_t baud, int32_t result) {
  return Push(kOpOpenSerial, {port, baud}, result);
}
LinkScript& LinkScript::OpenPortZero(int32_t result) {
  return Push(kOpOpenPortZero, {0xFFFFFFFFu, 1, 0, 1, 0, 0}, result);
}
LinkScript& LinkScript::OpenTcp(uint32_t address, uint32_t port, uint32_t value, int32_t result) {
  return Push(kOpOpenTcp, {address, port, value, 1, 0}, result);
}
LinkScript& LinkScript::OpenP2p(uint32_t address, uint32_t a, uint32_t b, uint32_t idLow,
                                uint32_t idHigh, uint32_t result, uint32_t out) {
  Push(kOpOpenP2p, {address, a, b, idLow, idHigh}, static_cast<int32_t>(result));
  steps_.back().step.value = out;
  // Lets a scripted result of 0 still deliver `out`.
  steps_.back().step.writeOnFail = 1;
  return *this;
}
LinkScript& LinkScript::PrepareP2p(std::initializer_list<uint32_t> values, int32_t result) {
  Push(kOpPrepareP2p, {}, result);
  uint32_t i = 0;
  for (uint32_t v : values)
    steps_.back().step.args[i++] = v;
  // Push saw an empty list and set a count of 0, so the count is set again here.
  steps_.back().step.argCount = i;
  return *this;
}
LinkScript& LinkScript::Command(uint32_t code, uint32_t p1, uint32_t p2, uint32_t timeoutMs) {
  return Push(kOpSendCommand, {code, p1, p2, timeoutMs});
}
LinkScript& LinkScript::Reply(uint32_t status, uint32_t value, uint32_t timeoutMs) {
  Push(kOpReceiveReply, {timeoutMs});
  steps_.back().step.status = status;
  steps_.back().step.value = value;
  return *this;
}
LinkScript& LinkScript::ReceiveData(std::vector<uint8_t> bytes, uint32_t timeoutMs) {
  // Taken in its own statement: as an argument next to std::move(bytes) it could be evaluated
  // after the vector had been emptied.
  const auto n = static_cast<uint32_t>(bytes.size());
  return ReceiveData(n, std::move(bytes), timeoutMs);
}
LinkScript& LinkScript::ReceiveBulk(std::vector<uint8_t> bytes, uint32_t timeoutMs) {
  const auto n = static_cast<uint32_t>(bytes.size());
  return ReceiveBulk(n, std::move(bytes), timeoutMs);
}
LinkScript& LinkScript::ReceiveData(uint32_t length, std::vector<uint8_t> bytes,
                                    uint32_t timeoutMs) {
  // Not checked, because these bytes are the terminal's answer and not something the caller sends.
  return PushBytes(kOpReceiveData, {length, timeoutMs}, std::move(bytes), false);
}
LinkScript& LinkScript::ReceiveBulk(uint32_t length, std::vector<uint8_t> bytes,
                                    uint32_t timeoutMs) {
  return PushBytes(kOpReceiveBulk, {length, timeoutMs}, std::move(bytes), false);
}
LinkScript& LinkScript::SendData(std::vector<uint8_t> expected) {
  const auto n = static_cast<uint32_t>(expected.size());
  return PushBytes(kOpSendData, {n}, std::move(expected), true);
}
LinkScript& LinkScript::SendBulk(std::vector<uint8_t> expected) {
  const auto n = static_cast<uint32_t>(expected.size());
  return PushBytes(kOpSendBulk, {n}, std::move(expected), true);
}
LinkScript& LinkScript::SendDataOfLength(uint32_t length) {
  // Plain Push leaves checkBytes false, so Install passes no bytes and only the length is
  // expected.
  return Push(kOpSendData, {length});
}
LinkScript& LinkScript::SendBulkOfLength(uint32_t length) {
  return Push(kOpSendBulk, {length});
}
LinkScript& LinkScript::SetTranseiveCallback(uint32_t userValue, int32_t result) {
  return Push(kOpSetTranseiveCallback, {userValue}, result);
}

LinkScript& LinkScript::Fails(bool writeOutputs) {
  // Replaces whatever result the step was given; the script must not be empty.
  steps_.back().step.result = 0;
  steps_.back().step.writeOnFail = writeOutputs ? 1 : 0;
  return *this;
}

LinkScript& LinkScript::On(uint32_t machine) {
  steps_.back().step.checkMachine = 1;
  steps_.back().step.machine = machine;
  return *this;
}

LinkScript& LinkScript::Probe(uint32_t word) {
  // Two steps are added, so a Fails or On chained after this changes the reply and not the
  // command.
  return Command(82, 1, 0).Reply(1, word);
}

LinkScript& LinkScript::Append(const LinkScript& other) {
  // `other` must be a different script, since a vector may not insert a range of its own elements.
  steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
  return *this;
}

LinkScript LinkScript::FailingAt(size_t index) const {
  LinkScript cut;
  // The end of the range is exclusive, hence the + 1: index 2 keeps steps 0, 1 and 2, and Fails
  // then changes step 2. The index must be below size().
  cut.steps_.assign(steps_.begin(), steps_.begin() + static_cast<long>(index) + 1);
  cut.Fails();
  return cut;
}

void LinkScript::Install() const {
  static const uint8_t kNothing = 0;
  ScriptedLinkReset();
  for (const Entry& e : steps_) {
    ScriptedStep step = e.step;
    const bool isSend = step.op == kOpSendData || step.op == kOpSendBulk;
    step.bytes = nullptr;
    step.byteCount = 0;
    // A send with unchecked content keeps the null pointer. An empty list that does count gets the
    // address of kNothing instead, because data() of an empty vector may be null and the two cases
    // would look alike.
    if (!isSend || e.checkBytes) {
      step.bytes = e.bytes.empty() ? &kNothing : e.bytes.data();
      step.byteCount = static_cast<uint32_t>(e.bytes.size());
    }
    ScriptedLinkPush(&step);
  }
}

bool IsTestedOp(uint32_t op) {
  // Selecting, opening, closing and the other set-up ops fall to the default, so ForEachLinkFault
  // never makes them fail.
  switch (op) {
    case kOpSendCommand:
    case kOpReceiveReply:
    case kOpSendData:
    case kOpReceiveData:
    case kOpSendBulk:
    case kOpReceiveBulk:
      return true;
    default:
      return false;
  }
}

uint32_t FailureErrorFor(uint32_t op) {
  // Everything but the three sends gives 3, so the answer means something only for ops that
  // IsTestedOp accepts.
  return op == kOpSendCommand || op == kOpSendData || op == kOpSendBulk ? 2u : 3u;
}

std::string ScriptMismatch() {
  char text[512];
  if (ScriptedLinkMismatches(text, sizeof text) == 0) return "";
  return text;
}

void ForEachLinkFault(const LinkScript& script, const std::function<void()>& run,
                      const std::function<void(size_t index, uint32_t op)>& check) {
  for (size_t i = 0; i < script.size(); ++i) {
    const uint32_t op = script.step(i).op;
    // A skipped step is still played as scripted in the later rounds, as part of what precedes
    // their failure.
    if (!IsTestedOp(op)) continue;
    SCOPED_TRACE("link call " + std::to_string(i) + " fails");
    script.FailingAt(i).Install();
    run();
    EXPECT_EQ(ScriptMismatch(), "") << "a call was made after the failure";
    EXPECT_EQ(ScriptedLinkPending(), 0u);
    // Steps count from 0: with the failure at step 2, steps 0 and 1 pass and step 2 fails, which
    // makes 3 calls.
    EXPECT_EQ(ScriptedLinkCallCount(), i + 1);
    check(i, op);
  }
}

size_t FirstStep(const LinkScript& script, uint32_t op) {
  for (size_t i = 0; i < script.size(); ++i) {
    if (script.step(i).op == op) return i;
  }
  // One past the last step, so compare it with size() before handing it to step() or FailingAt().
  return script.size();
}

std::vector<uint8_t> Le32(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : values) {
    // Lowest byte first: 0x00112960 becomes 60 29 11 00.
    for (int k = 0; k < 4; ++k)
      bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
  }
  return bytes;
}
