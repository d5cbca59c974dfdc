// The document commands as a user runs them: `zefracloud qn ...` started by
// the host stand-in against the sandbox, in a working folder of the test's
// own, with the sandbox's record of what it received and the files left on
// disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/deflated.h"
#include "support/https_server.h"
#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

using nlohmann::json;
namespace models = client::models;

// A PDF signature followed by `size` bytes of every value, NUL and bytes that
// are never valid UTF-8 (0xC0, 0xFE, 0xFF, lone continuation bytes) included.
std::string BinaryDocument(size_t size) {
  std::string bytes = "%PDF-1.7\n";
  for (size_t i = 0; bytes.size() < size; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
  return bytes;
}


// A 200 reply with the given header lines (each ending in CRLF) and body.
std::string RawDocumentReply(const std::string& headers, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + headers + "\r\n" + body;
}

// `body` as one chunk and the last one.
std::string OneChunk(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  return size + body + "\r\n0\r\n\r\n";
}

std::string LengthLine(const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n"; }

// The names in a folder, sorted: a leftover temporary file shows here.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

unsigned CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

class DocumentCommands : public ServiceCommandFixture {
 protected:
  // A dedicated gateway whose LOA has been issued (loa_created).
  void SetUp() override {
    ServiceCommandFixture::SetUp();
    models::PostGatewaysBody body;
    body.Name = "gw-docs";
    body.Type = "DEDICATED";
    body.LocationName = "dal03";
    body.CrossConnectRouter = "xcr01.dal03";
    body.SpeedMbps = 1000;
    body.BgpAsn = 64999;
    auto gateway = State().CreateGateway(body);
    ASSERT_TRUE(gateway);
    id_ = gateway->ID;
    ASSERT_EQ(State().GetGateway(id_)->OperationalStatus, "loa_created");
  }

  tools::sandbox::ServiceState& State() { return fixture_.sandbox().state(); }

  // The LOA accepted: the gateway awaits its completion notice.
  // Uploads a notice, changes its file with `change` while the token is
  // renewed under the upload, and expects the repeat not to be sent.
  void UploadChangedBeforeItsRepeat(const std::function<void(const std::string&)>& change);

  void AcceptLoa() {
    client::models::PatchGatewaysIDBody update;
    update.OperationalStatus = "loa_accepted";
    ASSERT_EQ(State().UpdateGateway(id_, update)->OperationalStatus, "awaiting_completion_notice");
  }

  // A completion notice stored in the service (the gateway is then provisioned).
  void StoreNotice(const std::string& bytes) {
    AcceptLoa();
    ASSERT_TRUE(State().UploadCompletionNotice(id_, bytes));
  }

  // `zefracloud qn ARGS...` run in `cwd`.
  ProcessResult Qn(const std::vector<std::string>& args, const std::string& cwd,
                   std::optional<long> file_size_limit = std::nullopt,
                   const std::map<std::string, std::string>& more_env = {}) {
    ProcessOptions options;
    options.env = fixture_.Env();
    for (const auto& [name, value] : more_env) options.env[name] = value;
    options.cwd = cwd;
    options.file_size_limit = file_size_limit;
    std::vector<std::string> full{"qn"};
    full.insert(full.end(), args.begin(), args.end());
    return RunProcess(BinPath("zefracloud"), full, options);
  }

  std::string GatewayPath() const { return "/v1/gateways/" + id_; }

  // Method, path and version of every request the sandbox received, in order.
  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const auto& request : Requests()) {
      auto version = request.query.find("version");
      lines.push_back(request.method + " " + request.path +
                      (version == request.query.end() ? "" : "?version=" + version->second));
    }
    return lines;
  }

  std::string id_;
};

