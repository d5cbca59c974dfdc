#include "client/models/stream_decoder.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/json/fast_reader.h"
#include "sdk/json/parser_message.h"

namespace qn::client::models::detail {
namespace {

constexpr int kMaxDepth = 10000;
constexpr std::size_t kNoMember = static_cast<std::size_t>(-1);

// The deepest nesting of arrays and objects in `bytes`, counted outside
// strings; stops counting once past `limit`.
int NestingDepth(std::string_view bytes, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : bytes) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The JSON events of one text or value, handed to the slots they belong to.
// Implements the parser's event interface; every handler returns true (go
// on) except parse_error.
class EventDecoder {
 public:
  explicit EventDecoder(Slot top) : top_(top) {}

  bool null() {
    Slot s = TakeSlot();
    if (s.ops) s.ops->null(s.target);
    return Finish();
  }
  bool boolean(bool value) {
    Slot s = TakeSlot();
    if (!s.ops) return Finish();
    if (!s.ops->boolean) return Finish(std::unexpected(Mismatch(s.ops->want, "boolean")));
    return Finish(s.ops->boolean(s.target, value));
  }
  bool number_integer(std::int64_t value) {
    if (value >= 0) return number_unsigned(static_cast<std::uint64_t>(value));
    return OnNumber({.kind = Number::Kind::kNegative, .negative = value});
  }
  bool number_unsigned(std::uint64_t value) {
    return OnNumber({.kind = Number::Kind::kUnsigned, .unsigned_ = value});
  }
  bool number_float(double value, const std::string& /*text*/) {
    return OnNumber({.kind = Number::Kind::kFloat, .floating = value});
  }
  bool string(std::string& value) { return string(std::string_view(value)); }
  bool string(std::string_view value) {
    Slot s = TakeSlot();
    if (!s.ops) return Finish();
    if (!s.ops->string) return Finish(std::unexpected(Mismatch(s.ops->want, "string")));
    return Finish(s.ops->string(s.target, value));
  }
  bool binary(nlohmann::json::binary_t& /*value*/) { return Finish(); }  // JSON text has none

  bool start_object(std::size_t /*elements*/ = 0) { return StartContainer(Frame::Kind::kRecord); }
  bool key(std::string& name) { return key(std::string_view(name)); }
  bool key(std::string_view name) {
    Frame& f = stack_.back();
    if (f.kind != Frame::Kind::kRecord) return true;
    f.member = FindMember(f, name);
    if (f.member == kNoMember) return true;
    // The last of duplicate members counts: forget what an earlier one failed with.
    if (!f.problems.empty()) std::erase_if(f.problems, [&](const auto& p) { return p.first == f.member; });
    next_ = f.record->member(f.target, f.member);
    return true;
  }
  bool end_object() { return EndContainer(); }

  bool start_array(std::size_t /*elements*/ = 0) { return StartContainer(Frame::Kind::kList); }
  bool end_array() { return EndContainer(); }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::json::exception& e) {
    syntax_ = SyntaxProblem(e.what());
    return false;
  }

  Step Outcome() const {
    if (syntax_) return std::unexpected(*syntax_);
    if (top_problem_) return std::unexpected(*top_problem_);
    return {};
  }

 private:
  struct Frame {
    enum class Kind : std::uint8_t { kRecord, kList, kSkip } kind;
    void* target = nullptr;
    const RecordOps* record = nullptr;
    const ListOps* list = nullptr;
    std::size_t member = kNoMember;  // a record's member being read
    std::size_t items = 0;           // a list's items read so far
    // A record's failing members (member index, failure); a list's first failing item.
    std::vector<std::pair<std::size_t, Problem>> problems;
  };

  bool OnNumber(const Number& value) {
    Slot s = TakeSlot();
    if (!s.ops) return Finish();
    if (!s.ops->number) return Finish(std::unexpected(Mismatch(s.ops->want, "number " + NumberText(value))));
    return Finish(s.ops->number(s.target, value));
  }

  // Members are usually sent in table order: look after the last one first.
  std::size_t FindMember(const Frame& f, std::string_view name) {
    auto keys = f.record->keys;
    std::size_t start = f.member == kNoMember ? 0 : f.member + 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::size_t at = start + i < keys.size() ? start + i : start + i - keys.size();
      if (keys[at] == name) return at;
    }
    return kNoMember;
  }

  // The slot of the value that starts now.
  Slot TakeSlot() {
    if (stack_.empty()) return std::exchange(top_, Slot{});
    Frame& f = stack_.back();
    switch (f.kind) {
      case Frame::Kind::kRecord:
        return std::exchange(next_, Slot{});
      case Frame::Kind::kList:
        // After a failing item the rest is only read.
        if (!f.problems.empty()) return {};
        if (f.items >= f.list->max_items) {
          Report(Problem{"", "more than " + std::to_string(f.list->max_items) + " items, over 256 MiB of records"});
          return {};
        }
        return f.list->append(f.target);
      case Frame::Kind::kSkip:
        break;
    }
    return {};
  }

