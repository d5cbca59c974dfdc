// The steps the document commands share: the gateway state check before an
// upload or an LOA download, and the local files a document is read from or
// written to.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/operation/client.h"
#include "sdk/config/replacing_file.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"

namespace qn::plugin::utils {

// The gateway's operational status, lower-cased. The lookup sends `version`
// as the API version date, none when it is empty.
sdk::Result<std::string> GatewayState(client::operation::Client& client, const std::string& id,
                                      const std::string& version);

// The file a downloaded document is written to as it arrives, opened before
// the document is asked for: `folder` (the current working folder when
// empty), "/" and `file_name`, joined as plain text (a folder given with a
// trailing "/" yields a doubled one, which the file system accepts). The
// bytes go to a temporary file in that folder, renamed over the path by
// Commit once written and synced; dropped uncommitted, it leaves an existing
// file as it was and no temporary file behind. A new file is rw-r--r-- less
// the umask; an existing one keeps its mode, and one the user made
// read-only is refused. A symbolic link at the path is replaced, never
// followed. Errors name the path and carry the system's text.
sdk::Result<sdk::config::ReplacingFile> OpenDownloadTarget(const std::string& folder, std::string_view file_name);

// Where a downloaded document goes as it arrives: into `file`, decoded from
// a content coding a proxy put on it (see http::DecodingSink). A reply is
// refused, and nothing reaches the file, when it is not the document: an
// HTML page (Content-Type text/html) whose body does not begin with "%PDF-",
// as a captive portal or a proxy's sign-in page answers; or when its end
// could not be told from a cut connection (neither a Content-Length nor
// chunked framing). The caller commits the file only after a whole reply.
sdk::http::BodySink DocumentSink(sdk::config::ReplacingFile& file);

// The document to upload: `file_name` in `folder`, the two joined and
// cleaned (an empty folder reads from the current working folder), opened
// to be read in pieces while it is sent. Only a regular file of at most the
// largest document size is accepted (a named pipe or a device is refused
// without waiting on it); any failure carries the system's text.
sdk::Result<std::shared_ptr<sdk::http::BodySource>> OpenDocument(const std::string& folder, std::string_view file_name);

}  // namespace qn::plugin::utils