TEST_F(DocumentCommands, DownloadWritesTheDocumentWholeOrLeavesTheOldFile) {
  const std::string notice = BinaryDocument(3 << 20);
  StoreNotice(notice);
  const std::string old_file(notice.size() + 100000, 'o');  // longer: a replacement must truncate it
  const std::string notices = GatewayPath() + "/completion_notices";
  const std::string error_body = R"({"errors":[{"code":"internal_error","message":"Store down"}],"trace":"t-9"})";
  const std::string cut_off = "%PDF-1.7\n" + std::string(64 << 10, 'x');  // fault bodies travel as JSON text
  const std::string small = BinaryDocument(200000);
  const std::string gzipped = qn::testing::Deflated(small, 31);
  const std::string zlibbed = qn::testing::Deflated(small, 15);
  const std::string portal = "<html><body>Sign in to continue</body></html>";
  const std::string pdf = "Content-Type: application/pdf\r\n";

  struct Case {
    const char* name;
    std::string folder;  // --file: "" for none (the working folder), else relative to the test's folder
    json fault;          // null: none
    std::optional<long> file_size_limit;
    std::optional<std::string> written;  // the new content; none: the old file stays
    std::string failure;                 // the text after FAILED; empty: not checked
    std::string raw = {};                // when set, the reply as a server of the test's own writes it
    std::string err = "";                // the error stream
  } cases[] = {
      {"into the working folder", "", nullptr, std::nullopt, notice, ""},
      {"into a folder given with a trailing slash", "docs/", nullptr, std::nullopt, notice, ""},
      {"a 200 holding an error body is still the document",
       "docs",
       {{"path", notices}, {"method", "GET"}, {"status", 200}, {"body", error_body}},
       std::nullopt,
       error_body,
       ""},
      {"an empty 200 is an empty document",
       "docs",
       {{"path", notices}, {"method", "GET"}, {"status", 200}},
       std::nullopt,
       "",
       ""},
      {"a service error",
       "docs",
       {{"path", notices}, {"method", "GET"}, {"status", 500}, {"body", error_body}},
       std::nullopt,
       std::nullopt,
       "Error code: internal_error\nError message: Store down\nTrace ID: t-9\n\n\n"},
      {"a body cut off half-way",
       "docs",
       {{"path", notices}, {"method", "GET"}, {"status", 200}, {"body", cut_off}, {"drop", true}},
       std::nullopt,
       std::nullopt,
       ""},
      {"a full disk", "docs", nullptr, 1 << 20, std::nullopt, "write {target}: File too large\n\n"},
      {"a folder that does not exist", "docs/missing", nullptr, std::nullopt, std::nullopt,
       "open {target}: No such file or directory\n\n"},
      // A reply that is not the document as sent, or whose end is unknown.
      {"a gzip reply is saved decoded", "docs", nullptr, std::nullopt, small, "",
       RawDocumentReply(pdf + "Content-Encoding: gzip\r\n" + LengthLine(gzipped), gzipped)},
      {"a chunked deflate reply is saved decoded", "docs", nullptr, std::nullopt, small, "",
       RawDocumentReply(pdf + "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n",
                        OneChunk(zlibbed))},
      {"a cut gzip body", "docs", nullptr, std::nullopt, std::nullopt, "The compressed reply is incomplete.\n\n",
       RawDocumentReply(pdf + "Content-Encoding: gzip\r\n" + LengthLine(gzipped.substr(0, 1000)),
                        gzipped.substr(0, 1000))},
      {"an unknown content coding", "docs", nullptr, std::nullopt, std::nullopt,
       "The reply is encoded as 'br', which cannot be decoded.\n\n",
       RawDocumentReply(pdf + "Content-Encoding: br\r\n" + LengthLine(small), small)},
      {"an HTML page", "docs", nullptr, std::nullopt, std::nullopt,
       "An HTML page arrived instead of the document: a proxy or a sign-in page may be in the way.\n\n",
       RawDocumentReply("Content-Type: text/html; charset=utf-8\r\n" + LengthLine(portal), portal)},
      {"a PDF sent as HTML is the document", "docs", nullptr, std::nullopt, small, "",
       RawDocumentReply("Content-Type: TEXT/HTML\r\n" + LengthLine(small), small)},
      {"two lengths", "docs", nullptr, std::nullopt, std::nullopt,
       "Get \"{url}\": the reply declares conflicting lengths (Content-Length: 1048576, 10)\n\n",
       RawDocumentReply(pdf + "Content-Length: 1048576\r\nContent-Length: 10\r\n", small.substr(0, 10))},
      {"a body ended by the connection closing", "docs", nullptr, std::nullopt, std::nullopt,
       "The document's reply has neither a length nor chunked framing, so a cut connection could not be told "
       "from its end.\n\n",
       RawDocumentReply(pdf + "Connection: close\r\n", small)},
      {"a file's path for the folder", "docs/completion_notice.pdf", nullptr, std::nullopt, std::nullopt,
       "open {target}: Not a directory\n\n", "",
       "'--file' takes a folder, into which completion_notice.pdf is written.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    if (!c.folder.empty()) std::filesystem::create_directory(work / "docs");
    const std::string folder = c.folder.empty() ? work.path() : work / c.folder;
    const std::string target = folder + "/completion_notice.pdf";
    const std::string kept = (c.folder.empty() ? work.path() : work / "docs") + "/completion_notice.pdf";
    WriteFile(kept, old_file);
    if (!c.fault.is_null()) AddFault(c.fault);

    std::optional<RawServer> server;
    std::map<std::string, std::string> env;
    if (!c.raw.empty()) {
      server.emplace([&c](int socket, RawServer&) {
        RawServer::ReadHead(socket);
        RawServer::WriteAll(socket, c.raw);
      });
      env["ZEFRACLOUD_QN_API_ENDPOINT"] = server->url();
    }

    std::vector<std::string> args{"completion-notice", id_};
    if (!c.folder.empty()) args.insert(args.end(), {"--file", folder});
    auto run = Qn(args, work.path(), c.file_size_limit, env);

    const std::string progress = Progress("Fetching Completion Notice for GatewayID:" + id_);
    if (c.written) {
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_EQ(run.out, progress + "The Completion Notice has been downloaded at path: " + target + "\n");
      EXPECT_TRUE(ReadFile(kept) == *c.written) << "the file holds other bytes than the reply's";
      EXPECT_EQ(ModeOf(kept), 0644u & ~CurrentUmask());
    } else {
      EXPECT_EQ(run.status, 1) << run.out << run.err;
      EXPECT_TRUE(run.out.starts_with(progress + "FAILED\n")) << run.out;
      if (!c.failure.empty()) {
        std::string failure = c.failure;
        if (auto at = failure.find("{target}"); at != std::string::npos) failure.replace(at, 8, target);
        if (auto at = failure.find("{folder}"); at != std::string::npos) failure.replace(at, 8, folder);
        if (auto at = failure.find("{url}"); at != std::string::npos) {
          failure.replace(at, 5, server->url() + notices + "?version=2019-12-18");
        }
        EXPECT_EQ(run.out, progress + "FAILED\n" + failure);
      }
      EXPECT_TRUE(ReadFile(kept) == old_file) << "the old file was changed";
    }
    EXPECT_EQ(Entries(std::filesystem::path(kept).parent_path()), std::vector<std::string>{"completion_notice.pdf"})
        << "a temporary file was left behind";
    EXPECT_EQ(run.err, c.err);
    ClearFaults();
  }
  for (const auto& line : RequestLines()) EXPECT_EQ(line, "GET " + notices + "?version=2019-12-18");
}

// The document replaces the name in the folder the user gave, whatever is
// there: a link planted at the name by someone else is replaced, not
// written through. The user's own choices stay: a folder reached through a
// link, the mode of the file being replaced, a file made read-only.
TEST_F(DocumentCommands, DownloadReplacesTheNameAndKeepsTheUsersChoices) {
  const std::string notice = BinaryDocument(100000);
  StoreNotice(notice);
  const std::string victim_content = "export PATH=/usr/bin\n";
  ProcessOptions options = fixture_.QnCliOptions();
  // Permissions do not bind root: run qn-cli as an ordinary user then.
  constexpr unsigned kNobody = 65534;
  const bool as_nobody = ::geteuid() == 0;
  if (as_nobody) {
    options.user_id = kNobody;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture_.path(""))) {
      ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chown(fixture_.path("").c_str(), kNobody, kNobody), 0);
  }

  struct Case {
    const char* name;
    std::function<void(const TempDir&)> plant;  // what is in work/ before the download
    std::string folder;                         // --file, relative to work/
    unsigned mode;                              // of the saved file; 0: the old file stays
    std::string failure;                        // after FAILED; {target} stands for the path
    std::function<void(const TempDir&)> then;   // after the files were handed to the user
    bool needs_root = false;                    // to give a file to another user
  } cases[] = {
      {"a link at the name is replaced, its target untouched",
       [](const TempDir& work) {
         std::filesystem::create_symlink(work / "victim", work / "docs/completion_notice.pdf");
       },
       "docs", 0644u & ~CurrentUmask(), ""},
      {"a dangling link at the name is replaced",
       [](const TempDir& work) {
         std::filesystem::create_symlink(work / "nowhere", work / "docs/completion_notice.pdf");
       },
       "docs", 0644u & ~CurrentUmask(), ""},
      {"a folder reached through a link",
       [](const TempDir& work) { std::filesystem::create_directory_symlink(work / "docs", work / "shortcut"); },
       "shortcut", 0644u & ~CurrentUmask(), ""},
      {"an owner-only file stays owner-only",
       [](const TempDir& work) {
         WriteFile(work / "docs/completion_notice.pdf", "old");
         ::chmod((work / "docs/completion_notice.pdf").c_str(), 0600);
       },
       "docs", 0600, ""},
      {"a file readable by all stays so, whatever the umask",
       [](const TempDir& work) {
         WriteFile(work / "docs/completion_notice.pdf", "old");
         ::chmod((work / "docs/completion_notice.pdf").c_str(), 0664);
       },
       "docs", 0664, ""},
      {"a setuid file planted by another user gets the new-file mode",
       [](const TempDir& work) { WriteFile(work / "docs/completion_notice.pdf", "old"); }, "docs",
       0644u & ~CurrentUmask(), "",
       [](const TempDir& work) {
         constexpr unsigned kDaemon = 1;
         ASSERT_EQ(::chown((work / "docs/completion_notice.pdf").c_str(), kDaemon, kDaemon), 0);
         ASSERT_EQ(::chmod((work / "docs/completion_notice.pdf").c_str(), 06777), 0);
       },
       true},
      {"a read-only file is refused",
       [](const TempDir& work) {
         WriteFile(work / "docs/completion_notice.pdf", "old");
         ::chmod((work / "docs/completion_notice.pdf").c_str(), 0444);
       },
       "docs", 0, "open {target}: Permission denied\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !as_nobody) continue;
    TempDir work;
    std::filesystem::create_directory(work / "docs");
    WriteFile(work / "victim", victim_content);
    c.plant(work);
    if (as_nobody) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(work.path())) {
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
      }
      ASSERT_EQ(::chown(work.path().c_str(), kNobody, kNobody), 0);
    }
    if (c.then) c.then(work);
    const std::string saved = work / "docs/completion_notice.pdf";
    const std::string old_content = std::filesystem::is_symlink(saved) ? "" : ReadFile(saved);
    const std::string target = work / c.folder + "/completion_notice.pdf";
    options.cwd = work.path();

    auto run = RunProcess(BinPath("qn-cli"), {"completion-notice", id_, "--file", work / c.folder}, options);
    const std::string progress = Progress("Fetching Completion Notice for GatewayID:" + id_);
    if (c.mode != 0) {
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_EQ(run.out, progress + "The Completion Notice has been downloaded at path: " + target + "\n");
      EXPECT_FALSE(std::filesystem::is_symlink(saved));
      EXPECT_TRUE(ReadFile(saved) == notice) << "the file holds other bytes than the reply's";
      EXPECT_EQ(ModeOf(saved), c.mode);
    } else {
      std::string failure = c.failure;
      failure.replace(failure.find("{target}"), 8, target);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, progress + "FAILED\n" + failure);
      EXPECT_EQ(ReadFile(saved), old_content);
    }
    EXPECT_EQ(ReadFile(work / "victim"), victim_content) << "the download wrote through the link";
    EXPECT_EQ(Entries(work / "docs"), std::vector<std::string>{"completion_notice.pdf"});
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(DocumentCommands, UploadChecksTheGatewayStateAndTheFileFirst) {
  const std::string lookup = "GET " + GatewayPath() + "?version=2019-12-18";
  const std::string upload = "PUT " + GatewayPath() + "/completion_notices?version=2019-12-18";
  const std::string progress = Progress("Updating Completion Notice for GatewayID:" + id_);
  const std::string done = "Completion Notice updated successfully for GatewayID: " + id_ + " ...\n";
  const auto regular = [](const TempDir& work) { WriteFile(work / "completion_notice.pdf", BinaryDocument(1000)); };
  struct Case {
    const char* name;
    bool awaiting;                             // the LOA was accepted
    json fault;                                // null: none
    std::function<void(const TempDir&)> file;  // makes completion_notice.pdf in the folder; none: no file
    int status;
    std::string out;  // {progress} stands for the progress line
    std::vector<std::string> sent;
    std::string err = "";  // {folder} stands for the folder
  } cases[] = {
      {"a gateway that does not await a notice",
       false,
       nullptr,
       regular,
       1,
       "The Completion Notice for GatewayID:" + id_ + " can not be uploaded\n",
       {lookup},
       "The gateway is in the state 'loa_created'.\n"},
      {"no file in the folder",
       true,
       nullptr,
       nullptr,
       1,
       "{progress}FAILED\nopen {folder}/completion_notice.pdf: No such file or directory\n\n",
       {lookup},
       "'-i' takes the folder that holds completion_notice.pdf; the upload looks for "
       "{folder}/completion_notice.pdf.\n"},
      // What is no regular file is refused before anything is read from it
      // or sent: a pipe nobody writes to, a device without end, a folder.
      {"a folder at the name",
       true,
       nullptr,
       [](const TempDir& work) { std::filesystem::create_directory(work / "completion_notice.pdf"); },
       1,
       "{progress}FAILED\nread {folder}/completion_notice.pdf: Is a directory\n\n",
       {lookup}},
      {"a named pipe",
       true,
       nullptr,
       [](const TempDir& work) { ASSERT_EQ(::mkfifo((work / "completion_notice.pdf").c_str(), 0600), 0); },
       1,
       "{progress}FAILED\nread {folder}/completion_notice.pdf: it is a named pipe, not a regular file\n\n",
       {lookup}},
      {"a link to an endless device",
       true,
       nullptr,
       [](const TempDir& work) { std::filesystem::create_symlink("/dev/zero", work / "completion_notice.pdf"); },
       1,
       "{progress}FAILED\nread {folder}/completion_notice.pdf: it is a device, not a regular file\n\n",
       {lookup}},
      {"a (sparse) file larger than any document",
       true,
       nullptr,
       [](const TempDir& work) {
         WriteFile(work / "completion_notice.pdf", "");
         ASSERT_EQ(::truncate((work / "completion_notice.pdf").c_str(), (off_t{256} << 20) + 1), 0);
       },
       1,
       "{progress}FAILED\nread {folder}/completion_notice.pdf: File too large\n\n",
       {lookup}},
      {"a 200 to the upload",
       true,
       {{"path", GatewayPath() + "/completion_notices"}, {"method", "PUT"}, {"status", 200}},
       regular,
       1,
       "{progress}FAILED\nError response from server. Status code: 200; description: .\n\n",
       {lookup, upload}},
      {"the state in upper case",
       true,
       {{"path", GatewayPath()},
        {"method", "GET"},
        {"status", 200},
        {"body", json{{"id", id_}, {"operational_status", "AWAITING_COMPLETION_NOTICE"}}.dump()}},
       regular,
       0,
       "{progress}" + done,
       {lookup, upload}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.awaiting && State().GetGateway(id_)->OperationalStatus == "loa_created") AcceptLoa();
    TempDir work;
    if (c.file) c.file(work);
    if (!c.fault.is_null()) AddFault(c.fault);
    fixture_.sandbox().ClearRequests();

    auto run = Qn({"completion-notice-update", id_, "-i", work.path()}, work.path());
    std::string out = c.out;
    if (auto at = out.find("{progress}"); at != std::string::npos) out.replace(at, 10, progress);
    if (auto at = out.find("{folder}"); at != std::string::npos) out.replace(at, 8, work.path());
    std::string err = c.err;
    if (auto at = err.find("{folder}"); at != std::string::npos) err.replace(at, 8, work.path());
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(RequestLines(), c.sent);
    ClearFaults();
  }
}

