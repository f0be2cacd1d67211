// The exported functions of ORVEXDLL, the host-side library for time-attendance and
// access-control terminals, for hosts written in C (C99 or later) or C++. Every export is stdcall
// on Windows; `long` of the Windows ABI is int32_t here on every target. Results are 1 for success
// and 0 for failure, with the reason in the machine number's last error (_GetLastError), unless
// said otherwise.
//
// This header is the library's whole boundary and needs nothing but the system's headers: on
// Windows the BSTR, VARIANT and SAFEARRAY types and their calls are the system's own
// (<windows.h>, <oleauto.h>, oleaut32); elsewhere they are declared here with the Windows memory
// layouts and libORVEXDLL.so exports the calls, so that a host builds its arguments with the
// calls it knows.
#ifndef ORVEXDLL_H
#define ORVEXDLL_H

#include <stdint.h>

// The calling convention of every function that crosses the boundary, and the visibility that a
// library gives the functions it exports.
#if defined(_WIN32)
#define ORVEX_STDCALL __stdcall
#define ORVEX_VISIBLE
#else
#define ORVEX_STDCALL
#define ORVEX_VISIBLE __attribute__((visibility("default")))
#endif

// How every export is declared and defined.
#if defined(__cplusplus)
#define ORVEX_API extern "C" ORVEX_VISIBLE
#else
#define ORVEX_API extern ORVEX_VISIBLE
#endif

#if defined(_WIN32)
// windows.h must come first: oleauto.h builds on its types. WCHAR is wchar_t.
#include <windows.h>

#include <oleauto.h>
#else
// The 16-bit UTF-16 code unit that text crosses the boundary in: char16_t in C++11 and later,
// and the type that C11 names char16_t elsewhere.
#if defined(__cplusplus) && __cplusplus >= 201103L
typedef char16_t WCHAR;
#else
typedef uint_least16_t WCHAR;
#endif

typedef WCHAR OLECHAR;
// A BSTR points at its UTF-16 units; the 4 bytes before them hold the byte length, and a 0 unit
// follows them. Allocate and free it with the Sys... calls below.
typedef OLECHAR* BSTR;
typedef uint16_t VARTYPE;
typedef int32_t HRESULT;
typedef int16_t VARIANT_BOOL;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef uint32_t UINT;

enum VARENUM {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UI1 = 17,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000
};

#define S_OK ((HRESULT)0)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000DL)
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define FADF_AUTO 0x0001
#define FADF_STATIC 0x0002
#define FADF_FIXEDSIZE 0x0010
#define FADF_HAVEVARTYPE 0x0080
#define FADF_BSTR 0x0100
#define FADF_VARIANT 0x0800

typedef struct tagSAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
} SAFEARRAYBOUND;

typedef struct tagSAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY;

// A record's two pointers: the largest member of a VARIANT's value.
typedef struct tagBRECORD {
  void* pvRecord;
  void* pRecInfo;
} BRECORD;

typedef struct tagVARIANT VARIANT;
struct tagVARIANT {
  VARTYPE vt;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t wReserved3;
  // Unnamed, as on Windows: C11 and C++ have such unions, C99 compilers as an extension.
  __extension__ union {
    int32_t lVal;
    uint8_t bVal;
    int16_t iVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    SAFEARRAY* parray;
    int32_t* plVal;
    BSTR* pbstrVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
    BRECORD brecVal;
  };
};
typedef VARIANT VARIANTARG;
#endif

#if defined(__cplusplus)
extern "C" {
#endif

#if !defined(_WIN32)
// The OLE Automation calls, as on Windows. SysAllocStringLen and SysAllocStringByteLen with a
// null text allocate the units uninitialised, with the terminator after them.
ORVEX_API BSTR SysAllocString(const OLECHAR* text);
ORVEX_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
ORVEX_API BSTR SysAllocStringByteLen(const char* bytes, UINT length);
ORVEX_API UINT SysStringLen(BSTR text);
ORVEX_API UINT SysStringByteLen(BSTR text);
ORVEX_API void SysFreeString(BSTR text);
ORVEX_API void VariantInit(VARIANT* v);
ORVEX_API HRESULT VariantClear(VARIANT* v);
ORVEX_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
ORVEX_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
ORVEX_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
ORVEX_API UINT SafeArrayGetDim(SAFEARRAY* array);
ORVEX_API UINT SafeArrayGetElemsize(SAFEARRAY* array);
ORVEX_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
ORVEX_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound);
ORVEX_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound);
ORVEX_API HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
ORVEX_API HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
ORVEX_API HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* newBound);
#endif

