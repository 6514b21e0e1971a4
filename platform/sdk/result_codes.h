#pragma once
// The result codes of every interface of the editor: the host protocol, the
// add-on contract, the model interface, the console link and the documents.
//
// The interfaces return them as 32-bit HRESULTs: 0 success, negative failure.
// The console library's own operations return `long`; they carry the same 32
// bits zero-extended (kResultFail is 0x80000008 as a positive long), which is
// what stored callers and the console link compare against. Where a long code
// meets an HRESULT, compare the low 32 bits.

#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0; // success
constexpr HRESULT S_FALSE = 1; // success in part (a session of which a damaged part was refused)
constexpr HRESULT E_NOTIMPL = HRESULT(0x80000001u); // the operation is not implemented
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x80000002u); // no memory, or no place for the answer
constexpr HRESULT E_INVALIDARG = HRESULT(0x80000003u); // an invalid argument
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80000004u); // the object does not offer the interface
constexpr HRESULT E_POINTER = HRESULT(0x80000005u); // a null pointer where one is needed
constexpr HRESULT E_ABORT = HRESULT(0x80000007u); // cancelled
constexpr HRESULT E_FAIL = HRESULT(0x80000008u); // failure or a bad argument
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu); // a call at the wrong time

// The same codes as the console library's `long` results.
constexpr long LongResult(HRESULT code) { return long(uint32_t(code)); }
constexpr long kResultOk = 0;
constexpr long kResultFail = LongResult(E_FAIL);
constexpr long kResultCancelled = LongResult(E_ABORT);
constexpr long kResultUserCancel = 1223; // the user cancelled in a dialog
constexpr long kResultTimeout = 1460; // the console did not answer in time
constexpr long kResultDamagedData = 23; // data arrived damaged (a checksum error, bad packing)
