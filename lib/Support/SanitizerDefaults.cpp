//===- SanitizerDefaults.cpp - sanitizer options of our executables -------===//
//
// The framework's shared library is not instrumented, but LLVM's header-only
// bump allocator is: slabs that our instrumented code poisons are later handed
// out by the library's uninstrumented copy, which never unpoisons them. Manual
// poisoning is therefore turned off; every other check stays on, and any
// finding stops the process.
//
//===----------------------------------------------------------------------===//

extern "C" const char *__asan_default_options() {
  return "allow_user_poisoning=0:detect_leaks=1:abort_on_error=1";
}

extern "C" const char *__ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
