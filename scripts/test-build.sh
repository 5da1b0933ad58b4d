# Sourced by test.sh and screenshots.sh: sets up, builds the sanitised test tree (build/test)
# and exports the sanitizers' options, so both run the same build with the same flags.
"$root/scripts/setup.sh"
# Line tables only: the sanitizers' stack traces need no more, and full debug information
# takes the build from a few GiB to over 12.
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DBURROW_SANITIZE=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
