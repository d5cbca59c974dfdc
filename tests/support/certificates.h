// Certificates for tests, made afresh with OpenSSL into a folder: an
// authority the client is told to trust, and server certificates that are
// good, signed by an unknown authority, made for another host name, or
// expired. Server certificates name 127.0.0.1 and localhost unless said
// otherwise.
#pragma once

#include <string>
#include <vector>

namespace qn::testing {

struct CertificateFiles {
  std::string cert;  // PEM certificate path
  std::string key;   // PEM private key path
};

class TestPKI {
 public:
  // Writes the trusted and the unknown authority into `folder`.
  explicit TestPKI(std::string folder);

  // The trusted authority's certificate, to pass as the CA file.
  const std::string& ca_file() const { return trusted_.cert; }

  CertificateFiles Trusted();           // good for 127.0.0.1 and localhost
  CertificateFiles UnknownAuthority();  // signed by an authority nobody trusts
  CertificateFiles OtherHost();         // good, but for other.invalid only
  CertificateFiles Expired();           // expired yesterday

  // A server certificate signed by the trusted authority for `hosts`
  // ("IP:..." or "DNS:..." entries), valid from now + `from_days` to now + `to_days`.
  CertificateFiles Issue(const std::string& name, const std::vector<std::string>& hosts, int from_days, int to_days,
                         bool by_trusted = true);

 private:
  std::string folder_;
  CertificateFiles trusted_;
  CertificateFiles unknown_;
};

}  // namespace qn::testing
