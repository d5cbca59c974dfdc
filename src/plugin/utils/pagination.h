// Paging through list replies: the start token of the next page comes from
// the "start" query parameter of the page's next link.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "client/models/page_envelopes.h"
#include "client/operation/results.h"
#include "sdk/error.h"

namespace qn::plugin::utils {

// The next page's start token; "" when there is no next link, its href does
// not parse as a URL, or its query has no "start" parameter.
std::string GetNext(const std::optional<client::models::PageLink>& next);

// No list is read beyond this many pages.
inline constexpr std::size_t kMaxPages = 10000;

// No list is read beyond this many bytes of replies, all pages together:
// each reply has a limit of its own, and this one keeps a list of many
// large pages from taking all the memory there is.
inline constexpr std::size_t kMaxListBytes = std::size_t{256} << 20;

// A next link whose start token was already requested: following it would
// read the same pages for ever.
sdk::Error RepeatedPageError();
// The list goes on beyond kMaxPages pages.
sdk::Error TooManyPagesError();
// The list's replies come to more than `max_bytes` bytes.
sdk::Error ListTooLargeError(std::size_t max_bytes);

// Every page of a list, one after the other: `fetch` gets the start token
// ("" for the first page) and returns the page as read (the envelope and the
// size of its reply), and `take` gets each page with its number (0 for the
// first) before the next is fetched; paging ends when GetNext of a page's
// next link is empty. The first failure ends it, and so does a start token
// that comes round again, a page beyond kMaxPages, or replies and their
// items' records beyond `max_bytes` in all (counted as if every record were
// kept).
template <class Envelope, class Item, class Fetch, class Take>
  requires std::is_invocable_r_v<sdk::Result<client::operation::PayloadResult<Envelope>>, Fetch&, const std::string&>
sdk::Status ReadEveryPage(std::optional<std::vector<Item>> Envelope::*items, Fetch&& fetch, Take&& take,
                          std::size_t max_bytes = kMaxListBytes) {
  std::unordered_set<std::string> requested;
  std::string start;
  std::size_t bytes = 0;
  for (std::size_t pages = 0;; ++pages) {
    if (pages == kMaxPages) return std::unexpected(TooManyPagesError());
    sdk::Result<client::operation::PayloadResult<Envelope>> read = fetch(start);
    if (!read) return std::unexpected(read.error());
    Envelope& page = read->Payload;
    // The replies and the records made of them: a reply of many small items
    // makes records many times its size.
    bytes += read->BodyBytes;
    if (auto& page_items = page.*items) bytes += page_items->size() * sizeof(Item);
    if (bytes > max_bytes) return std::unexpected(ListTooLargeError(max_bytes));
    take(page, pages);
    requested.insert(std::move(start));
    start = GetNext(page.Next);
    if (start.empty()) return {};
    if (requested.contains(start)) return std::unexpected(RepeatedPageError());
  }
}

// Every item of a list, page after page, as ReadEveryPage reads them.
template <class Envelope, class Item, class Fetch>
  requires std::is_invocable_r_v<sdk::Result<client::operation::PayloadResult<Envelope>>, Fetch&, const std::string&>
sdk::Result<std::vector<Item>> ReadAllPages(std::optional<std::vector<Item>> Envelope::*items, Fetch&& fetch,
                                            std::size_t max_bytes = kMaxListBytes) {
  std::vector<Item> all;
  auto read = ReadEveryPage(
      items, fetch,
      [&all, items, max_bytes](Envelope& page, std::size_t pages) {
        // The list's length as the first page gives it: room for the whole
        // list at once, so that a long list is never moved as it grows (only
        // what is filled is ever touched), and never more than `max_bytes`
        // of records.
        if constexpr (requires { page.TotalCount; }) {
          if (pages == 0 && page.TotalCount && *page.TotalCount > 0) {
            const auto most = static_cast<std::int64_t>(max_bytes / sizeof(Item));
            all.reserve(static_cast<std::size_t>(std::min<std::int64_t>(*page.TotalCount, most)));
          }
        }
        if (auto& page_items = page.*items; page_items && all.empty() && all.capacity() < page_items->size()) {
          all = std::move(*page_items);  // a first page larger than the room made: its items stay where they are
        } else if (page_items) {
          all.insert(all.end(), std::make_move_iterator(page_items->begin()),
                     std::make_move_iterator(page_items->end()));
        }
      },
      max_bytes);
  if (!read) return std::unexpected(read.error());
  return all;
}

}  // namespace qn::plugin::utils