// The folder given for an upload may be shared with other users (a sticky
// folder all can write): a link another user planted there, at the
// document's name or on the way to it, never makes the upload send a file of
// the user's; the user's own links are followed. A name swapped for another
// user's link after its check is not followed either.
TEST_F(DocumentCommands, UploadFollowsNoLinkOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting links as a second user needs the tests to run as root";
  constexpr unsigned kOtherUser = 65534;  // nobody
  AcceptLoa();
  TempDir work;
  const std::string shared = work / "shared", private_folder = work / "private";
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::mkdir(private_folder.c_str(), 0700), 0);
  const std::string contract = private_folder + "/completion_notice.pdf", name = shared + "/completion_notice.pdf";
  WriteFile(contract, BinaryDocument(2000));
  const std::string planted = shared + "/planted";
  auto plant_their_link = [&](const std::string& target) {
    EXPECT_EQ(::symlink(target.c_str(), planted.c_str()), 0);
    EXPECT_EQ(::lchown(planted.c_str(), kOtherUser, kOtherUser), 0);
  };
  const std::map<std::string, std::string> swap = {{"LD_PRELOAD", BinPath("qn_swap_on_open.so")},
                                                   {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                                   {"QN_SWAP_NAME", "completion_notice.pdf"},
                                                   {"QN_SWAP_FROM", planted},
                                                   {"QN_SWAP_TO", name}};
  struct Case {
    const char* name;
    std::function<std::string()> plant;  // returns the folder given to the command
    std::string refusal;                 // after "open <folder>/completion_notice.pdf: "; empty: sent
    std::map<std::string, std::string> env = {};
  } const cases[] = {
      {"another user's link at the name",
       [&] {
         plant_their_link(contract);
         EXPECT_EQ(::rename(planted.c_str(), name.c_str()), 0);
         return shared;
       },
       "a symbolic link of another user is not followed"},
      {"our link to another user's link",
       [&] {
         plant_their_link(contract);
         EXPECT_EQ(::symlink(planted.c_str(), name.c_str()), 0);
         return shared;
       },
       "a symbolic link of another user is not followed (" + planted + ")"},
      {"another user's link to a folder on the way",
       [&] {
         plant_their_link(private_folder);
         return planted;
       },
       "a symbolic link of another user is not followed (" + planted + ")"},
      {"our file swapped for another user's link after the check",
       [&] {
         WriteFile(name, BinaryDocument(10));
         plant_their_link(contract);
         return shared;
       },
       "a symbolic link is not followed", swap},
      {"our own link",
       [&] {
         EXPECT_EQ(::symlink(contract.c_str(), name.c_str()), 0);
         return shared;
       },
       ""},
  };
  const std::string upload = "PUT " + GatewayPath() + "/completion_notices?version=2019-12-18";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(name.c_str());
    ::unlink(planted.c_str());
    const std::string folder = c.plant();
    fixture_.sandbox().ClearRequests();
    auto run = Qn({"completion-notice-update", id_, "-i", folder}, work.path(), std::nullopt, c.env);
    const auto sent = RequestLines();
    if (c.refusal.empty()) {
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_NE(std::find(sent.begin(), sent.end(), upload), sent.end());
      continue;
    }
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out, Progress("Updating Completion Notice for GatewayID:" + id_) + "FAILED\nopen " + folder +
                           "/completion_notice.pdf: " + c.refusal + "\n\n");
    EXPECT_EQ(std::find(sent.begin(), sent.end(), upload), sent.end()) << "the file was sent";
  }
}

