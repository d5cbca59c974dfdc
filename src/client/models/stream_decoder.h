// Decoding JSON into records as the parser reads it, without building a JSON
// value first. The codec describes each C++ type it decodes by a ValueOps
// table (which JSON values it takes and how); the decoder walks the JSON
// events and hands each value to the table of the place it belongs to:
// members of a record by key, items of a list in order. Members the record
// does not know, and everything after a list's first failing item, are only
// checked for syntax.
//
// The outcome is the same as decoding a parsed value member by member: a
// nesting limit and the syntax are checked over the whole text first, then a
// record's first failing member in table order is reported (the last of
// duplicate members counts), a list's first failing item, and a failure's path
// names the members and indexes leading to it, e.g. gateways[2].created_at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qn::client::models::detail {

struct Problem {
  std::string path;
  std::string text;
};
using Step = std::expected<void, Problem>;

// Joins a member or index onto the path of a failure below it.
inline Step Under(Step step, std::string_view segment) {
  if (step) return step;
  auto& p = step.error().path;
  p = std::string(segment) + (p.empty() || p.front() == '[' ? "" : ".") + p;
  return step;
}

// A JSON number as the parser read it.
struct Number {
  enum class Kind { kNegative, kUnsigned, kFloat } kind;
  std::int64_t negative = 0;    // kNegative: below zero
  std::uint64_t unsigned_ = 0;  // kUnsigned: zero or above
  double floating = 0;          // kFloat: has a fraction or an exponent
};

struct ValueOps;
struct RecordOps;
struct ListOps;

// Where the next JSON value goes: a C++ object and the table of its type.
// No table: the value is only checked for syntax.
struct Slot {
  void* target = nullptr;
  const ValueOps* ops = nullptr;
};

// How one C++ type takes JSON values. A missing handler means the type does
// not take that kind of value; `want` names what it does take ("a string").
struct ValueOps {
  std::string_view want;
  void (*null)(void* target);  // every type takes null, as its empty value
  Step (*boolean)(void* target, bool value) = nullptr;
  Step (*number)(void* target, const Number& value) = nullptr;
  Step (*string)(void* target, std::string_view value) = nullptr;
  // An object: resets the target and returns the record its members go into.
  void* (*begin_object)(void* target) = nullptr;
  const RecordOps* record = nullptr;
  // An array: resets the target and returns the list its items go into.
  void* (*begin_array)(void* target) = nullptr;
  const ListOps* list = nullptr;
};

// A record's members: their keys in table order, and the slot of each.
struct RecordOps {
  std::span<const std::string_view> keys;
  Slot (*member)(void* record, std::size_t index);
};

// A list: appends an empty item and returns its slot. A list holds at most
// `max_items` items: one more fails the list, so that a reply of many tiny
// items cannot make records many times its own size.
struct ListOps {
  Slot (*append)(void* list);
  std::size_t max_items = static_cast<std::size_t>(-1);
};

// The memory a decoded list may take, counted as its items' size.
inline constexpr std::size_t kMaxDecodedListBytes = std::size_t{256} << 20;

// The failure text for a value of the wrong kind, e.g. "expected a string,
// got number 7".
Problem Mismatch(std::string_view want, std::string_view got);
std::string NumberText(const Number& number);

// The nesting limit (10000 levels of arrays and objects), checked over a text
// before it is parsed.
Step CheckNesting(std::string_view bytes);

// The failure for the parser's error text, without the parser's own tag.
Problem SyntaxProblem(std::string what);

// Decodes JSON text into `top`.
Step DecodeText(std::string_view bytes, Slot top);

// Decodes a parsed value (either flavour) into `top`, by the same rules.
Step DecodeValue(const nlohmann::json& value, Slot top);
Step DecodeValue(const nlohmann::ordered_json& value, Slot top);

}  // namespace qn::client::models::detail
