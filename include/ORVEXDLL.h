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
// Family 8: hands out the next general-log record as an extended record (16 bytes), decoded,
// with its extension word as an eleventh output; 0 with nothing changed for any other family.
// Two names, one behaviour.
ORVEX_API int32_t ORVEX_STDCALL _GetGeneralLogData_Ext(uint32_t machine, int32_t* extraValue,
                                                       int32_t* enrollNumber,
                                                       int32_t* enrollMachine, int32_t* modeCode,
                                                       int32_t* year, int32_t* month, int32_t* day,
                                                       int32_t* hour, int32_t* minute,
                                                       int32_t* second, int32_t* extWord);
ORVEX_API int32_t ORVEX_STDCALL _GetAllGLogData_Ext(uint32_t machine, int32_t* extraValue,
                                                    int32_t* enrollNumber, int32_t* enrollMachine,
                                                    int32_t* modeCode, int32_t* year,
                                                    int32_t* month, int32_t* day, int32_t* hour,
                                                    int32_t* minute, int32_t* second,
                                                    int32_t* extWord);
// Super log: reads all records, or only those after the terminal's super-log read mark while
// readNewOnly is not 0 (stored for later reads, shared with the general log); 1 also when there
// was nothing to read (last error 6). Reading either log discards the records of the other.
ORVEX_API int32_t ORVEX_STDCALL _ReadSuperLogData(uint32_t machine, uint32_t readNewOnly);
ORVEX_API int32_t ORVEX_STDCALL _ReadAllSLogData(uint32_t machine);
// Hands out the next super-log record, decoded: the machine number, two users with their
// machine values, the code, the backup number and the date and time; 0 with last error 6 after
// the last one, 4 for a machine number other than the one read. A null output is skipped. Two
// names, one behaviour.
ORVEX_API int32_t ORVEX_STDCALL _GetSuperLogData(uint32_t machine, int32_t* machineNumber,
                                                 int32_t* enrollNumber1, int32_t* enrollMachine1,
                                                 int32_t* enrollNumber2, int32_t* enrollMachine2,
                                                 int32_t* logCode, int32_t* backupNumber,
                                                 int32_t* year, int32_t* month, int32_t* day,
                                                 int32_t* hour, int32_t* minute, int32_t* second);
ORVEX_API int32_t ORVEX_STDCALL _GetAllSLogData(uint32_t machine, int32_t* machineNumber,
                                                int32_t* enrollNumber1, int32_t* enrollMachine1,
                                                int32_t* enrollNumber2, int32_t* enrollMachine2,
                                                int32_t* logCode, int32_t* backupNumber,
                                                int32_t* year, int32_t* month, int32_t* day,
                                                int32_t* hour, int32_t* minute, int32_t* second);
// Reads the records at the position given by two values, which the terminal interprets, into
// the general-log list, the super-log list, or (family 8 only; 0 with nothing changed for any
// other family) the general-log list as extended records. 1 also when no record came (last
// error 0; the first fetch then reports 6); 0 with last error 4 when the terminal refuses the
// position.
ORVEX_API int32_t ORVEX_STDCALL _ReadGLogWithPos(uint32_t machine, uint32_t position1,
                                                 uint32_t position2);
ORVEX_API int32_t ORVEX_STDCALL _ReadSLogWithPos(uint32_t machine, uint32_t position1,
                                                 uint32_t position2);
ORVEX_API int32_t ORVEX_STDCALL _ReadGLogWithPos_Ext(uint32_t machine, uint32_t position1,
                                                     uint32_t position2);

// User data.
// One piece of a user's enrolment data, named by the enrolment number and the backup number:
// 0 to 9 a 1416-byte block each, 10, 11, 14, 15 and 16 a 4-byte value each, 17 the 27668-byte
// block; 12 and 13 only for a delete. A block crosses as a VT_I4 array of 354 or 6917 elements
// (or, on a get, into the buffer of a VT_BYREF | VT_I4 VARIANT), or, in the twins ending in 1, as
// a buffer of as many int32_t (under _DotNET a pointer to the buffer pointer). A pointer that the
// backup number does not use may be null. Each returns 1, or 0 with the reason in the last error.
// Reads one piece: a block into data, a value into *value, the terminal's privilege into
// *privilege.
ORVEX_API int32_t ORVEX_STDCALL _GetEnrollData(uint32_t machine, uint32_t enrollNumber,
                                               uint32_t ignored, uint32_t backupNumber,
                                               uint32_t* privilege, VARIANT* data, uint32_t* value);
ORVEX_API int32_t ORVEX_STDCALL _GetEnrollData1(uint32_t machine, uint32_t enrollNumber,
                                                uint32_t backupNumber, uint32_t* privilege,
                                                int32_t* data, uint32_t* value);
