#pragma once
// What an ad load asks the network for. The game asks with no targeting
// options; keywords are the one option the interface carries.
#include <string>
#include <utility>
#include <vector>

namespace updraft {

class AdRequest {
 public:
  class Builder {
   public:
    /// Adds a targeting keyword.
    Builder& AddKeyword(std::string keyword) {
      keywords_.push_back(std::move(keyword));
      return *this;
    }
    AdRequest Build() const { return AdRequest(keywords_); }

   private:
    std::vector<std::string> keywords_;
  };

  /// A request with no options.
  AdRequest() = default;
  const std::vector<std::string>& keywords() const { return keywords_; }

 private:
  explicit AdRequest(std::vector<std::string> keywords) : keywords_(std::move(keywords)) {}
  std::vector<std::string> keywords_;
};

}  // namespace updraft
