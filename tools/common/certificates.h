// A private certificate authority and a server certificate signed by it, made
// with OpenSSL for local TLS servers: the sandbox and the tests' servers trust
// nothing outside the folder they were generated into.
#pragma once

#include <string>

#include "sdk/error.h"

namespace qn::tools {

struct CertificateFiles {
  std::string ca_cert;      // PEM, the file clients trust (SSL_CERT_FILE, --cacert)
  std::string server_cert;  // PEM, the server's certificate
  std::string server_key;   // PEM, the server's private key (mode 0600)
};

// Generates (or, when all three files are already in `folder`, reuses) a CA
// and a server certificate for "localhost" and 127.0.0.1, valid for
// `valid_days` days. The CA's own key is never written to disk.
sdk::Result<CertificateFiles> EnsureServerCertificates(const std::string& folder, int valid_days = 30);

}  // namespace qn::tools
