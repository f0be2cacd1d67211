#include "names/GeneralOperationXML.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/CommandExchange.h"
#include "core/DeviceRegistry.h"
#include "core/LittleEndian.h"
#include "core/RouteRules.h"
#include "names/NameErrors.h"
#include "names/NameLayout.h"
#include "names/UserNameLayouts.h"
#include "platform/CodePages.h"
#include "platform/WideText.h"
#include "xml/XMLDocumentFields.h"
#include "xml/XMLFieldCodec.h"
#include "xml/XMLWorkingText.h"

namespace {

constexpr uint32_t kGeneralOperation = 512;
// The "UserName" of a "SetUserName" request: at most 48 bytes, 24 UTF-16 units, are read.
constexpr int32_t kRequestNameBytes = 48;
// A "MachineID" value is read from at most 19 characters; a longer one counts as missing.
constexpr size_t kLongestMachineId = 19;

// How the answer's "UserNameA" bytes become the added "UserName".
enum class NameBytes : uint8_t { kNone, kUtf16, kAnsi };

struct NameFix {
  NameBytes bytes;
  uint32_t n;  // bytes of "UserNameA" read, units of "UserName" written
};

struct GeneralOperationRoute {
  FamilySet families;
  VersionRule version;
  // The "NameInfo" record added to a "SetUserName" request (null: none).
  const NameLayout* nameRecord;
  NameFix answerFix;
};

// clang-format off
constexpr GeneralOperationRoute kRoutes[] = {
  // family         version          "SetUserName" record  "GetUserName" answer
  {Families(13),    kAnyVersion,     &kUserNameBlock30,    {NameBytes::kUtf16, 26}},
  {Families(3),     VersionIs(786),  &kUserNameBlock422,   {NameBytes::kAnsi, 26}},
  {Families(2),     VersionIs(18),   nullptr,              {NameBytes::kAnsi, 10}},
  {kAnyFamily,      kAnyVersion,     nullptr,              {NameBytes::kNone, 0}},
};
// clang-format on

const WCHAR* const kRequestTag = ORVEX_W("REQUEST");
const WideString kSetUserName = ORVEX_W("SetUserName");
const WideString kGetUserName = ORVEX_W("GetUserName");

GeneralOperationOutcome Result(int32_t result) {
  return {result, false};
}
GeneralOperationOutcome FieldError() {
  return {0, true};
}

// The machine number of the request's "MachineID": the int reading of its value. False when the
// field is missing, its closing tag comes first or its value is 20 characters or longer.
bool RequestedMachine(const XMLTextBuffer& request, uint32_t& machine) {
  const char* value = XML_FindTag(request, "MachineID", true, false);
  const char* end = XML_FindTag(request, "MachineID", false, true);
  if (value == nullptr || end == nullptr || end < value) return false;
  const size_t length = static_cast<size_t>(end - value);
  if (length > kLongestMachineId) return false;
  machine = static_cast<uint32_t>(XML_IntFromValue(value, length));
  return true;
}

// Adds the family's "NameInfo" record of the name to the request; nothing for a name that the
// text check refuses.
void AddNameInfo(XMLWorkingText& request, const NameLayout& layout, const WideString& name) {
  NameBlock record;
  if (BuildNameBlock(layout, 0, name.c_str(), record) == NameBuild::kRefused) return;
  XML_AppendBinary(request.Buffer(), "NameInfo", record.data(), static_cast<int32_t>(layout.size));
}

// The name of the answer's "UserNameA" bytes as the n UTF-16 units of "UserName": the bytes as
// UTF-16LE (at most n / 2 units), or as ANSI text of the system code page up to the first NUL
// (at most n units); zero units after the name.
std::vector<uint8_t> UserNameField(const NameFix& fix, const uint8_t* bytes) {
  WideString name;
  if (fix.bytes == NameBytes::kUtf16) {
    for (size_t i = 0; i < fix.n / 2; ++i) {
      const uint16_t unit = ReadU16(bytes + 2 * i);
      if (unit == 0) break;
      name.push_back(static_cast<WCHAR>(unit));
    }
  } else {
    const size_t length = strnlen(reinterpret_cast<const char*>(bytes), fix.n);
    if (!AnsiToWide(CodePage::System, reinterpret_cast<const char*>(bytes), length, name)) {
      name.clear();
    }
  }
  std::vector<uint8_t> field(2 * size_t{fix.n}, 0);
  for (size_t i = 0; i < name.size() && i < fix.n; ++i)
    WriteU16(&field[2 * i], static_cast<uint16_t>(name[i]));
  return field;
}

}  // namespace