// Connections and machine-level operations.
ORVEX_API int32_t ORVEX_STDCALL _SetMachineType(uint32_t machine, const WCHAR* brandText);
ORVEX_API void ORVEX_STDCALL _DotNET(void);
ORVEX_API int32_t ORVEX_STDCALL _ConnectSerial(uint32_t machine, uint32_t port, uint32_t baud);
ORVEX_API int32_t ORVEX_STDCALL _ConnectTcpip(uint32_t machine, BSTR* address, uint32_t port,
                                              uint32_t value);
ORVEX_API uint32_t ORVEX_STDCALL _ConnectP2p(BSTR* id, BSTR* address, uint32_t a, uint32_t b,
                                             uint32_t* out);
ORVEX_API int32_t ORVEX_STDCALL _PrepareP2p(BSTR* id, BSTR* address, uint32_t v1, uint32_t v2,
                                            uint32_t v3, uint32_t v4, uint32_t v5, uint32_t v6,
                                            uint32_t v7, uint32_t v8);
ORVEX_API void ORVEX_STDCALL _Disconnect(uint32_t machine);
ORVEX_API void ORVEX_STDCALL _DisconnectAll(void);
ORVEX_API int32_t ORVEX_STDCALL _GetLastError(uint32_t machine, uint32_t* code);
ORVEX_API int32_t ORVEX_STDCALL _GetMachineIP(const WCHAR* prefix, int32_t number, BSTR* text);
ORVEX_API uint32_t ORVEX_STDCALL _GetInternalFwVer(uint32_t machine);
// The progress callback of the device-link library, called as a block moves: the bytes moved so
// far and the block's bytes in all.
typedef void(ORVEX_STDCALL* TranseiveCallback)(uint32_t userValue, uint32_t bytesDone,
                                               uint32_t bytesTotal);
// Forwards its arguments unchanged to the device-link library's LinkSetTranseiveCallback.
ORVEX_API int32_t ORVEX_STDCALL _SetTranseiveCallback(TranseiveCallback callback,
                                                      uint32_t userValue);

// Logs.
// General log: reads all records, or only those after the terminal's read mark while readNewOnly
// is not 0 (stored for later reads); 1 also when there was nothing to read (last error 6).
ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData(uint32_t machine, uint32_t readNewOnly);
ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData(uint32_t machine);
// Family 8's extended general log; 0 with nothing changed for any other family.
ORVEX_API int32_t ORVEX_STDCALL _ReadGeneralLogData_Ext(uint32_t machine, uint32_t readNewOnly);
ORVEX_API int32_t ORVEX_STDCALL _ReadAllGLogData_Ext(uint32_t machine);
// Hands out the next general-log record, decoded; 0 with last error 6 after the last one, 4 for
// a machine number other than the one read. A null output is skipped. Two names, one behaviour.
ORVEX_API int32_t ORVEX_STDCALL _GetGeneralLogData(uint32_t machine, int32_t* extraValue,
                                                   int32_t* enrollNumber, int32_t* enrollMachine,
                                                   int32_t* modeCode, int32_t* year, int32_t* month,
                                                   int32_t* day, int32_t* hour, int32_t* minute,
                                                   int32_t* second);
ORVEX_API int32_t ORVEX_STDCALL _GetAllGLogData(uint32_t machine, int32_t* extraValue,
                                                int32_t* enrollNumber, int32_t* enrollMachine,
                                                int32_t* modeCode, int32_t* year, int32_t* month,
                                                int32_t* day, int32_t* hour, int32_t* minute,
                                                int32_t* second);

// User data.

// Device management.

// Tagged-text fields, names and the general XML operation.
//
// A document is a BSTR of UTF-16 text passed by pointer (a null BSTR is the empty document); it
// is converted with the thread's ANSI code page for every call, so characters that the code page
// lacks come back replaced. Tags are NUL-terminated wide strings. A field is
// "<tag>value</tag>" CR LF; a reader sees the first field of a tag. A document reaches at most
// 524,288 ANSI characters: an append that does not fit returns 0 and still hands back the text
// with the pieces that fitted. Every append stores a new BSTR in *document and every text result
// is a new BSTR; the library never frees the BSTR that a pointer held before the call.
// A null document pointer, tag or output returns 0 and raises nothing.
//
// The field error: the _XML_Parse... exports raise it, with the status code kXMLFieldError
// (0x84440001), when the field is missing or malformed; the document and any output stay as they
// were (bytes of a binary field decoded before a bad digit stay in the buffer).
// - Windows: a structured exception with that code, raised by RaiseException. Catch it with
//   __try/__except filtering on GetExceptionCode() == 0x84440001, or in .NET as an
//   SEHException whose ErrorCode is 0x84440001. A handler that continues execution
//   (EXCEPTION_CONTINUE_EXECUTION, e.g. a vectored handler) makes the export return 0.
// - Linux: a C++ exception XMLFieldException thrown by value; catch (const XMLFieldException& e)
//   and read e.m_sc (the class is declared at the end of this header).
//
// The status code of the field error.
static const uint32_t kXMLFieldError = 0x84440001u;

