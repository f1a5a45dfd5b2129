#pragma once
// The error that stops the game when a content file is missing or wrong.
#include <stdexcept>
#include <string>

namespace updraft {

/// what() names the file and the field: "content/settings.json: saveKey: must be ...".
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace updraft
