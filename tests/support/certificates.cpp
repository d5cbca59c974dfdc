/*
 * Builds X.509 certificates with OpenSSL and keeps them as PEM files. Constructing a TestPKI
 * writes two self-signed authorities; Issue then reads one of them back, makes a new key, has the
 * authority sign a server certificate for it and writes that pair to the same folder. The named
 * variants differ only in the arguments they give Issue. The folder must exist beforehand, and the
 * authority files must stay in place while certificates are still being issued.
 */
#include "support/certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace qn::testing {
namespace {

struct Deleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter>;
using CertPtr = std::unique_ptr<X509, Deleter>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate generation failed: ") + what);
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  // There is no configuration database, so `value` must spell out the whole extension and cannot
  // refer to a config section.
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Check(extension != nullptr, "extension");
  // The certificate takes its own copy, appended at the end (-1), so ours is freed next.
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for `key` named `common_name`; self-signed when no issuer is given.
CertPtr MakeCertificate(EVP_PKEY* key, const std::string& common_name, X509* issuer, EVP_PKEY* issuer_key,
                        const std::string& alt_names, int from_days, int to_days, bool is_ca) {
  CertPtr cert(X509_new());
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Keeps the serial below 2^127, so its signed DER form fits in 16 bytes without a leading zero:
  // a first byte of 0xff becomes 0x7f.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Both ends are offsets in seconds from now: -3 and -1 days give -259200 and -86400, a window
  // that has already closed.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), static_cast<long>(from_days) * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(to_days) * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                             -1, -1, 0);
  // Without an issuer the certificate is its own signer, so its subject name must be filled in
  // before it is copied as the issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (is_ca) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), signer, NID_subject_alt_name, alt_names);
  }
  // "hash" derives the identifier from the certificate's public key, which therefore has to be set
  // by now.
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers all the fields and extensions above.
  Check(X509_sign(cert.get(), issuer_key ? issuer_key : key, EVP_sha256()) > 0, "sign");
  return cert;
}

// An existing pair of the same name is overwritten. The key is written without a passphrase, so
// ReadKey can load it without asking for one.
CertificateFiles Write(const std::string& folder, const std::string& name, X509* cert, EVP_PKEY* key) {
  CertificateFiles files{folder + "/" + name + ".crt", folder + "/" + name + ".key"};
  FILE* out = std::fopen(files.cert.c_str(), "w");
  Check(out && PEM_write_X509(out, cert), "write certificate");
  std::fclose(out);
  out = std::fopen(files.key.c_str(), "w");
  Check(out && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr), "write key");
  std::fclose(out);
  return files;
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  return key;
}

KeyPtr ReadKey(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "r");
  Check(in != nullptr, "read key");
  KeyPtr key(PEM_read_PrivateKey(in, nullptr, nullptr, nullptr));
  std::fclose(in);
  return key;
}

CertPtr ReadCert(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "r");
  Check(in != nullptr, "read certificate");
  CertPtr cert(PEM_read_X509(in, nullptr, nullptr, nullptr));
  std::fclose(in);
  return cert;
}

CertificateFiles MakeAuthority(const std::string& folder, const std::string& name) {
  KeyPtr key = NewKey();
  CertPtr cert = MakeCertificate(key.get(), name, nullptr, nullptr, "", -1, 30, true);
  return Write(folder, name, cert.get(), key.get());
}

}  // namespace

// Members are initialised in the order of their declaration, so folder_ must stay declared ahead
// of the two authorities, which read it.
TestPKI::TestPKI(std::string folder)
    : folder_(std::move(folder)),
      trusted_(MakeAuthority(folder_, "test-ca")),
      unknown_(MakeAuthority(folder_, "unknown-ca")) {}

CertificateFiles TestPKI::Issue(const std::string& name, const std::vector<std::string>& hosts, int from_days,
                                int to_days, bool by_trusted) {
  const CertificateFiles& authority = by_trusted ? trusted_ : unknown_;
  CertPtr issuer = ReadCert(authority.cert);
  KeyPtr issuer_key = ReadKey(authority.key);
  std::string alt_names;
  for (const auto& host : hosts) alt_names += (alt_names.empty() ? "" : ",") + host;
  KeyPtr key = NewKey();
  CertPtr cert = MakeCertificate(key.get(), name, issuer.get(), issuer_key.get(), alt_names, from_days, to_days, false);
  return Write(folder_, name, cert.get(), key.get());
}

CertificateFiles TestPKI::Trusted() { return Issue("trusted", {"IP:127.0.0.1", "DNS:localhost"}, -1, 30); }
CertificateFiles TestPKI::UnknownAuthority() {
  return Issue("unknown-authority", {"IP:127.0.0.1", "DNS:localhost"}, -1, 30, false);
}
CertificateFiles TestPKI::OtherHost() { return Issue("other-host", {"DNS:other.invalid"}, -1, 30); }
CertificateFiles TestPKI::Expired() { return Issue("expired", {"IP:127.0.0.1", "DNS:localhost"}, -3, -1); }

}  // namespace qn::testing