// Writes one piece with a privilege of 0 to 4; backup numbers 20 to 37 stand for 0 to 17. Last
// error 8: the terminal refused a 1416-byte block with the reason 3.
ORVEX_API int32_t ORVEX_STDCALL _SetEnrollData(uint32_t machine, uint32_t enrollNumber,
                                               uint32_t ignored, uint32_t backupNumber,
                                               uint32_t privilege, VARIANT* data, uint32_t value);
ORVEX_API int32_t ORVEX_STDCALL _SetEnrollData1(uint32_t machine, uint32_t enrollNumber,
                                                uint32_t backupNumber, uint32_t privilege,
                                                int32_t* data, uint32_t value);
// Deletes one piece; 14 and 16 send nothing and succeed.
ORVEX_API int32_t ORVEX_STDCALL _DeleteEnrollData(uint32_t machine, uint32_t enrollNumber,
                                                  uint32_t ignored, uint32_t backupNumber);
// Enables (or disables) a user with the flag as given.
ORVEX_API int32_t ORVEX_STDCALL _EnableUser(uint32_t machine, uint32_t enrollNumber,
                                            uint32_t ignored, uint32_t backupNumber,
                                            uint32_t enableFlag);
// Sets a user's privilege, 0 to 4.
ORVEX_API int32_t ORVEX_STDCALL _ModifyPrivilege(uint32_t machine, uint32_t enrollNumber,
                                                 uint32_t ignored, uint32_t backupNumber,
                                                 uint32_t privilege);
// Sets (1) or clears (0) the duress mark of the block of backup number 0 to 9.
ORVEX_API int32_t ORVEX_STDCALL _ModifyDuressFP(uint32_t machine, uint32_t enrollNumber,
                                                uint32_t backupNumber, uint32_t duressFlag);
// Reads the terminal's list of enrolled users; 1 also when it is empty (last error 6).
ORVEX_API int32_t ORVEX_STDCALL _ReadAllUserID(uint32_t machine);
// Hands out the next entry: enrolment number, machine output, backup number, privilege and
// enable value; 0 with last error 6 after the last one, 4 for a machine number other than the
// one read. A null output is skipped. Terminals that name users by a big user id give 1 as the
// enrolment number and machine output: read the id with _GetLastBigUserId_AsString(1) after each.
ORVEX_API int32_t ORVEX_STDCALL _GetAllUserID(uint32_t machine, uint32_t* enrollNumber,
                                              uint32_t* enrollMachine, uint32_t* backupNumber,
                                              uint32_t* privilege, uint32_t* enableValue);
// The last big user id (128 bits) as decimal, hexadecimal and base-36 texts, new BSTRs; unless
// localOnly is not 0, the terminal's own is fetched first.
ORVEX_API int32_t ORVEX_STDCALL _GetLastBigUserId_AsString(uint32_t machine, uint32_t localOnly,
                                                           VARIANT* decimal, VARIANT* hexadecimal,
                                                           VARIANT* base36);
ORVEX_API int32_t ORVEX_STDCALL _GetLastBigUserId_AsString1(uint32_t machine, uint32_t localOnly,
                                                            BSTR* decimal, BSTR* hexadecimal,
                                                            BSTR* base36);
// Sets the last big user id from the first text given (decimal, else hexadecimal, else base
// 36; a VARIANT that holds no BSTR, a null or an empty text counts as not given) and, unless
// localOnly is not 0, sends it to the terminal. Reading stops at the first character that is
// no digit of the radix; no text given: 0 with last error 5.
ORVEX_API int32_t ORVEX_STDCALL _SetLastBigUserId_AsString(uint32_t machine, uint32_t localOnly,
                                                           VARIANT* decimal, VARIANT* hexadecimal,
                                                           VARIANT* base36);
ORVEX_API int32_t ORVEX_STDCALL _SetLastBigUserId_AsString1(uint32_t machine, uint32_t localOnly,
                                                            BSTR* decimal, BSTR* hexadecimal,
                                                            BSTR* base36);

// Device management.
// Each returns 1 on success and 0 on failure unless said otherwise; a null output pointer that
// the call needs returns 0 with last error 4 before anything is sent.
// The terminal's status value for an index from 1 (0 and below: last error 4, nothing sent). The
// value takes the reply's value whenever a reply came, also when the terminal refuses.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceStatus(uint32_t machine, int32_t index, int32_t* value);
// The value of an information setting; its value output as for _GetDeviceStatus.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceInfo(uint32_t machine, int32_t index, int32_t* value);
// Changes an information setting; a value outside the range of settings 1 to 27: last error 4.
ORVEX_API int32_t ORVEX_STDCALL _SetDeviceInfo(uint32_t machine, int32_t index, int32_t value);
// 0 disables the terminal, any other value enables it; 1 once the terminal answered.
ORVEX_API int32_t ORVEX_STDCALL _EnableDevice(uint32_t machine, int32_t enable);
// The terminal's clock: year (2000 to 2136), month, day, hour, minute, second and day of the week
// (1 = Sunday to 7 = Saturday). The hour, minute and second outputs may be null.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceTime(uint32_t machine, int32_t* year, int32_t* month,
                                               int32_t* day, int32_t* hour, int32_t* minute,
                                               int32_t* second, int32_t* dayOfWeek);
