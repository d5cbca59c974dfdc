#include "sdk/config/core_config.h"

#include <utf8proc.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sdk/config/cf_config_accessor.h"
#include "sdk/config/disk_persistor.h"
#include "sdk/config/env.h"
#include "sdk/config/paths.h"
#include "sdk/config/token_claims.h"
#include "sdk/config/version.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::config {
namespace {

// The last function stamps the stored form of this SDK's version on a record.
const MainRecord::Codec kMainCodec{
    &EncodeQRConfig,
    &DecodeQRConfig,
    [](QRConfigData& d) { d.SDKVersion = StoredVersion(kSDKVersion); },
};

// How long a renewal waits for another one when requests have no time limit.
constexpr int kDefaultLockWaitSeconds = 30;

// Room taken beyond the session file's present size for the renewed tokens,
// which may come back longer than the ones they replace.
constexpr std::size_t kRoomForNewTokens = 16 * 1024;

// Unlocked, a run whose refresh token was just spent by another run looks
// for the session that run saves this long (in steps of the second figure).
constexpr std::chrono::milliseconds kUnlockedSaveWait{2000};
constexpr std::chrono::milliseconds kUnlockedSaveStep{25};

// A token of the session, read or written: from now on it is masked by value
// in everything the program prints or traces.
std::string KnownSecret(std::string token) {
  trace::MaskValue(token);
  return token;
}

// An access token whose expiry claim has passed, or that has none.
bool HasExpired(const std::string& token) {
  auto expiry = NewIAMTokenInfo(token).Expiry.Time();
  // Equality counts as expired, and there is no margin: a token with one second left is still
  // taken as valid here.
  return expiry <= std::chrono::system_clock::now();
}

// Unicode case folding, so names compare as the host compares them.
std::string FoldCase(const std::string& text) {
  utf8proc_uint8_t* folded = nullptr;
  // The length is passed explicitly, so the text needs no terminating zero. The result is a buffer
  // that utf8proc allocates and this function must free.
  auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                             static_cast<utf8proc_ssize_t>(text.size()), &folded,
                             static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD | UTF8PROC_STABLE));
  if (length < 0) {  // not UTF-8: fold the ASCII letters only
    std::string lower = text;
    // Bytes outside A to Z stay as they are, so two names that are not UTF-8 match only if those
    // bytes are equal.
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  // The text is copied out by its length before the buffer is released.
  std::string out(reinterpret_cast<char*>(folded), static_cast<size_t>(length));
  std::free(folded);
  return out;
}

// The file read for a few settings only: its record through the quick
// decode, the file left as it is (nothing is created in its place).
class QuickRecordFile final : public DataInterface {
 public:
  Result<std::string> Marshal() const override { return Fail("a quick read creates no file"); }
  Status Unmarshal(std::string_view content) override {
    record = DecodeQRConfigQuickly(content);
    if (!record) return Fail("the file does not read quickly");
    return {};
  }

  std::optional<QRConfigData> record;
};

// The file's record when it is there and decodes quickly; none otherwise.
std::optional<QRConfigData> ReadQuickly(Persistor& storage) {
  if (!storage.Exists()) return std::nullopt;
  QuickRecordFile file;
  if (!storage.Load(file)) return std::nullopt;
  return std::move(file.record);
}

class Repository final : public ReadWriter {
 public:
  Repository(std::shared_ptr<Persistor> cfPersistor, std::shared_ptr<Persistor> persistor, ErrorHandler handler)
      : storage_(persistor),
        main_(std::move(persistor), handler, QRConfigData{}, kMainCodec),
        cf_(std::move(cfPersistor), handler, main_) {}

  template <class F>
  auto Read(F&& read) const {
    return main_.Read(std::forward<F>(read));
  }
  template <class T>
  T Get(T QRConfigData::*field) const {
    return main_.Read([field](const QRConfigData& d) { return d.*field; });
  }
  // The settings every start reads before a command runs (the locale, the
  // trace), which the overview, help and a usage error need alone: until
  // the session is read in full, they come from a quick read of the file
  // that keeps nothing, made when the file decodes as the full read would
  // decode it. An absent file (the full read creates it) and one that does
  // not decode quickly are read in full, failures and all.
  template <class T>
  T StartSetting(T QRConfigData::*field) const {
    if (!main_.Loaded()) {
      std::call_once(quick_once_, [this] { quick_ = ReadQuickly(*storage_); });
      if (quick_) return (*quick_).*field;
    }
    return Get(field);
  }
  template <class T>
  void Set(T QRConfigData::*field, const T& value) {
    main_.Write([&](QRConfigData& d) { d.*field = value; });
  }

