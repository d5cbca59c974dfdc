// The steps the document commands share: the gateway state check before an
// upload or an LOA download, and the local files a document is read from or
// written to.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "client/gateway/gateway_client.h"
#include "sdk/error.h"

namespace qn::plugin::utils {

// Whether the gateway's operational status, lower-cased, is `state`. The
// lookup sends `version` as the API version date, none when it is empty.
sdk::Result<bool> GatewayIsInState(client::gateway::GatewayClient& client, const std::string& id,
                                   const std::string& version, std::string_view state);

// Writes a downloaded document whole or not at all, and returns its path:
// `folder` (the current working folder when empty), "/" and `file_name`,
// joined as plain text (a folder given with a trailing "/" yields a doubled
// one, which the file system accepts). The bytes go to a temporary file in
// that folder, which is renamed over the path once written and synced: a
// missing folder, a full disk or any write error leaves an existing file as
// it was and no temporary file behind. A new file is rw-r--r-- less the
// umask; an existing one keeps its mode, and one the user made read-only is
// refused. A symbolic link at the path is replaced, never followed. The
// error names the path and carries the system's text.
sdk::Result<std::string> SaveDocument(const std::string& folder, std::string_view file_name, const std::string& bytes);

// The document to upload: `file_name` in `folder`, the two joined and
// cleaned (an empty folder reads from the current working folder). Only a
// regular file of at most the largest document size is read (a named pipe
// or a device is refused without waiting on it); any failure carries the
// system's text.
sdk::Result<std::shared_ptr<std::istream>> OpenDocument(const std::string& folder, std::string_view file_name);

}  // namespace qn::plugin::utils