// The lifecycle's last step: the notice goes up once the LOA was accepted,
// is sent again, byte for byte, after the token expired under it, and comes
// back byte for byte; the gateway is then provisioned.
TEST_F(DocumentCommands, UploadIsRepeatedWithTheSameBytesAfterARenewal) {
  AcceptLoa();
  TempDir work;
  const std::string notice = BinaryDocument(2 << 20);
  WriteFile(work / "completion_notice.pdf", notice);
  const std::string notices = GatewayPath() + "/completion_notices";
  AddFault({{"path", notices}, {"method", "PUT"}, {"expire_tokens", true}});

  auto run = Qn({"cnu", id_, "-i", work.path() + "/./"}, work.path());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, Progress("Updating Completion Notice for GatewayID:" + id_) +
                         "Completion Notice updated successfully for GatewayID: " + id_ + " ...\n");
  auto requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i].method + " " + requests[i].path, "PUT " + notices);
    ASSERT_EQ(requests[i].files.size(), 1u);
    const auto& [field, part] = *requests[i].files.begin();
    EXPECT_EQ(field, "upload");
    EXPECT_EQ(part.filename, "completion_notice.pdf");
    EXPECT_EQ(part.content_type, "application/octet-stream");
    EXPECT_TRUE(part.content == notice) << "the part holds other bytes than the file";
  }
  EXPECT_EQ(State().GetGateway(id_)->OperationalStatus, "provisioned");

  std::filesystem::create_directory(work / "back");
  auto download = Qn({"cn", id_, "--file", work / "back"}, work.path());
  EXPECT_EQ(download.status, 0) << download.out;
  EXPECT_TRUE(ReadFile(work / "back/completion_notice.pdf") == notice);
}