  std::string APIEndpoint() const override { return Get(&QRConfigData::APIEndpoint); }
  bool HasAPIEndpoint() const override { return !APIEndpoint().empty(); }
  std::string ConsoleEndpoint() const override { return Get(&QRConfigData::ConsoleEndpoint); }
  std::string CloudType() const override { return Get(&QRConfigData::CloudType); }
  std::string CloudName() const override { return Get(&QRConfigData::CloudName); }
  config::Region CurrentRegion() const override {
    return Read([](const QRConfigData& d) { return config::Region{d.RegionID, d.Region}; });
  }
  bool HasTargetedRegion() const override { return !CurrentRegion().Name.empty(); }
  std::string IAMEndpoint() const override { return Get(&QRConfigData::IAMEndpoint); }
  std::string IAMToken() const override { return KnownSecret(Get(&QRConfigData::IAMToken)); }
  std::string IAMRefreshToken() const override { return KnownSecret(Get(&QRConfigData::IAMRefreshToken)); }
  bool IsLoggedIn() const override { return !IAMToken().empty() || cf_.IsLoggedIn(); }
  bool IsLoggedInWithServiceID() const override {
    std::string token = IAMToken();
    return !token.empty() && NewIAMTokenInfo(token).SubjectType == "ServiceId";
  }
  std::string UserEmail() const override {
    std::string email = NewIAMTokenInfo(IAMToken()).UserEmail;
    return email.empty() ? cf_.UserEmail() : email;
  }
  std::string UserDisplayText() const override {
    auto info = NewIAMTokenInfo(IAMToken());
    return info.UserEmail.empty() ? info.Subject : info.UserEmail;
  }
  std::string IAMID() const override { return NewIAMTokenInfo(IAMToken()).IAMID; }
  config::Account CurrentAccount() const override { return Get(&QRConfigData::Account); }
  bool HasTargetedAccount() const override { return !CurrentAccount().GUID.empty(); }
  std::string QORAccountID() const override { return NewIAMTokenInfo(IAMToken()).Accounts.QORAccountID; }
  config::ResourceGroup CurrentResourceGroup() const override { return Get(&QRConfigData::ResourceGroup); }
  bool HasTargetedResourceGroup() const override {
    auto group = CurrentResourceGroup();
    return !group.GUID.empty() && !group.Name.empty();
  }
  bool HasTargetedCF() const override { return cf_.HasAPIEndpoint(); }
  bool HasTargetedPAXE() const override { return HasTargetedCF() && PAXETargeted(); }
  bool HasTargetedPublicCF() const override { return HasTargetedCF() && !PAXETargeted(); }
  bool PAXETargeted() const override { return Get(&QRConfigData::PAXETargeted); }
  std::string PAXEEnvID() const override { return Get(&QRConfigData::PAXEEnvID); }
  PluginRepoList PluginRepos() const override { return Get(&QRConfigData::PluginRepos); }
  std::optional<config::PluginRepo> PluginRepo(const std::string& name) const override {
    const std::string wanted = FoldCase(name);
    return Read([&](const QRConfigData& d) -> std::optional<config::PluginRepo> {
      if (!d.PluginRepos) return std::nullopt;
      for (const auto& repo : *d.PluginRepos) {
        if (FoldCase(repo.Name) == wanted) return repo;
      }
      return std::nullopt;
    });
  }
  bool IsSSLDisabled() const override { return Get(&QRConfigData::SSLDisabled); }
  std::string Locale() const override { return StartSetting(&QRConfigData::Locale); }
  std::string Trace() const override { return StartSetting(&QRConfigData::Trace); }
  std::string ColorEnabled() const override { return Get(&QRConfigData::ColorEnabled); }
  int HTTPTimeout() const override { return Get(&QRConfigData::HTTPTimeout); }
  std::string CLIInfoEndpoint() const override { return Get(&QRConfigData::CLIInfoEndpoint); }
  bool CheckCLIVersionDisabled() const override { return Get(&QRConfigData::CheckCLIVersionDisabled); }
  bool UsageStatsDisabled() const override { return Get(&QRConfigData::UsageStatsDisabled); }
  std::string SDKVersion() const override { return Get(&QRConfigData::SDKVersion); }
  std::chrono::nanoseconds UpdateCheckInterval() const override {
    return std::chrono::nanoseconds(Get(&QRConfigData::UpdateCheckInterval));
  }
  std::chrono::nanoseconds UpdateRetryCheckInterval() const override {
    return std::chrono::nanoseconds(Get(&QRConfigData::UpdateRetryCheckInterval));
  }
  std::chrono::nanoseconds UpdateNotificationInterval() const override {
    return std::chrono::nanoseconds(Get(&QRConfigData::UpdateNotificationInterval));
  }