// Under dotNetMode (_DotNET) the buffer of _XML_ParseBinaryByte and the data of
// _XML_AddBinaryByte (and of their aliases) arrive as a pointer to the buffer pointer.

// The field's int value; 0 for a null document pointer.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseInt(BSTR* document, const WCHAR* tag);
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseLong(BSTR* document, const WCHAR* tag);
// 1 when the field's int value is not 0, else 0.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBoolean(BSTR* document, const WCHAR* tag);
// The field's text, "&lt;" and "&gt;" decoded, at most 16,385 characters, as a new BSTR.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseString(BSTR* document, const WCHAR* tag, BSTR* text);
// A field of hexadecimal digits into at most maxBytes bytes of the buffer.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryByte(BSTR* document, const WCHAR* tag,
                                                     uint8_t* buffer, int32_t maxBytes);
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryWord(BSTR* document, const WCHAR* tag,
                                                     uint8_t* buffer, int32_t maxBytes);
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryLong(BSTR* document, const WCHAR* tag,
                                                     uint8_t* buffer, int32_t maxBytes);
// The text held in at most maxBytes bytes of a binary field (none when negative), as a new BSTR:
// the bytes as UTF-16LE units up to the first 0 unit; as ANSI text of the thread's code page up
// to the first NUL; or as an ANSI field of the system code page up to the first NUL, trailing
// white space removed.
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryUnicode(BSTR* document, const WCHAR* tag,
                                                        BSTR* text, int32_t maxBytes);
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseMultiUnicode(BSTR* document, const WCHAR* tag, BSTR* text,
                                                       int32_t maxBytes);
ORVEX_API int32_t ORVEX_STDCALL _XML_ParseBinaryAnsi2Unicode(BSTR* document, const WCHAR* tag,
                                                             BSTR* text, int32_t maxBytes);
// Appends one field; 1 when the whole field was added, else 0.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddInt(BSTR* document, const WCHAR* tag, int32_t value);
ORVEX_API int32_t ORVEX_STDCALL _XML_AddLong(BSTR* document, const WCHAR* tag, int32_t value);
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBoolean(BSTR* document, const WCHAR* tag, int32_t value);
// A null text gives an empty value; "<" and ">" are written as "&lt;" and "&gt;".
ORVEX_API int32_t ORVEX_STDCALL _XML_AddString(BSTR* document, const WCHAR* tag, const WCHAR* text);
// count bytes as two upper-case hexadecimal digits each; a null data pointer needs count <= 0.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryByte(BSTR* document, const WCHAR* tag,
                                                   const uint8_t* data, int32_t count);
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryWord(BSTR* document, const WCHAR* tag,
                                                   const uint8_t* data, int32_t count);
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryLong(BSTR* document, const WCHAR* tag,
                                                   const uint8_t* data, int32_t count);
// The text's UTF-16LE units as a binary field; a null BSTR gives an empty field.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryUnicode(BSTR* document, const WCHAR* tag, BSTR* text);

// Event capture.
// The host's event callback: its value and the frame's payload, followed by a 0 byte. It runs on
// the listener thread; the payload lies in the listener's buffer, which the next frame
// overwrites.
typedef void(ORVEX_STDCALL* EventCaptureCallback)(uint32_t userValue, const uint8_t* payload);
// Starts capture in mode 0 (UDP: a the sender's IPv4 address in host byte order or 0 for any,
// b the port) or mode 1 (serial: a the COM port, b the baud rate or 0 for 115200). 1 when the
// listener runs.
ORVEX_API int32_t ORVEX_STDCALL _StartEventCapture(uint32_t mode, uint32_t a, uint32_t b,
                                                   EventCaptureCallback callback,
                                                   uint32_t userValue);
ORVEX_API void ORVEX_STDCALL _StopEventCapture(void);

#if defined(__cplusplus)
}  // extern "C"

// What the Linux build throws, by value, as the field error: a host catches
// `const XMLFieldException&` and finds the status code in `m_sc`. The Windows build raises a
// structured exception instead and never throws this.
struct XMLFieldException {
  int32_t m_sc;
};
#endif

#endif  // ORVEXDLL_H
