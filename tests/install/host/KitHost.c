/* A host of ORVEXDLL that knows the library only through its installed kit: the public header
   and the library. It is compiled as C (C99 and later) and as C++, and calls only exports that
   need no terminal: the last error of a number never connected, and a tagged-text document built
   and read back through the field exports, every BSTR freed as the header says. The field error
   is raised once and handled as the header tells a host of each platform to. The exit code is
   the number of failed checks. */
#include <stdio.h>
#include <string.h>

#include "ORVEXDLL.h"

#if defined(__cplusplus)
static const char* const kLanguage = "C++";
#else
static const char* const kLanguage = "C";
#endif

static int failures = 0;

static void Check(int ok, const char* what) {
  if (!ok) {
    printf("failed: %s\n", what);
    ++failures;
  }
}

static const WCHAR kNumberTag[] = {'N', 'o', 0};
static const WCHAR kNameTag[] = {'N', 'a', 'm', 'e', 0};
static const WCHAR kName[] = {'A', 'd', 'a', ' ', '<', '1', '>', 0};

/* Each append hands back a new BSTR and leaves the one it was given to the host to free. */
static int Append(BSTR* document, int (*append)(BSTR*)) {
  BSTR before = *document;
  const int result = append(document);
  if (*document != before) SysFreeString(before);
  return result;
}

static int AppendNumber(BSTR* document) {
  return _XML_AddInt(document, kNumberTag, -42);
}

static int AppendName(BSTR* document) {
  return _XML_AddString(document, kNameTag, kName);
}

#if defined(_WIN32) || defined(__cplusplus)
static const WCHAR kMissingTag[] = {'G', 'o', 'n', 'e', 0};
#endif

#if defined(_WIN32)
/* The field error is a structured exception; a handler that continues makes the export return
   0. */
static int fieldErrors = 0;

static LONG WINAPI OnFieldError(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != kXMLFieldError) return EXCEPTION_CONTINUE_SEARCH;
  ++fieldErrors;
  return EXCEPTION_CONTINUE_EXECUTION;
}

static void CheckFieldError(BSTR* document) {
  void* handler = AddVectoredExceptionHandler(1, OnFieldError);
  Check(_XML_ParseInt(document, kMissingTag) == 0, "a missing field reads as 0");
  Check(fieldErrors == 1, "a missing field raises the field error once");
  RemoveVectoredExceptionHandler(handler);
}
#elif defined(__cplusplus)
/* The field error is the C++ exception XMLFieldException. */
static void CheckFieldError(BSTR* document) {
  int32_t code = 0;
  try {
    _XML_ParseInt(document, kMissingTag);
  } catch (const XMLFieldException& error) {
    code = error.m_sc;
  }
  Check(code == (int32_t)kXMLFieldError, "a missing field throws XMLFieldException");
}
#else
/* A C host on Linux cannot catch the field error, so it reads only fields that are there. */
static void CheckFieldError(BSTR* document) {
  (void)document;
}
#endif

int main(void) {
  uint32_t code = 0;
  BSTR document = NULL;
  BSTR text = NULL;

  Check(_GetLastError(77, &code) == 0, "a number never connected has no last error");
  Check(code == 5, "a number never connected reads as code 5");

  Check(Append(&document, AppendNumber) == 1, "_XML_AddInt appends");
  Check(Append(&document, AppendName) == 1, "_XML_AddString appends");
  Check(_XML_ParseInt(&document, kNumberTag) == -42, "_XML_ParseInt reads the number back");
  Check(_XML_ParseString(&document, kNameTag, &text) == 1, "_XML_ParseString reads");
  Check(text != NULL && SysStringLen(text) == 7 && memcmp(text, kName, sizeof kName) == 0,
        "_XML_ParseString gives the text back");
  CheckFieldError(&document);

  SysFreeString(text);
  SysFreeString(document);
  printf("%s host of the kit: %s\n", kLanguage,
         failures == 0 ? "every check holds" : "checks failed");
  return failures;
}
