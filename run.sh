#!/usr/bin/env bash
# Set-up and entry point for the whole project on Debian 12.
#   ./run.sh test   install what is missing, build, run every test suite
#                   (normal and sanitizer builds) and the fuzz targets
#   ./run.sh demo   install what is missing, build, run the demo configuration
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
jobs="$(nproc 2>/dev/null || echo 4)"

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
          libbenchmark-dev qt6-base-dev fonts-liberation2)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "run.sh: installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "run.sh: these Debian packages are missing: ${missing[*]}" >&2
            echo "run.sh: run as root or install sudo, or install them by hand with apt-get." >&2
            exit 2
        fi
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_build() { # dir, extra cmake args...
    local dir="$1"; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

run_tests() {
    configure_build build -DTAV_SANITIZE=OFF -DTAV_TESTS=ON
    ctest --test-dir build --output-on-failure -j "$jobs"

    echo "run.sh: sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
    configure_build build-asan -DTAV_SANITIZE=ON -DTAV_BENCH=OFF
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir build-asan --output-on-failure -j "$jobs"

    if [ -f fuzz/CMakeLists.txt ]; then
        echo "run.sh: fuzz targets"
        CXX=clang++ configure_build build-fuzz -DTAV_FUZZ=ON -DTAV_TESTS=OFF -DTAV_BENCH=OFF \
            -DCMAKE_CXX_COMPILER=clang++
        local targets=(build-fuzz/bin/fuzz_*)
        local n=${#targets[@]}
        local per=$(( 50 / (n > 0 ? n : 1) ))
        [ "$per" -lt 5 ] && per=5
        for t in "${targets[@]}"; do
            [ -x "$t" ] || continue
            local name corpus
            name="$(basename "$t")"
            corpus="$(mktemp -d)"
            cp -r "fuzz/corpus/${name#fuzz_}/." "$corpus/" 2>/dev/null || true
            echo "run.sh: $name for ${per}s"
            ASAN_OPTIONS="detect_leaks=1" "$t" -max_total_time="$per" -print_final_stats=0 \
                "$corpus" >"build-fuzz/$name.log" 2>&1 || { tail -50 "build-fuzz/$name.log"; exit 1; }
            rm -rf "$corpus"
        done
    fi
    echo "run.sh: all tests passed"
}

run_demo() {
    configure_build build -DTAV_SANITIZE=OFF -DTAV_TESTS=ON
    exec bash examples/demo/run-demo.sh build/bin
}

case "${1:-}" in
    test) install_missing; run_tests ;;
    demo) install_missing; run_demo ;;
    *) echo "usage: $0 test|demo" >&2; exit 2 ;;
esac
