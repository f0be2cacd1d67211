// The device-management commands: status counts, information settings, enabling, the clock,
// power-off, serial number, product code, backup number, clearing, the door, the bell schedule,
// the long-info tables and the unique id.
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/DeviceState.h"
#include "standins/simulator/Session.h"
#include "standins/simulator/StoredData.h"

namespace {

enum : uint32_t {
  kGetStatus = 264,
  kGetInfo = 265,
  kSetInfo = 266,
  kDisable = 267,
  kEnable = 268,
  kGetClock = 270,
  kSetClock = 271,
  kPowerOff = 272,
  kGetSerialNumber = 275,
  kClearKeeperData = 276,
  kGetBackupNumber = 277,
  kGetProductCode = 278,
  kEmptyEnrollData = 279,
  kEmptyGeneralLog = 280,
  kEmptySuperLog = 281,
  kGetDoor = 286,
  kSetDoor = 287,
  kGetBells = 288,
  kSetBells = 289,
  kGetLongInfo = 290,
  kSetLongInfo = 291,
  kGetLongInfoF1 = 513,
  kSetLongInfoF1 = 514,
  kGetUniqueId = 1280,
};

constexpr uint32_t kUniqueIdBlockBytes = 16;
// The size of SetLongInfo's stack buffer. It must not be less than the largest size
// LongInfoBlockBytes returns, which is 1600 for kind 3.
constexpr uint32_t kLargestLongInfoBlock = 1600;

// Guards the indexing in GetInfo and SetInfo, where the index comes from the host: settings has 28
// elements with [0] unused, so 0 and anything from 28 up is refused.
bool IsSetting(uint32_t index) {
  return index >= 1 && index <= kDeviceSettingCount;
}

bool GetStatus(Session& session, const TerminalCommand& command) {
  std::optional<uint32_t> count;
  {
    // The Locked object ends with this block, before the reply is sent, so a slow connection does
    // not hold the state.
    TerminalState::Locked state = session.State();
    count = CountStored(state, command.p1);
  }
  // Tests whether there is a count, not its value: a count of 0 is still answered with status 1,
  // and only a p1 without a count is refused.
  return count ? session.Reply(1, *count) : session.Refuse();
}

bool GetInfo(Session& session, const TerminalCommand& command) {
  if (!IsSetting(command.p1)) return session.Refuse();
  const int32_t value = session.State().Get<DeviceState>().settings[command.p1];
  // The signed value travels as its 32 bits: -1 goes out as 4294967295, and SetInfo's cast turns
  // that back into -1.
  return session.Reply(1, static_cast<uint32_t>(value));
}

bool SetInfo(Session& session, const TerminalCommand& command) {
  if (!IsSetting(command.p1)) return session.Refuse();
  session.State().Get<DeviceState>().settings[command.p1] = static_cast<int32_t>(command.p2);
  return session.Reply(1, 0);
}

bool Enable(Session& session, const TerminalCommand& command) {
  // One handler serves both codes: 268 stores true and 267 stores false.
  session.State().Get<DeviceState>().enabled = command.code == kEnable;
  return session.Reply(1, 0);
}

bool GetClock(Session& session, const TerminalCommand&) {
  const uint32_t now = session.State().Get<DeviceState>().ClockNow();
  // The time goes out ahead of the reply, whereas SendText and GetUniqueId reply first. The order
  // is part of what the host reads and differs by command.
  return session.SendU32(now) && session.Reply(1, 0);
}

bool SetClock(Session& session, const TerminalCommand&) {
  uint32_t t = 0;
  // If the time does not arrive, the clock keeps running as it was and no reply is sent.
  if (!session.ReceiveU32(&t)) return false;
  session.State().Get<DeviceState>().SetClock(t);
  return session.Reply(1, 0);
}

// The terminal goes off: every connection ends, this one after its reply.
bool PowerOff(Session& session, const TerminalCommand&) {
  // The reply has to go out before EndAllConnections, which ends this connection too. Its result
  // does not matter, as the handler returns false either way.
  ++session.State().Get<DeviceState>().powerOffs;
  session.Reply(1, 0);
  session.EndAllConnections();
  return false;
}

bool SendText(Session& session, const std::string& text) {
  // The host gets 32 bytes whatever the text's length: "ORVEX-SIM" fills 9 and 23 zeros follow. A
  // text of 32 characters leaves no room for a closing zero, and a longer one is cut.
  uint8_t block[kDeviceTextBytes] = {};
  std::memcpy(block, text.data(), text.size() < sizeof block ? text.size() : sizeof block);
  return session.Reply(1, 0) && session.SendData(block, sizeof block);
}

bool GetSerialNumber(Session& session, const TerminalCommand&) {
  return SendText(session, session.Config().device.serialNumber);
}

bool GetProductCode(Session& session, const TerminalCommand&) {
  return SendText(session, session.Config().device.productCode);
}

bool GetBackupNumber(Session& session, const TerminalCommand&) {
  return session.Reply(1, session.Config().device.backupNumber);
}

bool GetUniqueId(Session& session, const TerminalCommand&) {
  uint8_t block[kUniqueIdBlockBytes] = {};
  const uint64_t id = session.Config().device.uniqueId;
  // Sends the most significant byte first, independent of the machine's byte order. For
  // 0x0011223344556677, i = 0 shifts by 56 and gives 00, i = 1 shifts by 48 and gives 11, and i =
  // 7 gives 77. The last 8 bytes of the block stay zero.
  for (int i = 0; i < 8; ++i)
    block[i] = static_cast<uint8_t>(id >> (56 - 8 * i));
  return session.Reply(1, 0) && session.SendData(block, sizeof block);
}

bool Clear(Session& session, std::initializer_list<StoredData> what) {
  {
    // One hold of the state covers all the kinds named, so ClearKeeperData empties its three as
    // one step; it is given up before the reply.
    TerminalState::Locked state = session.State();
    for (StoredData data : what)
      EmptyStored(state, data);
  }
  return session.Reply(1, 0);
}

bool ClearKeeperData(Session& session, const TerminalCommand&) {
  return Clear(session, {StoredData::kEnrollData, StoredData::kGeneralLog, StoredData::kSuperLog});
}

bool EmptyEnrollData(Session& session, const TerminalCommand&) {
  return Clear(session, {StoredData::kEnrollData});
}

bool EmptyGeneralLog(Session& session, const TerminalCommand&) {
  return Clear(session, {StoredData::kGeneralLog});
}

bool EmptySuperLog(Session& session, const TerminalCommand&) {
  return Clear(session, {StoredData::kSuperLog});
}

bool GetDoor(Session& session, const TerminalCommand&) {
  const uint32_t door = session.State().Get<DeviceState>().door;
  return session.Reply(1, door);
}

// 0 is no door status: refused.
bool SetDoor(Session& session, const TerminalCommand& command) {
  // GetDoor returns the door as the value of its reply, and a new terminal starts with 1, so 0
  // never appears there.
  if (command.p1 == 0) return session.Refuse();
  session.State().Get<DeviceState>().door = command.p1;
  return session.Reply(1, 0);
}

bool GetBells(Session& session, const TerminalCommand&) {
  std::vector<uint8_t> block;
  int32_t value = 0;
  {
    DeviceState& device = session.State().Get<DeviceState>();
    block = device.bells;
    value = device.bellValue;
  }
  // The block comes first and the bell value follows in the reply; if the block does not go
  // through, no reply is sent.
  return session.SendData(block.data(), static_cast<uint32_t>(block.size())) &&
         session.Reply(1, static_cast<uint32_t>(value));
}

bool SetBells(Session& session, const TerminalCommand& command) {
  // The size depends only on family and version, and this handler stores a block of the same
  // length. It therefore still holds when the data arrives later.
  const uint32_t bytes = static_cast<uint32_t>(session.State().Get<DeviceState>().bells.size());
  std::vector<uint8_t> block(bytes);
  if (!session.ReceiveData(block.data(), bytes)) return false;
  {
    DeviceState& device = session.State().Get<DeviceState>();
    device.bells = block;
    device.bellValue = static_cast<int32_t>(command.p1);
  }
  return session.Reply(1, 0);
}

// Family 1 reads and writes its tables with commands of its own; the other codes it refuses,
// and the other families refuse its codes.
bool AnswersLongInfo(const Session& session, const TerminalCommand& command) {
  const bool ownCodes = command.code == kGetLongInfoF1 || command.code == kSetLongInfoF1;
  // The two sides must agree: family 1 with code 513 is true and true, and passes; family 3 with
  // 513, or family 1 with 290, differs and is refused. A size of 0 means a kind outside 1 to 7, so
  // this also bounds p1 as the index into longInfo.
  return ownCodes == (session.Config().family == 1) && LongInfoBlockBytes(command.p1) != 0;
}

bool GetLongInfo(Session& session, const TerminalCommand& command) {
  if (!AnswersLongInfo(session, command)) return session.Refuse();
  // A copy, so the state is not held during the bulk transfer and a SetLongInfo on another
  // connection cannot change the table halfway.
  const std::vector<uint8_t> block = session.State().Get<DeviceState>().longInfo[command.p1];
  return session.Reply(1, 0) && session.SendBulk(block.data(), static_cast<uint32_t>(block.size()));
}

bool SetLongInfo(Session& session, const TerminalCommand& command) {
  if (!AnswersLongInfo(session, command)) return session.Refuse();
  const uint32_t bytes = LongInfoBlockBytes(command.p1);
  uint8_t block[kLargestLongInfoBlock];
  // The host gets two replies: this one before it sends the block, and the last one after the
  // block is stored. If the transfer fails, the old table stays.
  if (!session.Reply(1, 0) || !session.ReceiveBulk(block, bytes)) return false;
  session.State().Get<DeviceState>().longInfo[command.p1].assign(block, block + bytes);
  return session.Reply(1, 0);
}

// Disable and enable share a handler, and so do the two code pairs for long info; those handlers
// look at command.code to tell them apart. Each code may stand here once, since a second row for
// it ends the program at its start.
const CommandRow kRows[] = {
    {kGetStatus, GetStatus},
    {kGetInfo, GetInfo},
    {kSetInfo, SetInfo},
    {kDisable, Enable},
    {kEnable, Enable},
    {kGetClock, GetClock},
    {kSetClock, SetClock},
    {kPowerOff, PowerOff},
    {kGetSerialNumber, GetSerialNumber},
    {kClearKeeperData, ClearKeeperData},
    {kGetBackupNumber, GetBackupNumber},
    {kGetProductCode, GetProductCode},
    {kEmptyEnrollData, EmptyEnrollData},
    {kEmptyGeneralLog, EmptyGeneralLog},
    {kEmptySuperLog, EmptySuperLog},
    {kGetDoor, GetDoor},
    {kSetDoor, SetDoor},
    {kGetBells, GetBells},
    {kSetBells, SetBells},
    {kGetLongInfo, GetLongInfo},
    {kSetLongInfo, SetLongInfo},
    {kGetLongInfoF1, GetLongInfo},
    {kSetLongInfoF1, SetLongInfo},
    {kGetUniqueId, GetUniqueId},
};

const CommandRows kDeviceCommands(kRows);

}  // namespace