  void SetAPIEndpoint(const std::string& v) override { Set(&QRConfigData::APIEndpoint, v); }
  void SetConsoleEndpoint(const std::string& v) override { Set(&QRConfigData::ConsoleEndpoint, v); }
  void SetCloudType(const std::string& v) override { Set(&QRConfigData::CloudType, v); }
  void SetCloudName(const std::string& v) override { Set(&QRConfigData::CloudName, v); }
  void SetRegion(const config::Region& region) override {
    // The name and the ID change in one Write, which keeps CurrentRegion from pairing a new name
    // with an old ID.
    main_.Write([&](QRConfigData& d) {
      d.Region = region.Name;
      d.RegionID = region.MCCPID;
    });
  }
  void SetIAMEndpoint(const std::string& v) override { Set(&QRConfigData::IAMEndpoint, v); }
  void SetIAMToken(const std::string& token) override {
    // The text beside the member names the token's key, as in the side file's accessor, and the
    // token is masked before it is written.
    main_.WriteToken(&QRConfigData::IAMToken, "IAMToken", KnownSecret(token));
  }
  void SetIAMRefreshToken(const std::string& token) override {
    main_.WriteToken(&QRConfigData::IAMRefreshToken, "IAMRefreshToken", KnownSecret(token));
  }
  void SetAccount(const config::Account& v) override { Set(&QRConfigData::Account, v); }
  void SetResourceGroup(const config::ResourceGroup& v) override { Set(&QRConfigData::ResourceGroup, v); }
  void SetPAXETargeted(bool v) override { Set(&QRConfigData::PAXETargeted, v); }
  void SetPAXEEnvID(const std::string& v) override { Set(&QRConfigData::PAXEEnvID, v); }
  void SetPluginRepo(const config::PluginRepo& repo) override {
    main_.Write([&](QRConfigData& d) {
      // The first repository creates the list. There is no check for duplicates: adding a name
      // twice keeps both entries, and PluginRepo finds the earlier one.
      if (!d.PluginRepos) d.PluginRepos.emplace();
      d.PluginRepos->push_back(repo);
    });
  }
  void UnsetPluginRepo(const std::string& name) override {
    const std::string wanted = FoldCase(name);
    main_.Write([&](QRConfigData& d) {
      if (!d.PluginRepos) return;
      auto& repos = *d.PluginRepos;
      for (auto it = repos.begin(); it != repos.end(); ++it) {
        if (FoldCase(it->Name) == wanted) {
          // Erasing invalidates the iterator, so the callback must return at once. As a result a
          // single call removes one entry, the first match, even when the name is listed twice.
          repos.erase(it);
          return;
        }
      }
    });
  }
  void SetSSLDisabled(bool v) override {
    // The side file has its own copy of this setting, as it has of the locale, trace and color
    // settings below. Leaving out the second call would let the two files disagree.
    Set(&QRConfigData::SSLDisabled, v);
    cf_.SetSSLDisabled(v);
  }
  void SetLocale(const std::string& v) override {
    Set(&QRConfigData::Locale, v);
    cf_.SetLocale(v);
  }
  void SetTrace(const std::string& v) override {
    Set(&QRConfigData::Trace, v);
    cf_.SetTrace(v);
  }
  void SetColorEnabled(const std::string& v) override {
    Set(&QRConfigData::ColorEnabled, v);
    cf_.SetColorEnabled(v);
  }
  void SetHTTPTimeout(int v) override { Set(&QRConfigData::HTTPTimeout, static_cast<std::int32_t>(v)); }
  void SetCLIInfoEndpoint(const std::string& v) override { Set(&QRConfigData::CLIInfoEndpoint, v); }
  void SetCheckCLIVersionDisabled(bool v) override { Set(&QRConfigData::CheckCLIVersionDisabled, v); }
  void SetUsageStatsDisabled(bool v) override { Set(&QRConfigData::UsageStatsDisabled, v); }
  void SetUpdateCheckInterval(std::chrono::nanoseconds v) override {
    Set(&QRConfigData::UpdateCheckInterval, static_cast<std::int64_t>(v.count()));
  }
  void SetUpdateRetryCheckInterval(std::chrono::nanoseconds v) override {
    Set(&QRConfigData::UpdateRetryCheckInterval, static_cast<std::int64_t>(v.count()));
  }
  void SetUpdateNotificationInterval(std::chrono::nanoseconds v) override {
    Set(&QRConfigData::UpdateNotificationInterval, static_cast<std::int64_t>(v.count()));
  }

  void ClearSession() override {
    // The account and the resource group go with the tokens, while the endpoints and the region
    // stay. The side file's session is cleared afterwards in a Write of its own.
    main_.Write([](QRConfigData& d) {
      d.IAMToken.clear();
      d.IAMRefreshToken.clear();
      d.Account = {};
      d.ResourceGroup = {};
    });
    cf_.ClearSession();
  }

