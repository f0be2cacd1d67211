// The two ANSI code pages of the field exports, told apart by a thread locale whose code page is
// not the system's: documents, tags, texts and multi-byte fields go through the thread's code
// page, a fixed-width name field through the system's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ORVEXDLL.h"
#include "tests/support/HostStrings.h"

namespace {

// Runs the test under the Russian locale (code page 1251) on this thread, and restores the
// thread's locale afterwards.
class ThreadLocale {
 public:
  ThreadLocale() : saved_(GetThreadLocale()) {
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
  }
  ~ThreadLocale() { SetThreadLocale(saved_); }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

 private:
  LCID saved_;
};

// The UTF-16 text of one byte in a code page.
WideString FromPage(UINT page, char byte) {
  WCHAR unit = 0;
  return MultiByteToWideChar(page, 0, &byte, 1, &unit, 1) == 1 ? WideString(1, unit) : WideString();
}

TEST(XMLCodePages, DocumentsUseTheThreadsPageAndNameFieldsTheSystems) {
  ThreadLocale locale;
  const WCHAR zhe = 0x0416;  // byte 0xC6 in code page 1251
  const WideString thread = FromPage(CP_THREAD_ACP, '\xC6');
  const WideString system = FromPage(CP_ACP, '\xC6');
  if (thread != WideString(1, zhe) || system == thread) {
    GTEST_SKIP() << "no thread code page apart from the system's here";
  }

  // The text and the whole document pass through the thread's code page and keep the letter.
  const WideString value(1, zhe);
  const WideString tag = WideString(1, 'T') + zhe;
  BSTR document = nullptr;
  ASSERT_EQ(_XML_AddString(&document, tag.c_str(), value.c_str()), 1);
  const WideString expected =
      Wide("<") + tag + Wide(">") + value + Wide("</") + tag + Wide(">\r\n");
  EXPECT_EQ(WideString(document), expected);
  BSTR text = nullptr;
  ASSERT_EQ(_XML_ParseString(&document, tag.c_str(), &text), 1);
  EXPECT_EQ(WideString(text), value);
  SysFreeString(text);
  SysFreeString(document);

  // The byte 0xC6 of a binary field: the thread's letter as multi-byte text, the system's as a
  // name field.
  Bstr fields("<B>C6</B>\r\n");
  text = nullptr;
  ASSERT_EQ(_XML_ParseMultiUnicode(&fields, ORVEX_W("B"), &text, 1), 1);
  EXPECT_EQ(WideString(text), thread);
  SysFreeString(text);
  text = nullptr;
  ASSERT_EQ(_XML_ParseBinaryAnsi2Unicode(&fields, ORVEX_W("B"), &text, 1), 1);
  EXPECT_EQ(WideString(text), system);
  SysFreeString(text);
}

}  // namespace
