#pragma once
// Shared set-up of the fuzz targets: the log goes nowhere (a reader that
// refuses input logs why, millions of times), and the asset root is the tree.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace updraft::fuzz {

inline void Quiet() {
  static const bool once = [] {
    Log::SetSink([](LogLevel, std::string_view) {});
    return true;
  }();
  (void)once;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace updraft::fuzz
