// Fn_jur: the journal start header check and the texts of the journal error
// codes. The exports _tj_ChkHeadStart and _tj_Err2str call these.
#pragma once
#include "tavutil.h"

// 0, or a result code of tavutil.h; see _tj_ChkHeadStart.
int32_t tj_ChkHeadStart(const void* head, uint32_t count, JurHeadInfo* info);
// Windows-1251 text of a code; codes outside 0 to -18 share the text of 0.
const char* tj_Err2str(int32_t code);
// 0, TJ_ERR_DATE for a bad year or month, TJ_ERR_TIME for a bad day or time.
int32_t tj_ChkDateTime(const JurDateTime* stamp);
