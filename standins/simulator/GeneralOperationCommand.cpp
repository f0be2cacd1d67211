// The general XML operation, command 512 (0, request length): the terminal takes the request, a
// tagged-text document, and answers with one.
//
// - "GetUserName" with "UserID" N: the answer names the request and the user and carries the
//   user's name as "UserNameA" bytes, in the form that the library's name fix reads for this
//   family (family 13: 26 bytes of UTF-16LE; family 2 with version 18: 10 ANSI bytes; the others
//   26 ANSI bytes), and "Result" 1 (0, without "UserNameA", for a request without "UserID").
// - "SetUserName" with "UserID" N: the user's name is taken from the request's "NameInfo" record
//   where the family's request carries one (family 13: the 30-byte record; family 3 with version
//   786: the 422-byte glyph record), else from its "UserName" (UTF-16LE bytes); the request comes
//   back with "Result" 1 after its fields.
// - Any other request comes back as it came, with "Result" 1 after its fields.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "standins/simulator/CommandTable.h"
#include "standins/simulator/NameForms.h"
#include "standins/simulator/NameState.h"
#include "standins/simulator/Session.h"

namespace {

constexpr uint32_t kGeneralOperation = 512;
constexpr uint32_t kLongestRequest = 4 * 1024 * 1024;

std::string Field(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

// The value of the first field of `tag`; false when it has none.
bool FieldValue(const std::string& document, const std::string& tag, std::string& value) {
  const std::string open = "<" + tag + ">";
  const size_t start = document.find(open);
  if (start == std::string::npos) return false;
  const size_t from = start + open.size();
  const size_t end = document.find("</" + tag + ">", from);
  if (end == std::string::npos) return false;
  value = document.substr(from, end - from);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool BinaryField(const std::string& document, const std::string& tag, std::vector<uint8_t>& bytes) {
  std::string value;
  if (!FieldValue(document, tag, value) || value.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < value.size(); i += 2) {
    const int high = HexDigit(value[i]);
    const int low = HexDigit(value[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

bool UserId(const std::string& request, uint32_t& user) {
  std::string value;
  if (!FieldValue(request, "UserID", value)) return false;
  user = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
  return true;
}

// The name as "UserNameA" carries it for this family.
std::vector<uint8_t> UserNameA(const TerminalConfig& config, const std::u16string& name) {
  if (config.family == 13) {
    std::vector<uint8_t> bytes(26, 0);
    for (size_t i = 0; i < name.size() && i < 13; ++i)
      WriteU16(&bytes[2 * i], name[i]);
    return bytes;
  }
  const size_t size = config.family == 2 && config.version == 18 ? 10 : 26;
  std::vector<uint8_t> bytes = AnsiName(name, size, config.names.charset);
  bytes.resize(size, 0);
  return bytes;
}

std::string GetUserName(Session& session, const std::string& request) {
  std::string answer = Field("REQUEST", "GetUserName");
  uint32_t user = 0;
  if (!UserId(request, user)) return answer + Field("Result", "0");
  std::u16string name;
  {
    NameState& names = session.State().Get<NameState>();
    const auto found = names.users.find(user);
    if (found != names.users.end()) name = found->second;
  }
  return answer + Field("UserID", std::to_string(user)) +
         Field("UserNameA", Hex(UserNameA(session.Config(), name))) + Field("Result", "1");
}

// The name that a "SetUserName" request carries: its "NameInfo" record where the family's
// request has one, else its "UserName" units.
bool RequestName(const TerminalConfig& config, const std::string& request, std::u16string& name) {
  std::vector<uint8_t> bytes;
  if (BinaryField(request, "NameInfo", bytes)) {
    if (config.family == 13 && bytes.size() == 30) {
      name = TakeName(UserNameTakeForm(13, 274), bytes.data());
      return true;
    }
    if (config.family == 3 && config.version == 786 && bytes.size() == 422) {
      name = TakeName(UserNameTakeForm(3, 786), bytes.data());
      return true;
    }
  }
  if (!BinaryField(request, "UserName", bytes)) return false;
  name.clear();
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint16_t unit = ReadU16(&bytes[i]);
    if (unit == 0) break;
    name.push_back(static_cast<char16_t>(unit));
  }
  return true;
}

std::string Answer(Session& session, const std::string& request) {
  std::string name;
  FieldValue(request, "REQUEST", name);
  if (name == "GetUserName") return GetUserName(session, request);
  if (name == "SetUserName") {
    uint32_t user = 0;
    std::u16string userName;
    if (UserId(request, user) && RequestName(session.Config(), request, userName)) {
      session.State().Get<NameState>().users[user] = userName;
    }
  }
  return request + Field("Result", "1");
}

bool GeneralOperation(Session& session, const TerminalCommand& command) {
  if (command.p2 > kLongestRequest) return session.Refuse();
  if (!session.Reply(1, 0)) return false;
  std::vector<char> bytes(command.p2);
  if (!session.ReceiveBulk(bytes.data(), command.p2)) return false;
  if (!session.Reply(1, 0)) return false;
  // The request is its text up to the first 0 byte.
  const std::string request(bytes.data(), strnlen(bytes.data(), bytes.size()));
  const std::string answer = Answer(session, request);
  const auto length = static_cast<uint32_t>(answer.size());
  return session.Reply(1, length) && session.SendBulk(answer.data(), length);
}

const CommandRow kRows[] = {{kGeneralOperation, GeneralOperation}};

const CommandRows kGeneralOperationCommands(kRows);

}  // namespace