  void UnsetAPI() override {
    // The tokens, the account and the resource group are not touched here; ending the session is
    // the task of ClearSession.
    main_.Write([](QRConfigData& d) {
      d.APIEndpoint.clear();
      d.Region.clear();
      d.RegionID.clear();
      d.ConsoleEndpoint.clear();
      d.IAMEndpoint.clear();
      d.CloudName.clear();
      d.CloudType.clear();
    });
    main_.Write([](QRConfigData& d) { d.PAXETargeted = false; });
    main_.Write([](QRConfigData& d) { d.PAXEEnvID.clear(); });
    // This clears the side file's endpoints and then resets both PAXE keys of the main record once
    // more, which changes nothing after the two lines above.
    cf_.UnsetAPI();
  }

  Result<std::string> RenewIAMSession(const std::string& failed, const TokenRenewal& renew) override {
    // The wait for another renewal is bounded like a request (30 seconds
    // when no time limit is set): a stopped command must not hold up the
    // others for ever.
    const int limit = HTTPTimeoutSeconds(HTTPTimeout());
    const std::chrono::seconds wait(limit > 0 ? limit : kDefaultLockWaitSeconds);
    auto lock = main_.Storage().LockAcrossProcesses(wait);
    if (!lock) return std::unexpected(lock.error());
    main_.Reload();
    const std::string stored = IAMToken();
    if (!stored.empty() && stored != failed && !HasExpired(stored)) return stored;
    const std::string refresh_token = IAMRefreshToken();
    if (refresh_token.empty()) return Fail(SessionClosedError());
    // A refresh token is single-use: the room for the save is taken before
    // it is spent, so a full disk or a folder that cannot be written stops
    // the renewal here, with the session untouched.
    auto reserved = main_.Storage().Reserve(main_.TokenSaveSize() + kRoomForNewTokens);
    if (!reserved) return std::unexpected(reserved.error());

    Result<SessionTokens> renewed = renew(refresh_token);
    if (!renewed) {
      // Another run may have spent the refresh token first and saved what
      // it got: that session serves. Without a lock its save may still be
      // on its way.
      const auto deadline =
          std::chrono::steady_clock::now() + (lock->has_value() ? std::chrono::milliseconds(0) : kUnlockedSaveWait);
      for (;;) {
        main_.Reload();
        const std::string current = IAMToken();
        if (IAMRefreshToken() != refresh_token && !IAMRefreshToken().empty() && !current.empty() && current != failed &&
            !HasExpired(current)) {
          return current;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kUnlockedSaveStep);
      }
      return std::unexpected(renewed.error());
    }
    if (renewed->AccessToken.empty()) return std::string();
    KnownSecret(renewed->AccessToken);
    KnownSecret(renewed->RefreshToken);

    main_.Reload();
    if (IAMRefreshToken() != refresh_token) {
      // The host changed the session meanwhile: a logout stays a logout, a
      // new login stays that login.
      std::string current = IAMToken();
      if (IAMRefreshToken().empty() || current.empty()) return Fail(SessionClosedError());
      return current;
    }
    main_.WriteTokens({{&QRConfigData::IAMToken, "IAMToken", renewed->AccessToken},
                       {&QRConfigData::IAMRefreshToken, "IAMRefreshToken", renewed->RefreshToken}},
                      reserved->get());
    return renewed->AccessToken;
  }

  // The reference points to a member, so it is valid only as long as this object lives.
  config::CFConfig& CFConfig() override { return cf_; }

 private:
  std::shared_ptr<Persistor> storage_;
  mutable std::once_flag quick_once_;
  mutable std::optional<QRConfigData> quick_;
  // The order of these two members matters: cf_ refers to main_, so main_ has to be built first
  // and destroyed last.
  MainRecord main_;
  CFConfigAccessor cf_;
};

}  // namespace

std::unique_ptr<ReadWriter> NewCoreConfig(ErrorHandler errorHandler) {
  // The side file's persistor comes first. Both parameters have the same type, so the compiler
  // would not notice if they were swapped.
  return NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(CFConfigFilePath()),
                                    std::make_shared<DiskPersistor>(ConfigFilePath()), std::move(errorHandler));
}

std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cfPersistor,
                                                       std::shared_ptr<Persistor> persistor,
                                                       ErrorHandler errorHandler) {
  // The object is built in place on the heap and handed out by pointer, so the reference its
  // accessor holds to main_ stays valid when ownership moves.
  return std::make_unique<Repository>(std::move(cfPersistor), std::move(persistor), std::move(errorHandler));
}

}  // namespace qn::sdk::config
