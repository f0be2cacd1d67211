// Every exchange kind of device management with a failure at each of its link calls: the call
// ends there with 0 (-1 for the backup number), lastError 2 for a send and 3 for a receive, and
// the host's outputs as they were.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ORVEXDLL.h"
#include "core/LittleEndian.h"
#include "tests/support/ContextTest.h"
#include "tests/support/HostStrings.h"

namespace {

class DeviceLinkFaults : public ContextTest {};

// Holds the output buffers the cases write to, filled with marks that the scripted replies, made
// of zeros and small positive values, would overwrite.
struct Outputs {
  int32_t values[8] = {-5, -5, -5, -5, -5, -5, -5, -5};
  BSTR text = nullptr;
  std::vector<int32_t> array = std::vector<int32_t>(2000, -5);
  std::vector<uint8_t> table = std::vector<uint8_t>(96, 0xEE);

  // Assigning a fresh object replaces the vectors' storage, so pointers from data() do not survive
  // a reset; the cases take them inside their lambdas. The values array stays where it is, which
  // keeps v valid. A text is dropped without being freed.
  void Reset() { *this = Outputs(); }
  bool Untouched() const {
    for (int32_t v : values) {
      if (v != -5) return false;
    }
    for (int32_t v : array) {
      if (v != -5) return false;
    }
    for (uint8_t b : table) {
      if (b != 0xEE) return false;
    }
    return text == nullptr;
  }
};

TEST_F(DeviceLinkFaults, EveryStepOfEveryExchangeKind) {
  DeviceContext& context = Make(8);
  Outputs out;
  int32_t* v = out.values;
  std::vector<int32_t> kind4(50, 0);
  const uint32_t m = kMachine;
  // The script describes the exchange as it goes when nothing fails. The failure result is 0
  // unless a case sets it.
  struct Case {
    const char* name;
    LinkScript script;
    std::function<int32_t()> call;
    int32_t failure = 0;
  };
  // The kinds differ in where data falls: before the reply for the time and the bell table, after
  // it for the serial number and unique id. The long-info write has a second reply after its bulk
  // data, so a fault there comes when everything has been sent.
  const Case cases[] = {
      {"plain", LinkScript().Select(m).Command(287, 3, 0).Reply(1, 0),
       [] { return _SetDoorStatus(kMachine, 3); }},
      {"clearing", LinkScript().Select(m).Command(280, 0, 0).Reply(1, 0, 60000),
       [] { return _EmptyGeneralLogData(kMachine); }},
      {"door", LinkScript().Select(m).Command(286, 0, 0).Reply(1, 2),
       [&] { return _GetDoorStatus(kMachine, &v[0]); }},
      {"backup number", LinkScript().Select(m).Command(277, 0, 0).Reply(1, 2),
       [] { return _GetBackupNumber(kMachine); }, -1},
      {"get time", LinkScript().Select(m).Command(270, 0, 4).ReceiveData(Le32({0})).Reply(1, 0),
       [&] { return _GetDeviceTime(kMachine, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]); }},
      {"set time", LinkScript().Select(m).Command(271, 0, 4).SendData(Le32({0})).Reply(1, 0),
       [] { return _SetDeviceTime1(kMachine, 2000, 1, 1, 0, 0, 0); }},
      {"serial number",
       LinkScript().Select(m).Command(275, 0, 0).Reply(1, 0).ReceiveData(std::vector<uint8_t>(32)),
       [&] { return _GetSerialNumber(kMachine, &out.text); }},
      {"unique id",
       LinkScript().Select(m).Command(1280, 0, 0).Reply(1, 0).ReceiveData(std::vector<uint8_t>(16)),
       [&] { return _GetDeviceUniqueID1(kMachine, &out.text); }},
      {"long-info read",
       LinkScript().Select(m).Command(290, 3, 0).Reply(1, 0).ReceiveBulk(
           std::vector<uint8_t>(1600)),
       [&] { return _GetDeviceLongInfo(kMachine, 3, out.array.data()); }},
      {"long-info write",
       LinkScript().Select(m).Command(291, 4, 0).Reply(1, 0).SendBulkOfLength(40).Reply(1, 0),
       [&] { return _SetDeviceLongInfo(kMachine, 4, kind4.data()); }},
      {"bell read",
       LinkScript().Select(m).Command(288, 0, 0).ReceiveData(std::vector<uint8_t>(96)).Reply(1, 0),
       [&] { return _GetBellTime(kMachine, &v[0], out.table.data()); }},
      {"bell write",
       LinkScript().Select(m).Command(289, 0, 0).SendData(std::vector<uint8_t>(96)).Reply(1, 0),
       [&] { return _SetBellTime(kMachine, 0, std::vector<uint8_t>(72, 0).data()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeats the call with the failure moved along the script's link calls. The first function
    // expects the failure result on every run, so none of the runs it makes may succeed.
    ForEachLinkFault(
        c.script,
        [&] {
          out.Reset();
          context.lastError = 0;
          EXPECT_EQ(c.call(), c.failure);
        },
        [&](size_t, uint32_t op) {
          // The expected code depends on which link operation failed: 2 for a send, 3 for a
          // receive. Data that arrived before a later failure must not have reached the host's
          // buffers.
          EXPECT_EQ(context.lastError, FailureErrorFor(op));
          EXPECT_TRUE(out.Untouched());
        });
  }
}

}  // namespace
