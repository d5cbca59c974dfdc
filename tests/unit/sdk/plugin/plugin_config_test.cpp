/*
 * Runs PluginConfig against real files in a temporary folder: a test seeds JSON text through
 * Store, calls getters or setters, then checks the value, the error text or the bytes on disk.
 * Loading is lazy. Construction leaves the disk alone, and the first access reads the file or
 * creates it, so checks on the file come after such a call. Load failures go to a callback that
 * Store collects; the last test passes no callback and expects the process to exit. A failed
 * conversion returns its error beside a value, while a failed save is the result of Set itself.
 */
#include "sdk/plugin/plugin_config.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "sdk/config/paths.h"
#include "support/process.h"
#include "unit/sdk/config/config_fixtures.h"

namespace qn::sdk::plugin {
namespace {

using nlohmann::json;
using qn::testing::ReadFile;
using qn::testing::TempDir;
using qn::testing::WriteFile;

// A store over dir/plugins/qn/config.json holding `content` (no file when
// content is empty); load failures are collected, not fatal.
struct Store {
  // Member order matters: path is built from dir, and destruction runs in reverse, so config goes
  // before the error list its callback writes to, and the folder goes last.
  TempDir dir;
  std::string path = dir / "plugins/qn/config.json";
  std::vector<std::string> loadErrors;
  std::unique_ptr<PluginConfig> config;
  explicit Store(const std::string& content = "") {
    if (!content.empty()) {
      std::filesystem::create_directories(dir / "plugins/qn");
      WriteFile(path, content);
    }
    // The callback captures this, so a Store has to stay where it was constructed.
    config = std::make_unique<PluginConfig>(path, [this](const Error& e) { loadErrors.push_back(e.Text()); });
  }
};

TEST(PluginConfig, FirstUseCreatesEmptyFile) {
  Store s;
  EXPECT_FALSE(config::FileExists(s.path));
  // This read triggers the load that creates the file; the checks below depend on it.
  EXPECT_FALSE(s.config->Get("anything").has_value());
  EXPECT_EQ(ReadFile(s.path), "{}");
  // Owner-only access: 0700 on the folder and 0600 on the file.
  EXPECT_EQ(config::testing::FileMode(s.dir / "plugins/qn"), 0700u);
  EXPECT_EQ(config::testing::FileMode(s.path), 0600u);
}

TEST(PluginConfig, SetAndEraseRewriteSortedFile) {
  Store s(R"({"zeta":1,"alpha":"a"})");
  ASSERT_TRUE(s.config->Set("mid", json{{"y", "<b>&"}, {"x", json::array({1.5, true, nullptr})}}));
  EXPECT_EQ(ReadFile(s.path), R"({
  "alpha": "a",
  "mid": {
    "x": [
      1.5,
      true,
      null
    ],
    "y": "\u003cb\u003e\u0026"
  },
  "zeta": 1
})");
  ASSERT_TRUE(s.config->Erase("mid"));
  // Erasing a key that is absent counts as success.
  ASSERT_TRUE(s.config->Erase("never-there"));
  EXPECT_EQ(ReadFile(s.path), "{\n  \"alpha\": \"a\",\n  \"zeta\": 1\n}");
  EXPECT_TRUE(s.loadErrors.empty());
}

TEST(PluginConfig, GetExistsAndDefaults) {
  Store s(R"({"n":null,"s":"v"})");
  EXPECT_FALSE(s.config->Exists("n"));  // a stored null counts as nothing
  EXPECT_FALSE(s.config->Exists("missing"));
  EXPECT_TRUE(s.config->Exists("s"));
  EXPECT_EQ(s.config->GetWithDefault("n", "d"), "d");
  EXPECT_EQ(s.config->GetWithDefault("s", "d"), "v");
  // A missing key gives the default with no error. ok() is what tells this apart from a failed
  // conversion, which also gives the default.
  auto missing = s.config->GetIntWithDefault("missing", 7);
  EXPECT_EQ(missing.value, 7);
  EXPECT_TRUE(missing.ok());
}

TEST(PluginConfig, ScalarConversions) {
  Store s(R"({"f39":3.9,"fneg":-3.9,"one":1,"half":0.5,"big":1e21,"tiny":1e-7,"t":true,"hex":"0x1f",
              "HEX":"-0X1F","oct":"017","dec":"-42","bad":"12abc","s1":"T","s0":"False","sfl":"1.5e3",
              "splus":"+2.5","sinf":"inf","over":"2147483648","edge":"-2147483648","fhuge":3e10})");
  auto& c = *s.config;
  EXPECT_EQ(c.GetInt("f39").value, 3);  // truncated toward zero
  EXPECT_EQ(c.GetInt("fneg").value, -3);
  // The prefix of a string picks the base, after an optional sign: 0x1f is 1*16+15 = 31, and 017
  // is 1*8+7 = 15.
  EXPECT_EQ(c.GetInt("hex").value, 31);
  EXPECT_EQ(c.GetInt("HEX").value, -31);
  EXPECT_EQ(c.GetInt("oct").value, 15);
  EXPECT_EQ(c.GetInt("dec").value, -42);
  // The lowest 32-bit value still fits. "over" holds 2147483648, one past the highest, and fails
  // in the table below.
  EXPECT_EQ(c.GetInt("edge").value, -2147483648);
  EXPECT_EQ(c.GetString("one").value, "1");
  EXPECT_EQ(c.GetString("half").value, "0.5");
  // Numbers become plain decimals without an exponent, so 1e21 is a 1 followed by 21 zeros.
  EXPECT_EQ(c.GetString("big").value, "1000000000000000000000");
  EXPECT_EQ(c.GetString("tiny").value, "0.0000001");
  EXPECT_EQ(c.GetString("t").value, "true");
  EXPECT_EQ(c.GetBool("s1").value, true);
  EXPECT_EQ(c.GetBool("s0").value, false);
  EXPECT_EQ(c.GetFloat("sfl").value, 1500.0);
  EXPECT_EQ(c.GetFloat("splus").value, 2.5);
  // Hex text converts to an integer but not to a float.
  EXPECT_EQ(c.GetFloat("hex").ok(), false);

