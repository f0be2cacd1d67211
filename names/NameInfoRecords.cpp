#include "names/NameInfoRecords.h"

#include <string_view>

#include "core/RouteRules.h"
#include "names/NameErrors.h"
#include "names/NameInfoLayouts.h"
#include "names/NameLayout.h"
#include "platform/WideText.h"
#include "xml/XMLDocumentFields.h"

namespace {

struct NameInfoRoute {
  FamilySet families;
  VersionRule version;
  const NameLayout* record;
  // Whether the builder stores lastError 5 before it builds the record and 0 once it is
  // appended (by the dispatcher or by the builder: the same to the host); family 2's builder
  // never touches lastError.
  bool storesLastError;
};

constexpr bool kStores = true;
constexpr bool kLeaves = false;

// clang-format off
constexpr NameInfoRoute kRoutes[] = {
  // family            version              record                 lastError
  {Families(3, 4, 13), VersionBelow(274),   &kAddNameGlyphF3,      kStores},
  {Families(3, 13),    VersionIs(786),      &kAddNameGlyphF3V786,  kStores},
  {Families(3, 13),    VersionIs(1042),     &kAddNameGlyphF3V786,  kStores},
  {Families(3, 4, 13), kAnyVersion,         &kAddNameGlyphF11,     kStores},
  {Families(5, 8, 12), kAnyVersion,         &kAddNameGlyphF5,      kStores},
  {Families(9),        VersionIs(0),        &kAddNameGlyphF5,      kStores},
  {Families(6),        kAnyVersion,         &kAddNameGlyphF6,      kStores},
  {Families(9),        VersionIs(1),        &kAddNameGlyphF9V1,    kStores},
  {Families(10),       Low12Below(2048),    &kAddNameGlyphF0,      kStores},
  {Families(10, 11),   kAnyVersion,         &kAddNameGlyphF11,     kStores},
  {Families(2),        VersionIs(18),       &kAddNameGlyphF2V18,   kLeaves},
  {Families(2),        VersionIs(1042),     &kAddNameGlyphF2V18,   kLeaves},
  // 0, 1, 2 with another version, 7, 9 with another version.
  {kAnyFamily,         kAnyVersion,         &kAddNameGlyphF0,      kStores},
};
// clang-format on

}  // namespace

int32_t AddNameGlyphByFamily(DeviceContext& context, BSTR* document, const WCHAR* name) {
  if (document == nullptr) return context.RejectArgument();
  const NameInfoRoute& route = FirstMatchingRow(kRoutes, context.family, context.version);
  if (route.storesLastError) StoreUnfinished(context);
  NameBlock record;
  if (BuildNameBlock(*route.record, 0, name, record) == NameBuild::kRefused) return 0;
  if (XML_AddBinary(document, ORVEX_W("NameInfo"), record.data(),
                    static_cast<int32_t>(route.record->size)) == 0) {
    return 0;
  }
  return route.storesLastError ? context.Succeeded() : 1;
}
