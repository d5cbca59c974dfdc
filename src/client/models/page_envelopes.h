// The bodies of list replies: one page of items with links to the first and
// the next page. Every list operation's envelope is a Page of its own item
// record; they differ only in the item type, the JSON key of the item list
// and the service's schema names, and each is declared beside its item
// record:
//
//   using GatewayPage = Page<Gateway, "gateways", "GetGatewaysOKBody", "getGatewaysOK">;
//   QN_MODEL_CODEC(extern, GatewayPage);   // in gateway.h, and without extern in gateway.cpp
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/models/codec.h"

namespace qn::client::models {

// A link to a page; the next page's start token is the `start` query
// parameter of the next link.
struct PageLink : ModelMethods<PageLink> {
  std::string Href;

  static constexpr std::string_view kTypeName = "PageLink";
  static constexpr auto Fields() {
    // A link object has to carry an href that fits kUrlPattern; a page without a link is expressed
    // by an empty optional in the envelope, not by an empty Href.
    return std::tuple{Member("href", &PageLink::Href, kAlways, {.required = true, .pattern = kUrlPattern})};
  }
  bool operator==(const PageLink&) const = default;
};

// A name given to a template as text ("gateways").
template <std::size_t N>
struct Name {
  constexpr Name(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT: made from a literal
  constexpr std::string_view view() const { return {chars, N - 1}; }
  char chars[N]{};
};

// The members every envelope shares, with their constraints.
namespace page {
// The initial Limit of 0 in each envelope lies below this minimum, so 0 cannot be mistaken for a
// limit that the rule accepts.
inline constexpr Rules kLimit{.minimum = 1, .maximum = 100};
// Zero is a legal total, so the envelopes hold TotalCount as an optional: a count of 0 stays
// distinct from a reply that gives no count.
inline constexpr Rules kTotalCount{.minimum = 0};
// The item lists are optionals, which tells a missing list from a page with no items; code that
// reads one must test it before dereferencing it.
inline constexpr Rules kItems{.required = true};
}  // namespace page

// One page of `Item` records under `key`; `type_name` is the service's
// schema name that decoding errors show, `validation_prefix` the name that
// validation failures start with.
template <class Item, Name key, Name type_name, Name validation_prefix>
struct Page : ModelMethods<Page<Item, key, type_name, validation_prefix>> {
  std::optional<PageLink> First;
  std::optional<std::vector<Item>> Items;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;  // absent on the last page
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kItemsKey = key.view();
  static constexpr std::string_view kTypeName = type_name.view();
  static constexpr std::string_view kValidationPrefix = validation_prefix.view();

  static constexpr auto Fields() {
    static_assert(before("", "first") || before("first", "limit") || before("limit", "next") ||
                      before("next", "total_count") || before("total_count", ""),
                  "the item list's key is one of the shared members' keys");
    using R = Page;
    constexpr auto first = Member("first", &R::First, kOmit);
    constexpr auto limit = Member("limit", &R::Limit, kOmit, page::kLimit);
    constexpr auto next = Member("next", &R::Next, kOmit);
    constexpr auto total_count = Member("total_count", &R::TotalCount, kOmit, page::kTotalCount);
    constexpr auto items = Member(kItemsKey, &R::Items, kAlways, page::kItems);
    return std::tuple_cat(ItemsIf<before("", "first")>(items), std::tuple{first},
                          ItemsIf<before("first", "limit")>(items), std::tuple{limit},
                          ItemsIf<before("limit", "next")>(items), std::tuple{next},
                          ItemsIf<before("next", "total_count")>(items), std::tuple{total_count},
                          ItemsIf<before("total_count", "")>(items));
  }
  bool operator==(const Page&) const = default;

 private:
  // Whether the item list's key sorts between `after` and `up_to` ("" for either end).
  static constexpr bool before(std::string_view after, std::string_view up_to) {
    return (after.empty() || after < kItemsKey) && (up_to.empty() || kItemsKey < up_to);
  }
  template <bool here, class F>
  static constexpr auto ItemsIf(F field) {
    if constexpr (here) {
      return std::tuple{field};
    } else {
      return std::tuple{};
    }
  }
};

QN_MODEL_CODEC(extern, PageLink);

}  // namespace qn::client::models
