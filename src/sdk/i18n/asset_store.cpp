#include "sdk/i18n/asset_store.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace qn::sdk::i18n {
namespace {

// The size a gzip member declares in its last four bytes (modulo 2^32).
std::size_t DeclaredSize(const EmbeddedFile& file) {
  // A gzip member has at least a 10-byte header and an 8-byte trailer; anything shorter has no
  // size to read.
  if (file.size < 18) return 0;
  const unsigned char* end = file.data + file.size;
  // The size is stored low byte first: 00 01 00 00 means 256.
  return static_cast<std::size_t>(end[-4]) | static_cast<std::size_t>(end[-3]) << 8 |
         static_cast<std::size_t>(end[-2]) << 16 | static_cast<std::size_t>(end[-1]) << 24;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// The length of the gzip member's header (RFC 1952), 0 when `file` does not
// start with a header of the deflate method.
std::size_t HeaderLength(const EmbeddedFile& file) {
  constexpr unsigned char kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16;
  const unsigned char* data = file.data;
  const std::size_t size = file.size;
  if (size < 18 || data[0] != 0x1f || data[1] != 0x8b || data[2] != 8 || (data[3] & 0xe0) != 0) return 0;
  const unsigned char flags = data[3] & ~kText;
  std::size_t at = 10;
  if (flags & kExtra) {
    if (at + 2 > size) return 0;
    at += 2 + (data[at] | std::size_t{data[at + 1]} << 8);
  }
  for (unsigned char text : {kName, kComment}) {
    if (!(flags & text)) continue;
    while (at < size && data[at] != 0) ++at;
    ++at;
  }
  if (flags & kHeaderCrc) at += 2;
  return at + 8 <= size ? at : 0;
}

Result<std::string> Gunzip(const EmbeddedFile& file) {
  const auto failure = [&](std::string cause) {
    return Fail("Read " + Quoted(file.name) + ": " + std::move(cause));
  };
  // The catalogues are part of the executable: their deflate data is read
  // raw, without the checksum over every byte that a read from outside
  // would need; a damaged stream still fails, and so does a wrong length.
  const std::size_t header = HeaderLength(file);
  if (header == 0) return failure("gzip: invalid header");
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return failure("gzip: cannot start decompression");
  std::string out(std::max<std::size_t>(DeclaredSize(file), 256), '\0');
  stream.next_in = const_cast<Bytef*>(file.data + header);
  stream.avail_in = static_cast<uInt>(file.size - header - 8);
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.total_out == out.size()) out.resize(out.size() * 2);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    status = inflate(&stream, Z_FINISH);
    if (status == Z_BUF_ERROR && stream.avail_out == 0) status = Z_OK;  // room ran out: grow and go on
  }
  const std::string message = stream.msg ? stream.msg : "unexpected EOF";
  out.resize(stream.total_out);
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return failure("gzip: " + message);
  if ((out.size() & 0xffffffff) != DeclaredSize(file)) return failure("gzip: invalid length");
  return out;
}

}  // namespace

Result<std::string> AssetStore::Asset(std::string_view name) const {
  std::string canonical(name);
  std::replace(canonical.begin(), canonical.end(), '\\', '/');
  for (const EmbeddedFile& file : files_) {
    // Entries without data are skipped here as in AssetNames, so they count as not found.
    if (file.data == nullptr || canonical != file.name) continue;
    Result<std::string> bytes = Gunzip(file);
    if (!bytes) return Fail("Asset " + std::string(name) + " can't read by error: " + bytes.error().Text());
    return bytes;
  }
  return Fail("Asset " + std::string(name) + " not found");
}

std::vector<std::string> AssetStore::AssetNames() const {
  std::vector<std::string> names;
  for (const EmbeddedFile& file : files_)
    if (file.data != nullptr) names.emplace_back(file.name);
  return names;
}

const AssetStore& SdkAssets() {
  static const AssetStore store(SdkCatalogueFiles());
  return store;
}

}  // namespace qn::sdk::i18n
