/*
 * Checks how DiskPersistor moves a record between memory and one file, using a small Note record
 * as the data. Load creates missing folders and a default file, or decodes what is there; Save
 * replaces the whole file. Failures come back as values carrying the system error code, and the
 * tests then confirm that the record and the file on disk are unchanged. Folder listings show that
 * no temporary file stays behind, and the last test covers the atomic write helper directly.
 */
#include "sdk/config/disk_persistor.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sdk/config/file_helpers.h"
#include "support/process.h"
#include "unit/sdk/config/config_fixtures.h"

namespace qn::sdk::config {
namespace {

using qn::testing::ReadFile;
using qn::testing::TempDir;
using qn::testing::WriteFile;
using testing::FileMode;
using testing::RunningAsRoot;

// A record whose file form is {"text": "..."}.
struct Note : DataInterface {
  std::string text = "default";
  Result<std::string> Marshal() const override { return nlohmann::json{{"text", text}}.dump(); }
  // Changes text only after all checks pass, so a failed load can be seen to leave the record as
  // it was.
  Status Unmarshal(std::string_view content) override {
    // The last argument turns off exceptions; bad input yields a discarded value instead. The
    // object check must come before value(), which throws on anything that is not an object.
    auto parsed = nlohmann::json::parse(content.begin(), content.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.value("text", nlohmann::json()).is_string()) {
      return Fail("not a note");
    }
    text = parsed["text"];
    return {};
  }
};

// Hidden names are included, so a leftover temporary file with a leading dot would show up.
// Sorting makes the result comparable, and a folder that cannot be opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (auto* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DiskPersistor, LoadCreatesFoldersAndMissingFileWithDefaults) {
  TempDir dir;
  mode_t previous = ::umask(022);  // the modes must not depend on the umask
  DiskPersistor persistor(dir / "a/b/config.json");
  EXPECT_FALSE(persistor.Exists());
  Note note;
  auto loaded = persistor.Load(note);
  ::umask(previous);
  // Asserted only after the umask is restored, since a failing ASSERT returns at once and would
  // leave the changed umask to later tests.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(FileMode(dir / "a"), 0700u);
  EXPECT_EQ(FileMode(dir / "a/b"), 0700u);
  EXPECT_EQ(FileMode(dir / "a/b/config.json"), 0600u);
  EXPECT_EQ(ReadFile(dir / "a/b/config.json"), R"({"text":"default"})");
  EXPECT_TRUE(persistor.Exists());
  EXPECT_EQ(FolderEntries(dir / "a/b"), std::vector<std::string>{"config.json"});

  // An existing file is read, not replaced.
  WriteFile(dir / "a/b/config.json", R"({"text":"stored"})");
  Note again;
  ASSERT_TRUE(persistor.Load(again));
  EXPECT_EQ(again.text, "stored");
}

TEST(DiskPersistor, UndecodableFileIsReportedAndKept) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"truncated", R"({"text":"sto)"},
      {"not JSON", "text = stored\n"},
      {"wrong type", R"({"text":42})"},
      {"an array", "[]"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "config.json", c.content);
    DiskPersistor persistor(dir / "config.json");
    Note note;
    auto loaded = persistor.Load(note);
    ASSERT_FALSE(loaded) << c.name;
    // The error text must name the file, so that a user can tell which one to repair.
    EXPECT_NE(loaded.error().Text().find(dir / "config.json"), std::string::npos) << c.name;
    EXPECT_EQ(note.text, "default") << c.name;
    EXPECT_EQ(ReadFile(dir / "config.json"), c.content) << c.name;
  }
}

TEST(DiskPersistor, HugeFileIsRefusedNotRead) {
  TempDir dir;
  int fd = ::open((dir / "config.json").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // One byte above the limit is the smallest size that must be refused.
  ASSERT_EQ(::ftruncate(fd, DiskPersistor::kMaxFileSize + 1), 0);  // sparse: costs no disk
  ::close(fd);
  Note note;
  auto loaded = DiskPersistor(dir / "config.json").Load(note);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().As<FileError>()->Code(), EFBIG);
  struct stat status {};
  ::stat((dir / "config.json").c_str(), &status);
  // An unchanged size shows that the file was neither cut short nor replaced with defaults.
  EXPECT_EQ(static_cast<size_t>(status.st_size), DiskPersistor::kMaxFileSize + 1);
}

TEST(DiskPersistor, FolderInPlaceOfFileIsAnError) {
  TempDir dir;
  ::mkdir((dir / "config.json").c_str(), 0700);
  Note note;
  auto loaded = DiskPersistor(dir / "config.json").Load(note);
  ASSERT_FALSE(loaded);
  // The caller gets the precise cause, EISDIR, and not a decoding error.
  EXPECT_EQ(loaded.error().As<FileError>()->Code(), EISDIR);
}

