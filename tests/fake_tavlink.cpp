// A tavlink.DLL for the about-box tests. With FAKE_TAVLINK_ENTRY its
// _tav_about appends the four texts it gets, one per line, to the file named
// by TAV_FAKE_TAVLINK_LOG; without it the library has no entry at all.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "tavconf.h"

#ifdef FAKE_TAVLINK_ENTRY
extern "C" __attribute__((visibility("default"))) void TAV_STDCALL _tav_about(const char* programName,
                                                                              const char* title,
                                                                              const char* versionLine,
                                                                              const char* authorLine) {
    const char* log = std::getenv("TAV_FAKE_TAVLINK_LOG");
    if (!log || !*log) return;
    if (std::FILE* f = std::fopen(log, "ab")) {
        for (const char* s : {programName, title, versionLine, authorLine})
            std::fprintf(f, "%s\n", s ? s : "(null)");
        std::fclose(f);
    }
}
#else
extern "C" __attribute__((visibility("default"))) int fake_tavlink_without_entry() {
    return 1;
}
#endif