  // Values that do not convert: the default and the typed error.
  // clang-format off
  struct Case {
    // The getters run while the array is initialised, so each entry already holds its outcome when
    // the loop starts.
    TypedValue<std::int32_t> got;
    const char* text;
  } failures[] = {
      {c.GetIntWithDefault("bad", 9), "plugin config: invalid type of value for key 'bad', expected type int, but got string"},
      {c.GetIntWithDefault("over", 9), "plugin config: invalid type of value for key 'over', expected type int, but got string"},
      {c.GetIntWithDefault("fhuge", 9), "plugin config: invalid type of value for key 'fhuge', expected type int, but got float64"},
      {c.GetIntWithDefault("t", 9), "plugin config: invalid type of value for key 't', expected type int, but got bool"},
  };
  // clang-format on
  for (const auto& f : failures) {
    EXPECT_EQ(f.got.value, 9) << f.text;
    ASSERT_TRUE(f.got.error.has_value()) << f.text;
    EXPECT_EQ(f.got.error->Text(), f.text);
    // As reaches the concrete error type, so a caller can read the expected type without parsing
    // the message.
    EXPECT_EQ(f.got.error->As<PluginConfigInvalidTypeError>()->ExpectedType, "int");
  }
  EXPECT_EQ(c.GetFloatWithDefault("sinf", 2).error->Text(),
            "plugin config: invalid type of value for key 'sinf', expected type float, but got string");
  // A JSON number does not convert to bool, not even 1, and the message calls it float64 although
  // it was written as an integer.
  EXPECT_EQ(c.GetBool("one").error->Text(),
            "plugin config: invalid type of value for key 'one', expected type bool, but got float64");
}

