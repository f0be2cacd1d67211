/*
 * Reads and writes the company name and department names of a terminal, one command exchange per
 * call. Each operation takes its route from the context's family and version, and the route's
 * layout fixes the size and form of the block that travels. Reads store the name only after the
 * reply is in, and writes build the whole block before anything is sent. A failed exchange gives
 * 0.
 */
#include "names/CompanyDepartNames.h"

#include "core/CommandExchange.h"
#include "core/TextConversions.h"
#include "names/CompanyDepartNameRoutes.h"
#include "names/NameLayout.h"

namespace {

constexpr uint32_t kReadCompanyName = 284;
constexpr uint32_t kWriteCompanyName = 285;
constexpr uint32_t kReadDepartName = 293;
constexpr uint32_t kWriteDepartName = 294;
// The reply value with which a terminal says that a department has no name.
constexpr uint32_t kNoDepartName = 1;

// Kind and index as the implementation accepts them.
bool AcceptedDepartment(int32_t kind, int32_t index, IndexRange kind0, IndexRange kind1) {
  if (kind == 0) return kind0.Contains(index);
  if (kind == 1) return kind1.Contains(index);
  // Other kinds, negative ones included, end here, so the later casts of kind to unsigned only
  // ever send 0 or 1.
  return false;
}

// Parameter 2 of commands 293 and 294: the index, or for kind 1 the index - 1 (index 0 of a read
// goes out with all 32 bits set).
uint32_t DepartParameter(int32_t kind, int32_t index) {
  // Index 7 goes out as 7 for kind 0 and as 6 for kind 1. Only reads can wrap at index 0, because
  // the kind 1 ranges of the write routes start at 1.
  return kind == 1 ? static_cast<uint32_t>(index) - 1 : static_cast<uint32_t>(index);
}

}  // namespace

int32_t GetCompanyNameByFamily(DeviceContext& context, uint32_t machine, const NameOutput& name) {
  if (name.IsNull()) return context.RejectArgument();
  const NameReply& reply = *FindGetCompanyNameRoute(context.family, context.version).reply;
  NameBlock block;
  Exchange exchange(context, machine);
  const Block after[] = {Block::ReceiveData(block.data(), reply.size)};
  if (!exchange.Run({.code = kReadCompanyName, .p1 = 0, .p2 = 0, .after = after})) return 0;
  name.Store(ReadNameReply(reply, block.data()));
  return exchange.Succeed();
}

int32_t SetCompanyNameByFamily(DeviceContext& context, uint32_t machine, uint32_t mode,
                               const WCHAR* name) {
  if (mode > 1) return context.RejectArgument();
  const SetCompanyNameRoute& route = FindSetCompanyNameRoute(context.family, context.version);
  // The family 5 form has the same layout under both modes, so there the mode changes nothing in
  // the choice of block.
  const NameLayout& layout = mode == 1 ? *route.mode1 : *route.mode0;
  Exchange exchange(context, machine);
  // A glyph record of mode 1 needs a name to draw.
  if (layout.fill.kind == NameFill::kTextGlyph && IsBlankText(name)) return exchange.Invalid();
  NameBlock block;
  // The result can be ignored because the company layouts carry no text check; one that did would
  // need the test that SetDepartNameByFamily makes.
  BuildNameBlock(layout, mode, name, block);
  const Block before[] = {Block::SendBulk(block.data(), layout.size)};
  if (!exchange.Run({.code = kWriteCompanyName, .p1 = 0, .p2 = 0, .before = before})) return 0;
  return exchange.Succeed();
}

int32_t GetDepartNameByFamily(DeviceContext& context, uint32_t machine, int32_t index, int32_t kind,
                              const NameOutput& name) {
  const GetDepartNameRoute& route = FindGetDepartNameRoute(context.family, context.version);
  if (!AcceptedDepartment(kind, index, route.kind0, route.kind1) || name.IsNull()) {
    return context.RejectArgument();
  }
  NameBlock block;
  Exchange exchange(context, machine);
  // Sent and received step by step rather than with Run, because the reply's value is still needed
  // after a refusal.
  if (!exchange.Send(kReadDepartName, static_cast<uint32_t>(kind), DepartParameter(kind, index))) {
    return 0;
  }
  Reply reply;
  if (!exchange.Receive(reply)) return 0;
  if (reply.Accepted() && exchange.Move(Block::ReceiveData(block.data(), route.reply->size))) {
    name.Store(ReadNameReply(*route.reply, block.data()));
    return exchange.Succeed();
  }
  // Refused, or the block did not come: with the value 1 the department has no name.
  if (reply.value != kNoDepartName) return 0;
  name.Store(WideString());
  return exchange.Succeed();
}

int32_t SetDepartNameByFamily(DeviceContext& context, uint32_t machine, int32_t index, int32_t kind,
                              const WCHAR* name) {
  const SetDepartNameRoute& route = FindSetDepartNameRoute(context.family, context.version);
  if (!AcceptedDepartment(kind, index, route.kind0, route.kind1)) return context.RejectArgument();
  Exchange exchange(context, machine);
  NameBlock block;
  // Of the department layouts only the 422-byte one has a text check; a name it refuses ends the
  // call before the command goes out.
  if (BuildNameBlock(*route.block, 0, name, block) == NameBuild::kRefused) return 0;
  const Block before[] = {Block::SendBulk(block.data(), route.block->size)};
  if (!exchange.Run({.code = kWriteDepartName,
                     .p1 = static_cast<uint32_t>(kind),
                     .p2 = DepartParameter(kind, index),
                     .before = before})) {
    return 0;
  }
  return exchange.Succeed();
}
