// Fn_str: the device's OEM (code page 866) text to Windows-1251, and the
// library's entry point. The export _tv_TransCharDos2Win calls this.
#pragma once
#include "tavutil.h"

// Converts the basic Cyrillic letters of a run of NUL-terminated texts ended
// by an empty text, in place; see _tv_TransCharDos2Win.
char* tv_TransCharDos2Win(char* text);

// The library's entry point: succeeds (1) for every notification.
TAV_STDCALL int DllEntryPoint(void* instance, unsigned long reason, void* reserved);