TEST(PluginConfig, ListAndMapGetters) {
  Store s(R"({"strs":["a",1,true],"mixed":["a",{"k":1}],"ints":[1,"0x10",2.7],"floats":[1,"2.5"],
              "obj":{"a":"x","b":2},"deep":{"a":[1]},"scalar":"x"})");
  auto& c = *s.config;
  // Elements follow the scalar rules one by one: 1 becomes "1" and true becomes "true".
  EXPECT_EQ(c.GetStringSlice("strs").value, (std::vector<std::string>{"a", "1", "true"}));
  auto mixed = c.GetStringSlice("mixed");
  EXPECT_TRUE(mixed.value.empty());  // one bad element fails the whole list
  EXPECT_EQ(mixed.error->Text(),
            "plugin config: invalid type of value for key 'mixed', expected type []string, but got []interface {}");
  // "0x10" is read as 16 and 2.7 is cut to 2, as for single integers.
  EXPECT_EQ(c.GetIntSlice("ints").value, (std::vector<std::int32_t>{1, 16, 2}));
  EXPECT_EQ(c.GetFloatSlice("floats").value, (std::vector<double>{1, 2.5}));
  EXPECT_EQ(c.GetIntSlice("scalar").error->Text(),
            "plugin config: invalid type of value for key 'scalar', expected type []int, but got string");
  EXPECT_TRUE(c.GetFloatSlice("missing").ok());

  // nlohmann compares numbers across integer and float types, so 2 equals 2.0 here.
  EXPECT_EQ(c.GetStringMap("obj").value, json::parse(R"({"a":"x","b":2.0})"));
  EXPECT_EQ(c.GetStringMap("scalar").error->Text(),
            "plugin config: invalid type of value for key 'scalar', expected type map[string]interface{}, but got string");
  EXPECT_EQ(c.GetStringMapString("obj").value, (std::map<std::string, std::string>{{"a", "x"}, {"b", "2"}}));
  auto deep = c.GetStringMapString("deep");
  // As with lists, one value that does not convert leaves the result empty rather than partly
  // filled.
  EXPECT_TRUE(deep.value.empty());
  EXPECT_EQ(deep.error->Text(),
            "plugin config: invalid type of value for key 'deep', expected type map[string]string, but got map[string]interface {}");
  EXPECT_TRUE(c.GetStringMapString("missing").ok());
}

TEST(PluginConfig, BadFileIsReportedAndKept) {
  // Two of these are broken JSON; the array and the string are valid JSON but not an object, which
  // is refused as well.
  for (std::string content : {"not json", "[1,2]", "{\"a\":", "\"text\""}) {
    Store s(content);
    EXPECT_FALSE(s.config->Exists("a"));
    // Reading triggers the load, and the failure is reported once.
    EXPECT_EQ(s.loadErrors.size(), 1u) << content;
    EXPECT_EQ(ReadFile(s.path), content);
  }
}

TEST(PluginConfig, FailedSaveKeepsChangeInMemory) {
  Store s;
  s.config->Get("x");  // loaded
  // Putting a plain file in the folder's place makes the save fail whatever permissions the test
  // runs with. The load above had to succeed first, so that only saving can fail.
  std::filesystem::remove_all(s.dir / "plugins/qn");
  WriteFile(s.dir / "plugins/qn", "a file where the folder was");
  auto set = s.config->Set("k", "v");
  ASSERT_FALSE(set);
  // The cause names what could not be made, and where.
  EXPECT_EQ(set.error().Text(),
            "Unable to save plugin config: create a temporary file in " + (s.dir / "plugins/qn") + ": Not a directory");
  // The new value stays readable although Set failed, so a failed Set does not mean the old value
  // is back.
  EXPECT_EQ(s.config->GetString("k").value, "v");
}

TEST(PluginConfig, LoadFailureStopsProcessByDefault) {
  TempDir dir;
  WriteFile(dir / "config.json", "{broken");
  // EXPECT_EXIT runs the block in a child process, so the exit does not end the test run, and
  // matches the pattern against what the child wrote to stderr.
  EXPECT_EXIT(
      {
        PluginConfig config(dir / "config.json");
        config.Get("a");
      },
      ::testing::ExitedWithCode(1), "decode .*config.json: ");
}

}  // namespace
}  // namespace qn::sdk::plugin
