// A transport fake: records every request it is given and answers each with
// the next scripted outcome (the last one repeats).
#pragma once

#include <vector>

#include "sdk/http/transport.h"

namespace qn::testing {

class ScriptedTransport : public sdk::http::Transport {
 public:
  explicit ScriptedTransport(std::vector<sdk::Result<sdk::http::Response>> outcomes) : outcomes_(std::move(outcomes)) {}

  static sdk::http::Response Reply(int status, std::string body, sdk::http::Headers headers = {}) {
    sdk::http::Response response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
  }

  sdk::Result<sdk::http::Response> RoundTrip(const sdk::http::Request& request) override {
    requests.push_back(request);
    size_t index = std::min(requests.size(), outcomes_.size()) - 1;
    return outcomes_[index];
  }

  std::vector<sdk::http::Request> requests;

 private:
  std::vector<sdk::Result<sdk::http::Response>> outcomes_;
};

}  // namespace qn::testing
