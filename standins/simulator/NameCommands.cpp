// The name commands: 282 and 283 (a user's name), 284 and 285 (the company name), 293 and 294 (a
// department's name), each in the form of the terminal's family and version (NameForms.h).
#include <string>
#include <vector>

#include "standins/simulator/CommandTable.h"
#include "standins/simulator/NameForms.h"
#include "standins/simulator/NameState.h"
#include "standins/simulator/Session.h"

namespace {

constexpr uint32_t kReadUserName = 282;
constexpr uint32_t kWriteUserName = 283;
constexpr uint32_t kReadCompanyName = 284;
constexpr uint32_t kWriteCompanyName = 285;
constexpr uint32_t kReadDepartName = 293;
constexpr uint32_t kWriteDepartName = 294;
// The reply value of a department without a name.
constexpr uint32_t kNoDepartName = 1;

// The success reply (1, 0) goes out before the data block, and a failed reply stops the block from
// following. SendName returns exactly form.size bytes, so the length passed on always matches the
// buffer.
bool SendNameBlock(Session& session, const NameSendForm& form, const std::u16string& name) {
  const std::vector<uint8_t> block = SendName(form, name, session.Config().names.charset);
  return session.Reply(1, 0) && session.SendData(block.data(), form.size);
}

// Takes the block of `form` that follows a write command; false when it did not come.
bool TakeBlock(Session& session, const NameTakeForm& form, std::vector<uint8_t>& block) {
  // The buffer gets its full size first, because ReceiveBulk takes a block of exactly form.size
  // bytes and writes it straight here.
  block.assign(form.size, 0);
  return session.ReceiveBulk(block.data(), form.size);
}

// A user without a name stored reads as the empty name.
bool ReadUserName(Session& session, const TerminalCommand& command) {
  const TerminalConfig& config = session.Config();
  std::u16string name;
  {
    NameState& names = session.State().Get<NameState>();
    const auto found = names.users.find(command.p2);
    if (found != names.users.end()) name = found->second;
  }
  return SendNameBlock(session, UserNameSendForm(config.family, config.version), name);
}

// The reply is sent only after the name is stored, so a host that sees success can read the name
// back at once. When the block does not come, nothing is stored and nothing is replied.
bool WriteUserName(Session& session, const TerminalCommand& command) {
  const TerminalConfig& config = session.Config();
  const NameTakeForm form = UserNameTakeForm(config.family, config.version);
  std::vector<uint8_t> block;
  if (!TakeBlock(session, form, block)) return false;
  // Depending on the form, the number stands at the start of the block or is the command's p2. An
  // existing name under that number is replaced.
  const uint32_t number = TakeNumber(form, block.data(), command.p2);
  session.State().Get<NameState>().users[number] = TakeName(form, block.data());
  return session.Reply(1, 0);
}

bool ReadCompanyName(Session& session, const TerminalCommand&) {
  // The name is copied within this statement, while the temporary state lock lives, so the slower
  // sending runs without the lock.
  std::u16string name = session.State().Get<NameState>().company;
  return SendNameBlock(session, CompanyNameSendForm(session.Config().family), name);
}

// Family 0's form in mode 0 sets no name.
bool WriteCompanyName(Session& session, const TerminalCommand&) {
  const NameTakeForm form = CompanyNameTakeForm(session.Config().family);
  std::vector<uint8_t> block;
  if (!TakeBlock(session, form, block)) return false;
  // Only the form with a u16 number has a mode to test; the others always count as named. Mode 1
  // takes the name from the block, and any other value stores the empty name, which clears an
  // earlier one.
  const bool named = form.number != NumberPlace::kU16 || TakeNumber(form, block.data(), 0) == 1;
  session.State().Get<NameState>().company = named ? TakeName(form, block.data()) : u"";
  return session.Reply(1, 0);
}

// Unlike a missing user or company name, which is sent as an empty block, a missing department
// name is answered with status 0 and no block follows.
bool ReadDepartName(Session& session, const TerminalCommand& command) {
  const TerminalConfig& config = session.Config();
  std::u16string name;
  bool found = false;
  {
    NameState& names = session.State().Get<NameState>();
    const auto entry = names.departments.find({command.p1, command.p2});
    // A department that was written with an empty name is treated like one that was never written.
    if (entry != names.departments.end() && !entry->second.empty()) {
      name = entry->second;
      found = true;
    }
  }
  if (!found) return session.Reply(0, kNoDepartName);
  return SendNameBlock(session, DepartNameSendForm(config.family, config.version), name);
}

bool WriteDepartName(Session& session, const TerminalCommand& command) {
  const TerminalConfig& config = session.Config();
  const NameTakeForm form = DepartNameTakeForm(config.family, config.version);
  std::vector<uint8_t> block;
  if (!TakeBlock(session, form, block)) return false;
  // The key comes from the command's two parameters and not from the block. It must be built as in
  // ReadDepartName, or the name would not be found again.
  session.State().Get<NameState>().departments[{command.p1, command.p2}] =
      TakeName(form, block.data());
  return session.Reply(1, 0);
}

const CommandRow kRows[] = {
    {kReadUserName, ReadUserName},       {kWriteUserName, WriteUserName},
    {kReadCompanyName, ReadCompanyName}, {kWriteCompanyName, WriteCompanyName},
    {kReadDepartName, ReadDepartName},   {kWriteDepartName, WriteDepartName},
};

const CommandRows kNameCommands(kRows);

}  // namespace
