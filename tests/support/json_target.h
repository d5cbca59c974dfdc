// A REST target that decodes a reply into any type with an nlohmann
// conversion (from_json), as tests of the REST client want.
#pragma once

#include <nlohmann/json.hpp>

#include "sdk/error.h"
#include "sdk/rest/client.h"

namespace qn::testing {

template <class T>
sdk::rest::Target JsonTarget(T& out) {
  return sdk::rest::Target([&out](const sdk::json::Value& value) -> sdk::Status {
    try {
      nlohmann::json(value).get_to(out);
      return {};
    } catch (const nlohmann::json::exception& e) {
      return sdk::Fail(e.what());
    }
  });
}

}  // namespace qn::testing