// A reply larger than any document fails as its bytes arrive, well before
// they could fill the memory, and the file it was being written to goes.
TEST_F(DocumentCommands, EndlessDocumentStopsAtTheSizeLimit) {
  RawServer server([](int socket, RawServer& self) {
    RawServer::ReadHead(socket);
    RawServer::WriteAll(socket,
                        "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = "100000\r\n" + std::string(0x100000, '%') + "\r\n";
    while (!self.stopping()) {
      if (::send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) return;  // the client gave up
    }
  });
  TempDir work;
  WriteFile(work / "completion_notice.pdf", "old");
  ProcessOptions options = fixture_.QnCliOptions();
  options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = server.url();
  options.cwd = work.path();

  auto run = RunProcess(BinPath("qn-cli"), {"completion-notice", "gw"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("FAILED\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the reply is larger than 256 MiB"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(work / "completion_notice.pdf"), "old");
  EXPECT_EQ(Entries(work.path()), std::vector<std::string>{"completion_notice.pdf"});
}

// A document that arrives in two halves: the second only once the test
// releases it, so the test can act while the download is under way.
class HalfwayServer {
 public:
  static constexpr size_t kHalf = 4000;
  HalfwayServer()
      : server_([this](int socket, RawServer& self) {
          RawServer::ReadHead(socket);
          RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: " +
                                          std::to_string(2 * kHalf) + "\r\n\r\n" + std::string(kHalf, 'a'));
          halfway_ = true;
          while (!released_ && !self.stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          RawServer::WriteAll(socket, std::string(kHalf, 'b'));
        }) {}
  std::string url() const { return server_.url(); }
  void AwaitHalfway() const {
    for (int i = 0; i < 2000 && !halfway_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Release() { released_ = true; }

 private:
  std::atomic<bool> halfway_{false}, released_{false};
  RawServer server_;  // last: it stops before the flags go
};

// Ended by Ctrl-C, a termination or a hang-up halfway through, a download
// leaves no part of the document behind, and the old file as it was; the
// run ends by the signal.
TEST_F(DocumentCommands, DownloadEndedBySignalLeavesNoPartialFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    HalfwayServer server;
    TempDir work;
    WriteFile(work / "completion_notice.pdf", "old");
    ProcessOptions options = fixture_.QnCliOptions();
    options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = server.url();
    options.cwd = work.path();
    std::thread signaller;
    options.on_start = [&](int pid) {
      signaller = std::thread([&server, pid, signal_number] {
        server.AwaitHalfway();
        ::kill(pid, signal_number);
      });
    };
    auto run = RunProcess(BinPath("qn-cli"), {"completion-notice", "gw"}, options);
    signaller.join();
    server.Release();
    EXPECT_EQ(run.status, 128 + signal_number) << run.out << run.err;
    EXPECT_EQ(ReadFile(work / "completion_notice.pdf"), "old");
    EXPECT_EQ(Entries(work.path()), std::vector<std::string>{"completion_notice.pdf"});
  }
}

// The folder is the one named when the download began: swapped for a link
// to another folder halfway, it still receives the document, whole, and
// the other folder nothing.
TEST_F(DocumentCommands, DownloadFolderSwappedHalfwayKeepsItsFolder) {
  HalfwayServer server;
  TempDir work;
  std::filesystem::create_directory(work / "docs");
  std::filesystem::create_directory(work / "elsewhere");
  ProcessOptions options = fixture_.QnCliOptions();
  options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = server.url();
  std::thread swapper;
  options.on_start = [&](int) {
    swapper = std::thread([&] {
      server.AwaitHalfway();
      std::filesystem::rename(work / "docs", work / "moved");
      std::filesystem::create_directory_symlink(work / "elsewhere", work / "docs");
      server.Release();
    });
  };
  auto run = RunProcess(BinPath("qn-cli"), {"completion-notice", "gw", "--file", work / "docs"}, options);
  swapper.join();
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadFile(work / "moved/completion_notice.pdf"),
            std::string(HalfwayServer::kHalf, 'a') + std::string(HalfwayServer::kHalf, 'b'));
  EXPECT_EQ(Entries(work / "moved"), std::vector<std::string>{"completion_notice.pdf"});
  EXPECT_EQ(Entries(work / "elsewhere"), std::vector<std::string>());
}

// The document is read again for the repeat after a renewal; one that was
// changed in between is not sent: the upload fails, saying so. Also when the
// change kept its size and restored its modification time (a rewrite in
// place as rsync --inplace -t makes it).
TEST_F(DocumentCommands, UploadChangedBeforeItsRepeatIsNotSent) {
  struct Change {
    const char* name;
    std::function<void(const std::string& path)> make;
  } const changes[] = {
      {"a longer file", [](const std::string& path) { WriteFile(path, BinaryDocument(1 << 20) + "%%EOF\n"); }},
      {"the same size rewritten in place, its modification time restored",
       [](const std::string& path) {
         struct stat before {};
         ASSERT_EQ(::stat(path.c_str(), &before), 0);
         int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::pwrite(fd, "XXXX", 4, 1000), 4);
         ::close(fd);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    UploadChangedBeforeItsRepeat(change.make);
  }
}

void DocumentCommands::UploadChangedBeforeItsRepeat(const std::function<void(const std::string&)>& change) {
  if (State().GetGateway(id_)->OperationalStatus == "loa_created") AcceptLoa();
  ClearFaults();
  fixture_.sandbox().ClearRequests();
  TempDir work;
  WriteFile(work / "completion_notice.pdf", BinaryDocument(1 << 20));
  const std::string notices = GatewayPath() + "/completion_notices";
  AddFault({{"path", notices}, {"method", "PUT"}, {"expire_tokens", true}});
  // The renewal waits long enough for the file to be changed meanwhile.
  AddFault({{"path", "/identity/token"}, {"method", "POST"}, {"delay_ms", 5000}});

  ProcessResult run;
  std::thread command([&] { run = Qn({"cnu", id_, "-i", work.path()}, work.path()); });
  auto first_put_seen = [&] {
    for (const auto& request : Requests()) {
      if (request.method == "PUT") return true;
    }
    return false;
  };
  for (int i = 0; i < 3000 && !first_put_seen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  change(work / "completion_notice.pdf");
  command.join();

  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out, Progress("Updating Completion Notice for GatewayID:" + id_) + "FAILED\nread " + work.path() +
                         "/completion_notice.pdf: the file changed while it was being sent\n\n");
  EXPECT_EQ(RequestLines(), (std::vector<std::string>{"GET " + GatewayPath() + "?version=2019-12-18",
                                                      "PUT " + notices + "?version=2019-12-18"}));
  EXPECT_EQ(State().GetGateway(id_)->OperationalStatus, "awaiting_completion_notice");
}

TEST_F(DocumentCommands, LoaIsFetchedOnlyOnceIssuedAfterALookupWithoutVersion) {
  const std::string lookup = "GET " + GatewayPath();
  const std::string loa = State().Loa(id_).value();
  TempDir work;

  auto run = Qn({"loa", id_, "--file", work.path()}, work.path());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, Progress("Fetching LOA for GatewayID:" + id_) +
                         "The LOA has been downloaded at path: " + work.path() + "/loa_cfa.pdf\n");
  EXPECT_TRUE(ReadFile(work / "loa_cfa.pdf") == loa);
  EXPECT_TRUE(loa.starts_with("%PDF-1.4\n") && loa.ends_with("%%EOF\n"));
  EXPECT_EQ(RequestLines(), (std::vector<std::string>{lookup, "GET " + GatewayPath() + "/loas?version=2019-12-18"}));

  auto colored = Qn({"loa", id_}, work.path(), std::nullopt, {{"ZEFRACLOUD_COLOR", "true"}});
  EXPECT_EQ(colored.status, 0) << colored.out;
  EXPECT_TRUE(colored.out.ends_with("The LOA has been downloaded at path: \x1b[36;1m" + work.path() +
                                    "/loa_cfa.pdf\x1b[0m\n"))
      << colored.out;

  AcceptLoa();
  fixture_.sandbox().ClearRequests();
  auto refused = Qn({"loa", id_, "--file", work / "elsewhere"}, work.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "The LOA for GatewayID:" + id_ + " is not available for download\n");
  EXPECT_EQ(refused.err, "The gateway is in the state 'awaiting_completion_notice'.\n");
  EXPECT_EQ(RequestLines(), std::vector<std::string>{lookup});
}

TEST_F(DocumentCommands, ArgumentCountErrorsSendNothing) {
  for (const char* command : {"completion-notice", "completion-notice-update", "loa"}) {
    for (const auto& args : {std::vector<std::string>{command}, std::vector<std::string>{command, "gw", "extra"}}) {
      SCOPED_TRACE(args.size() == 1 ? std::string(command) + " without an id" : std::string(command) + " with two");
      auto run = fixture_.Qn(args);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "FAILED\nIncorrect Usage: GATEWAY_ID is required.\n\n");
      EXPECT_TRUE(run.out.starts_with("NAME:\n")) << run.out;
    }
  }
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace qn::testing
