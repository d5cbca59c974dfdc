// A request body read from a regular file in pieces while it is sent, so a
// document of any size is never whole in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "sdk/error.h"
#include "sdk/http/transport.h"

namespace qn::sdk::http {

// Opens `path` for sending. Only a regular file of at most `max_size` bytes
// is accepted: a named pipe or a device is refused without waiting on it,
// and the open never blocks. A symbolic link on the way is followed only
// when it is the user's own or root's. The body is the file's content as it
// was when opened: every send (a repeat after a token renewal included)
// reads it again from the first byte of the same open file, and fails rather
// than send something else when the file's size, modification or change
// time, or its identity changed meanwhile. Failures are FileErrors with the
// system's text.
Result<std::shared_ptr<BodySource>> OpenFileBody(const std::string& path, std::size_t max_size);

}  // namespace qn::sdk::http
