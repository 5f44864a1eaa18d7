// A library for the loader tests: it only tells which build it is.
extern "C" __attribute__((visibility("default"))) int rtl_probe_answer() {
    return RTL_PROBE_ANSWER;
}