  // A value has ended with `step`; files its failure with the container it is in.
  bool Finish(Step&& step) {
    if (!step) Report(std::move(step.error()));
    return Finish();
  }
  // A value has ended well (the common case, with no failure to carry).
  bool Finish() {
    if (!stack_.empty() && stack_.back().kind == Frame::Kind::kList) ++stack_.back().items;
    return true;
  }

  void Report(Problem problem) {
    if (stack_.empty()) {
      if (!top_problem_) top_problem_ = std::move(problem);
      return;
    }
    Frame& f = stack_.back();
    if (f.kind == Frame::Kind::kRecord) {
      Step under = Under(std::unexpected(std::move(problem)), f.record->keys[f.member]);
      f.problems.emplace_back(f.member, std::move(under.error()));
    } else if (f.kind == Frame::Kind::kList && f.problems.empty()) {
      Step under = Under(std::unexpected(std::move(problem)), "[" + std::to_string(f.items) + "]");
      f.problems.emplace_back(f.items, std::move(under.error()));
    }
  }

  // An object (kRecord) or an array (kList) starts: its members or items go
  // into the slot's record or list, or are only read when it takes none.
  bool StartContainer(Frame::Kind kind) {
    Slot s = TakeSlot();
    const bool object = kind == Frame::Kind::kRecord;
    void* (*begin)(void*) = s.ops ? (object ? s.ops->begin_object : s.ops->begin_array) : nullptr;
    if (s.ops && !begin) Report(Mismatch(s.ops->want, object ? "object" : "array"));
    if (!begin) {
      stack_.push_back({.kind = Frame::Kind::kSkip});
    } else {
      stack_.push_back({.kind = kind,
                        .target = begin(s.target),
                        .record = object ? s.ops->record : nullptr,
                        .list = object ? nullptr : s.ops->list});
    }
    return true;
  }

  bool EndContainer() {
    Frame f = std::move(stack_.back());
    stack_.pop_back();
    auto first = std::min_element(f.problems.begin(), f.problems.end(),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    if (first == f.problems.end()) return Finish();
    return Finish(std::unexpected(std::move(first->second)));
  }

  Slot top_;
  Slot next_;
  std::vector<Frame> stack_;
  std::optional<Problem> syntax_;
  std::optional<Problem> top_problem_;
};

// Feeds a parsed value to the decoder as the events its text would give.
template <class J>
void Replay(const J& value, EventDecoder& out) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      out.start_object();
      for (const auto& [name, member] : value.items()) {
        out.key(std::string_view(name));
        Replay(member, out);
      }
      out.end_object();
      break;
    case nlohmann::json::value_t::array:
      out.start_array();
      for (const auto& item : value) Replay(item, out);
      out.end_array();
      break;
    case nlohmann::json::value_t::string: {
      out.string(std::string_view(value.template get_ref<const std::string&>()));
      break;
    }
    case nlohmann::json::value_t::boolean:
      out.boolean(value.template get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
      out.number_integer(value.template get<std::int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      out.number_unsigned(value.template get<std::uint64_t>());
      break;
    case nlohmann::json::value_t::number_float:
      out.number_float(value.template get<double>(), {});
      break;
    default:  // null; a parsed JSON text holds no binary or discarded values
      out.null();
      break;
  }
}

template <class J>
Step DecodeParsed(const J& value, Slot top) {
  EventDecoder decoder(top);
  Replay(value, decoder);
  return decoder.Outcome();
}

}  // namespace

Problem Mismatch(std::string_view want, std::string_view got) {
  return Problem{"", "expected " + std::string(want) + ", got " + std::string(got)};
}

std::string NumberText(const Number& number) {
  switch (number.kind) {
    case Number::Kind::kNegative:
      return std::to_string(number.negative);
    case Number::Kind::kUnsigned:
      return std::to_string(number.unsigned_);
    case Number::Kind::kFloat:
      break;
  }
  return nlohmann::json(number.floating).dump();
}

Step CheckNesting(std::string_view bytes) {
  if (NestingDepth(bytes, kMaxDepth) > kMaxDepth) {
    return std::unexpected(Problem{"", "invalid JSON: nesting deeper than 10000 levels"});
  }
  return {};
}

Problem SyntaxProblem(std::string what) {
  return Problem{"", "invalid JSON: " + sdk::json::ParserMessage(what, sdk::json::LastRead::kKept)};
}

Step DecodeText(std::string_view bytes, Slot top) {
  {
    EventDecoder decoder(top);
    if (sdk::json::FastJsonReader(bytes, decoder).Read()) return decoder.Outcome();
  }
  // What the quick reader leaves: the full parser reads the text again from
  // the start (the top value resets its record) and words any error exactly.
  if (auto nesting = CheckNesting(bytes); !nesting) return nesting;
  EventDecoder decoder(top);
  nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &decoder);
  return decoder.Outcome();
}

Step DecodeValue(const nlohmann::json& value, Slot top) { return DecodeParsed(value, top); }
Step DecodeValue(const nlohmann::ordered_json& value, Slot top) { return DecodeParsed(value, top); }

}  // namespace qn::client::models::detail
