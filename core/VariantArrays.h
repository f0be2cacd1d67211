// Byte blocks carried across the host boundary as one-dimensional VT_I4 arrays: byte count / 4
// elements holding the bytes in their order.
#pragma once

#include <cstdint>

#include "platform/OleAutomation.h"

// Makes `v` hold a one-dimensional VT_I4 array of byteCount / 4 elements: an array of that shape
// (one dimension, 4-byte elements) is kept (resized, keeping its lower bound, when its length
// differs); anything else is cleared and replaced by a new array with lower bound 0. False when
// an array call fails.
bool PrepareVariantArray(VARIANT* v, uint32_t byteCount);

// PrepareVariantArray, then the bytes copied to the start of the array. False on failure.
bool CopyToVariantArray(const void* source, uint32_t byteCount, VARIANT* v);

// Copies byteCount bytes from the array that `v` holds. The VARIANT must be VT_ARRAY | VT_I4 (or
// VT_BYREF | VT_ARRAY | VT_I4, read once through) with a one-dimensional array of 4-byte elements
// holding at least byteCount bytes; otherwise nothing is read and the result is false.
bool CopyFromVariantArray(const VARIANT* v, void* destination, uint32_t byteCount);
