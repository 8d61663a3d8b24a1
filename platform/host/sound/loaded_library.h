#pragma once
// A shared library loaded with dlopen(3) when it is first wanted and kept to the end of the
// process: the sound and speech libraries, which a run that makes no sound never loads, so that
// every start is spared their loading.

#include <dlfcn.h>

#include <string>

namespace vantro {

class LoadedLibrary {
 public:
  // Loads the library by its soname; failure() says why when it cannot be.
  explicit LoadedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ != nullptr) return;
    const char* why = ::dlerror();
    failure_.append("cannot load ").append(soname);
    if (why != nullptr) failure_.append(": ").append(why);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // Sets `function` to the library's `name`; false (and failure() set) when it has none.
  template <typename Function>
  bool resolve(const char* name, Function& function) {
    function = handle_ != nullptr ? reinterpret_cast<Function>(::dlsym(handle_, name)) : nullptr;
    if (function == nullptr && failure_.empty()) failure_.append("no ").append(name);
    return function != nullptr;
  }

  // Empty while the library and every function asked for are there.
  const std::string& failure() const { return failure_; }

 private:
  void* handle_;  // never closed: neither library may be unloaded and loaded again
  std::string failure_;
};

// A library's table of functions is made from one list that names each function once, as
// LIST(X) expands X(name) for every function: VANTRO_LIBRARY_SLOT makes the table's slot of the
// function's own type and name, and VANTRO_LIBRARY_RESOLVE fills it from the symbol of that name,
// so that no slot can be filled with another function.
// The arguments are a declaration's name and a type, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VANTRO_LIBRARY_SLOT(name) decltype(&::name) name = nullptr;
#define VANTRO_LIBRARY_RESOLVE(name) &&library.resolve(#name, functions.name)

// Defines `bool resolve_all(LoadedLibrary&, Table&)`, which resolves every function of LIST.
#define VANTRO_LIBRARY_RESOLVE_ALL(Table, LIST)                          \
  bool resolve_all(::vantro::LoadedLibrary& library, Table& functions) { \
    return true LIST(VANTRO_LIBRARY_RESOLVE);                            \
  }
// NOLINTEND(bugprone-macro-parentheses)

// A table of a library's functions, filled as the library loads by `resolve_all`, which gives
// each its name and answers whether all were found.
template <typename Functions>
struct LoadedFunctions {
  LoadedFunctions(const char* soname, bool (*resolve_all)(LoadedLibrary&, Functions&))
      : library(soname), usable(resolve_all(library, functions)) {}

  // The table, or null when the library or a function is missing.
  const Functions* get() const { return usable ? &functions : nullptr; }

  LoadedLibrary library;
  Functions functions;
  bool usable;
};

}  // namespace vantro
