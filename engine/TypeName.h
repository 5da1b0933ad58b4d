/*
 * Derives a type's short name by demangling it and dropping its scope.
 */
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

// The unqualified name of a type ("TimerManager" for game::TimerManager).
template <class T>
std::string TypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  const auto template_start = name.find('<');
  // Searches backwards from the '<', so scopes within template arguments are ignored:
  // a::Ref<b::Item> gives Ref<b::Item>.
  const auto scope = name.rfind("::", template_start);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace engine
