// Outside bytes into the journal header check, as a host passes them: the
// fixed part first, then the whole input as the header area, then the texts
// of the record through the OEM conversion.
#include "tavutil/Fn_jur.h"
#include "tavutil/Fn_str.h"

#include <cstdlib>
#include <cstring>

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

void ConvertText(const char* field, std::size_t width) {
    char buffer[TJ_LINE_SLOT_SIZE + 2] = {};
    std::memcpy(buffer, field, width);
    tv_TransCharDos2Win(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto count = static_cast<uint32_t>(size);
    JurHeadInfo info;
    const int32_t fixed =
        tj_ChkHeadStart(data, count < TJ_HEAD_FIXED_SIZE ? count : TJ_HEAD_FIXED_SIZE, &info);
    Require(fixed <= 0 && fixed >= -18);
    Require(tj_ChkHeadStart(data, count, nullptr) == (fixed < 0 ? fixed : 0));

    const int32_t rc = tj_ChkHeadStart(data, count, &info);
    Require(rc <= 0 && rc >= -18 && tj_Err2str(rc) != nullptr);
    // The stage a result leaves; a failure before unpacking leaves nothing.
    const uint32_t stage = rc == TJ_ERR_LINES                          ? 1
                           : rc == TJ_ERR_VARS || rc == TJ_ERR_NO_VARS ? 2
                           : rc < 0                                    ? 0
                                                                       : info.Stage;
    Require(info.Stage == stage && (rc != 0 || stage == 1 || stage == 3));
    if (info.Stage >= 1) ConvertText(info.Descr, sizeof info.Descr);
    if (info.Stage >= 2) {
        Require(std::memchr(info.Summary, 0, sizeof info.Summary) != nullptr);
        ConvertText(info.Summary, sizeof info.Summary);
        for (unsigned i = 0; i < info.LineCount; ++i)
            ConvertText(info.Lines[i], TJ_LINE_SLOT_SIZE);
    }
    return 0;
}