// Sets the terminal's clock to the host's local time.
ORVEX_API int32_t ORVEX_STDCALL _SetDeviceTime(uint32_t machine);
// Sets the terminal's clock; only the year's last two digits count (1999 sets 2099). A date or
// time that does not exist: last error 4.
ORVEX_API int32_t ORVEX_STDCALL _SetDeviceTime1(uint32_t machine, int32_t year, int32_t month,
                                                int32_t day, int32_t hour, int32_t minute,
                                                int32_t second);
// Asks the device-link library to power every terminal on; always 1 for a registered number.
ORVEX_API int32_t ORVEX_STDCALL _PowerOnAllDevice(uint32_t machine);
ORVEX_API int32_t ORVEX_STDCALL _PowerOffDevice(uint32_t machine);
// The terminal's serial number and product code, each as a new BSTR (the one there before is not
// freed).
ORVEX_API int32_t ORVEX_STDCALL _GetSerialNumber(uint32_t machine, BSTR* text);
ORVEX_API int32_t ORVEX_STDCALL _GetProductCode(uint32_t machine, BSTR* text);
// The terminal's backup number value; -1 on failure (and for an unregistered number).
ORVEX_API int32_t ORVEX_STDCALL _GetBackupNumber(uint32_t machine);
// Clear all the terminal's stored data, its enrolment data, its general log or its super log.
ORVEX_API int32_t ORVEX_STDCALL _ClearKeeperData(uint32_t machine);
ORVEX_API int32_t ORVEX_STDCALL _EmptyEnrollData(uint32_t machine);
ORVEX_API int32_t ORVEX_STDCALL _EmptyGeneralLogData(uint32_t machine);
ORVEX_API int32_t ORVEX_STDCALL _EmptySuperLogData(uint32_t machine);
// The door status; a status of 0 from the terminal is a failure (last error 5).
ORVEX_API int32_t ORVEX_STDCALL _GetDoorStatus(uint32_t machine, int32_t* status);
ORVEX_API int32_t ORVEX_STDCALL _SetDoorStatus(uint32_t machine, int32_t status);
// The bell schedule as a byte table of planes (every entry's state, then every hour, then every
// minute; family 1 also every fourth byte) and the bell value. The table is 3 planes of 12 bytes
// (36) for most families, also for families 4 to 6 of the brand "Pelmor"; 3 of 8 (24) for families
// 4 to 6 of the brand "Tamsova"; 4 of 8 (32) for family 1; 3 of 24 (72) for families 8, 10, 11 and
// 12, and 3 and 13 from version 262. On a read the bell value takes the reply's value whenever a
// reply came. Under dotNetMode the table arrives as a pointer to the table pointer.
ORVEX_API int32_t ORVEX_STDCALL _GetBellTime(uint32_t machine, int32_t* bellValue, uint8_t* table);
ORVEX_API int32_t ORVEX_STDCALL _SetBellTime(uint32_t machine, int32_t bellValue,
                                             const uint8_t* table);
// A multi-value settings table, kinds 1 to 7, as a flat array of 32-bit integers of 4, 4, 1600
// (2000 for families 8 and 12, and 3, 4 and 13 from version 261), 50, 50, 768 or 50 elements; a
// read gives the layout that a write takes. A write whose values do not fit: last error 4,
// nothing sent. Under dotNetMode the array arrives as a pointer to the array pointer.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceLongInfo(uint32_t machine, uint32_t kind,
                                                   int32_t* values);
ORVEX_API int32_t ORVEX_STDCALL _SetDeviceLongInfo(uint32_t machine, uint32_t kind,
                                                   const int32_t* values);
// The terminal's unique id as 16 upper-case hexadecimal digits: a VT_BSTR (the VARIANT's former
// content is not cleared) or a new BSTR.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceUniqueID(uint32_t machine, VARIANT* text);
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceUniqueID1(uint32_t machine, BSTR* text);
// What the library knows of the terminal, without an exchange: 1 when its family carries 16-byte
// big user ids (family 12; families 2, 3 and 13 at version 1042), its brand, family and version.
ORVEX_API int32_t ORVEX_STDCALL _GetDeviceModel(uint32_t machine, uint32_t* bigIdModel,
                                                uint32_t* brand, uint32_t* family,
                                                uint32_t* version);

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