TEST(DiskPersistor, PermissionFailuresAreReturnedUntouched) {
  if (RunningAsRoot()) GTEST_SKIP() << "permission checks do not apply to root";
  TempDir dir;
  WriteFile(dir / "config.json", R"({"text":"stored"})");
  ::chmod((dir / "config.json").c_str(), 0200);  // write-only: unreadable
  Note note;
  auto loaded = DiskPersistor(dir / "config.json").Load(note);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().As<FileError>()->Code(), EACCES);
  ::chmod((dir / "config.json").c_str(), 0600);
  EXPECT_EQ(ReadFile(dir / "config.json"), R"({"text":"stored"})");

  // A folder we may not enter: neither the folder nor a file is created.
  ::mkdir((dir / "locked").c_str(), 0500);
  // Mode 0500 still allows entering and listing the folder; what it denies is creating sub inside
  // it. Load must stop there with EACCES.
  auto blocked = DiskPersistor(dir / "locked/sub/config.json").Load(note);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().As<FileError>()->Code(), EACCES);
  ::chmod((dir / "locked").c_str(), 0700);
  EXPECT_TRUE(FolderEntries(dir / "locked").empty());
}

TEST(DiskPersistor, SaveReplacesWholeFileOwnerOnly) {
  TempDir dir;
  // The old content is 10000 bytes, so any tail left over would show. The file is then made 0644,
  // and the save must end at 0600 rather than inherit that mode.
  WriteFile(dir / "config.json", std::string(10000, 'x'));  // longer than the new content
  ::chmod((dir / "config.json").c_str(), 0644);
  Note note;
  note.text = "new";
  ASSERT_TRUE(DiskPersistor(dir / "config.json").Save(note));
  EXPECT_EQ(ReadFile(dir / "config.json"), R"({"text":"new"})");
  EXPECT_EQ(FileMode(dir / "config.json"), 0600u);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"config.json"});
}

TEST(DiskPersistor, SaveThroughSymbolicLinkKeepsTheLink) {
  TempDir dir;
  ::mkdir((dir / "real").c_str(), 0700);
  WriteFile(dir / "real/config.json", R"({"text":"old"})");
  // The link target is relative, so it has to be resolved against the folder of the link and not
  // the working directory of the test.
  ASSERT_EQ(::symlink("real/config.json", (dir / "config.json").c_str()), 0);
  Note note;
  note.text = "new";
  ASSERT_TRUE(DiskPersistor(dir / "config.json").Save(note));
  // lstat describes the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a plain file.
  struct stat status {};
  ::lstat((dir / "config.json").c_str(), &status);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadFile(dir / "real/config.json"), R"({"text":"new"})");
}

// A write that runs out of room (here: the file size limit, which bites
// root too) leaves the old file whole and no temporary file behind.
TEST(DiskPersistor, FailedSaveKeepsOldFile) {
  TempDir dir;
  const std::string old = R"({"text":"old"})";
  WriteFile(dir / "config.json", old);
  // The size limit applies to a whole process, so a child takes it and the test runner keeps
  // writing normally.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Files may grow to 64 bytes while the note needs over 1000. With SIGXFSZ ignored, the write
    // returns EFBIG instead of killing the child. The child leaves through _exit, which runs no
    // destructors, so its copy of dir does not clean up the folder the parent still examines.
    struct rlimit limit {64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Note note;
    note.text = std::string(1000, 'n');
    auto saved = DiskPersistor(dir / "config.json").Save(note);
    ::_exit(!saved && saved.error().As<FileError>() && saved.error().As<FileError>()->Code() == EFBIG ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail as expected";
  EXPECT_EQ(ReadFile(dir / "config.json"), old);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"config.json"});
}

TEST(DiskPersistor, SaveIntoMissingFolderFails) {
  TempDir dir;
  Note note;
  // Unlike Load, Save does not create folders, so a missing one surfaces as ENOENT.
  auto saved = DiskPersistor(dir / "missing/config.json").Save(note);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().As<FileError>()->Code(), ENOENT);
}

TEST(FileHelpers, CreateWithoutReplaceKeepsAnExistingFile) {
  TempDir dir;
  WriteFile(dir / "f", "theirs");
  // Without replace, a file already at the path wins: the call reports EEXIST, the other content
  // stays, and the temporary file is removed as well.
  auto written = WriteFileAtomically(dir / "f", "ours", /*replace=*/false);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().As<FileError>()->Code(), EEXIST);
  EXPECT_EQ(ReadFile(dir / "f"), "theirs");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace qn::sdk::config