GeneralOperationOutcome GeneralOperationXML(DeviceContext& context, BSTR* document) {
  if (document == nullptr) return Result(context.RejectArgument());
  const GeneralOperationRoute& route = FirstMatchingRow(kRoutes, context.family, context.version);

  // The request as it goes out: the host's document, with the "NameInfo" record of a
  // "SetUserName" request where the family takes one.
  XMLWorkingText request;
  WideString requestName;
  bool requestNameRead = false;
  if (route.nameRecord != nullptr) {
    const XMLFieldRead read = XML_ReadString(document, kRequestTag, requestName);
    if (read == XMLFieldRead::Missing) return FieldError();
    if (read == XMLFieldRead::NotRead) return Result(0);
    requestNameRead = true;
  }
  if (requestNameRead && requestName == kSetUserName) {
    WideString name;
    const XMLFieldRead read = XML_ReadBinaryText(document, ORVEX_W("UserName"), kRequestNameBytes,
                                                 XMLBinaryText::Utf16, name);
    if (read == XMLFieldRead::Missing) return FieldError();
    if (read == XMLFieldRead::NotRead) return Result(0);
    const uint64_t recordField = XML_FieldSize(8, 2 * uint64_t{route.nameRecord->size});
    if (!request.LoadForAppend(*document, recordField)) return Result(0);
    AddNameInfo(request, *route.nameRecord, name);
  } else if (!request.Load(*document)) {
    return Result(0);
  }

  StoreUnfinished(context);
  const XMLTextBuffer& requestText = request.Buffer();
  const size_t textLength = strlen(requestText.text);
  // An odd text goes out with its terminating 0 byte as the last byte.
  const uint64_t length = textLength + (textLength & 1);
  uint32_t machine = 0;
  if (!RequestedMachine(requestText, machine)) return Result(0);
  if (length > UINT32_MAX) return Result(context.RejectArgument());
  // The request may reach only a terminal that the host connected through this library.
  if (!FindRegisteredContext(machine)) return Result(context.RejectArgument());

  std::string answer;
  {
    Exchange exchange(context, machine);
    Reply reply;
    if (!exchange.Send(kGeneralOperation, 0, static_cast<uint32_t>(length))) return Result(0);
    if (!exchange.Receive(reply) || !reply.Accepted()) return Result(0);
    if (!exchange.Move(Block::SendBulk(requestText.text, static_cast<uint32_t>(length)))) {
      return Result(0);
    }
    if (!exchange.Receive(reply) || !reply.Accepted()) return Result(0);
    if (!exchange.Receive(reply) || !reply.Accepted()) return Result(0);
    const uint32_t answerLength = reply.value;
    if (answerLength > kLongestAnswer) return Result(RefuseAnswerLength(context));
    answer.assign(size_t{answerLength}, '\0');
    if (!exchange.Move(Block::ReceiveBulk(answer.data(), answerLength))) return Result(0);
  }

  // The answer is its text up to the first 0 byte.
  const NameFix& fix = route.answerFix;
  XMLWorkingText answerText;
  const uint64_t nameField = XML_FieldSize(8, 4 * uint64_t{fix.n});
  answerText.AdoptForAppend(answer, fix.bytes == NameBytes::kNone ? 0 : nameField);
  if (fix.bytes != NameBytes::kNone) {
    if (!requestNameRead) {
      // Read now, after the exchange: the request stays the host's document.
      const XMLFieldRead read = XML_ReadString(document, kRequestTag, requestName);
      if (read == XMLFieldRead::Missing) return FieldError();
      if (read == XMLFieldRead::NotRead) return Result(0);
    }
    if (requestName == kGetUserName) {
      uint8_t bytes[26] = {};
      if (!XML_ExtractBinary(answerText.Buffer(), "UserNameA", bytes,
                             static_cast<int32_t>(fix.n))) {
        return Result(0);
      }
      const std::vector<uint8_t> field = UserNameField(fix, bytes);
      XML_AppendBinary(answerText.Buffer(), "UserName", field.data(),
                       static_cast<int32_t>(field.size()));
    }
  }
  BSTR replaced = answerText.ToBstr();
  if (replaced == nullptr) return Result(0);
  *document = replaced;
  return Result(context.Succeeded());
}