// Renders text (null: none) into a grey-level bitmap of rows by cols pixels, 4 bits a pixel
// (each row cols rounded up to even pixels, even columns in the high nibble), in the font that
// fontDocument describes ("FaceName" default "Arial", "Height" in points default 13, "Width",
// "Weight", "Italic", "Underline", "StrikeOut"; "DebugOut" asks the glyph library for a debug
// dump), and appends "GLYPH_RealWidth" (the width the text took), "GLYPH_Message" (the text's
// UTF-16LE units) and "GLYPH_RawData" (the bitmap); 1 when all three were appended, stopping at
// the first that fails. Negative sizes, or a bitmap too large for a document, return 0 with the
// document untouched.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryGlyph(BSTR* document, const WCHAR* text, int32_t rows,
                                                    int32_t cols, BSTR fontDocument);

// Names. Each terminal family keeps names in its own form (ANSI text of the system code page,
// UTF-16 text, a coded name field or a glyph record); these read and write them in the form of
// the machine number's family and version. A name that is null, empty or made of spaces only is
// blank: it is written as zeros. A name that the glyph library's text check refuses is not
// written (0, last error 5). A string result is a new BSTR; a VARIANT result becomes VT_BSTR
// without its former content being freed; a VARIANT name argument of another type than VT_BSTR
// returns 0 with nothing stored.
//
// The user's name. The plain forms take the machine number as their second parameter and ignore
// the first and the fourth. An enrolment number outside the family's range: 0, last error 4.
ORVEX_API int32_t ORVEX_STDCALL _GetUserName(uint32_t unused1, uint32_t machine,
                                             uint32_t enrollNumber, uint32_t unused2,
                                             VARIANT* name);
ORVEX_API int32_t ORVEX_STDCALL _GetUserName1(uint32_t machine, uint32_t enrollNumber, BSTR* name);
ORVEX_API int32_t ORVEX_STDCALL _SetUserName(uint32_t unused1, uint32_t machine,
                                             uint32_t enrollNumber, uint32_t unused2,
                                             VARIANT* name);
ORVEX_API int32_t ORVEX_STDCALL _SetUserName1(uint32_t machine, uint32_t enrollNumber, BSTR* name);
// The company name. Mode 0 or 1 (else 0, last error 4); families other than 5, 6, 7, 8 and 12
// send the name only in mode 1, which needs a name that is not blank (else 0, last error 4).
// Families 5, 6, 7, 8 and 12 write up to 32 units and read up to 16.
ORVEX_API int32_t ORVEX_STDCALL _GetCompanyName(uint32_t machine, VARIANT* name);
ORVEX_API int32_t ORVEX_STDCALL _GetCompanyName1(uint32_t machine, BSTR* name);
ORVEX_API int32_t ORVEX_STDCALL _SetCompanyName(uint32_t machine, int32_t mode, VARIANT* name);
ORVEX_API int32_t ORVEX_STDCALL _SetCompanyName1(uint32_t machine, int32_t mode, BSTR* name);
// A department's name, by kind (0 or 1) and index (kind 0: 0 to 29, kind 1: 1 to 7 for a write
// and 0 to 7 for a read; families 8 and 12 and families 3 and 13 with version 545: 0 to 100, kind
// 1 from 1 for a write); else 0, last error 4. A department without a name reads as "".
ORVEX_API int32_t ORVEX_STDCALL _GetDepartName(uint32_t machine, int32_t index, int32_t kind,
                                               BSTR* name);
ORVEX_API int32_t ORVEX_STDCALL _SetDepartName(uint32_t machine, int32_t index, int32_t kind,
                                               BSTR* name);
// Appends the name in the form the machine number's family stores, as the binary field
// "NameInfo"; nothing is sent to the terminal. 1 when the field was appended.
ORVEX_API int32_t ORVEX_STDCALL _XML_AddBinaryNameGlyph(uint32_t machine, BSTR* document,
                                                        BSTR* name);

// The general XML operation: sends the request document to the terminal whose machine number
// its "MachineID" field holds (a number connected through this library, else 0 with last error
// 4; a missing "MachineID", or one of 20 characters or more, gives 0 with last error 5) and
// replaces *document with the terminal's answer; 0 leaves the document as it was. The machine
// number argument names the context whose family, version and last error apply. For family 13
// and family 3 with version 786, a "SetUserName" request gains the family's name record of its
// "UserName" field (UTF-16LE bytes) as "NameInfo"; for those and family 2 with version 18, the
// answer to a "GetUserName" request gains "UserName", the name of its "UserNameA" field as
// UTF-16LE bytes, after the answer's own fields. A request without "REQUEST" (or, for
// "SetUserName", without a well-formed "UserName") raises the field error on those families.
ORVEX_API int32_t ORVEX_STDCALL _GeneralOperationXML(uint32_t machine, BSTR* document);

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
