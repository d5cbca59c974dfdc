// A command of a command-line application, the invocation an action
// receives, and the error that ends the process with a chosen exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/cli/flag.h"
#include "sdk/error.h"

namespace qn::sdk::cli {

class App;
class Invocation;

using Action = std::function<Status(Invocation&)>;

struct Command {
  std::string Name;
  std::vector<std::string> Aliases;
  std::string Category;
  std::string Description;
  std::string Usage;
  std::vector<Flag> Flags;
  cli::Action Action;
  // Instead of a Description: the message id of one (in static storage) and
  // what turns it into the text when help is shown.
  std::string_view description_id;
  std::string (*translate)(std::string_view id) = nullptr;

  std::string DescriptionText() const { return translate != nullptr ? translate(description_id) : Description; }

  bool HasName(std::string_view word) const {
    if (word == Name) return true;
    for (const auto& alias : Aliases)
      if (word == alias) return true;
    return false;
  }
};

// One call of a command: its parsed flags and positional arguments.
class Invocation {
 public:
  Invocation(const App& app, const Command& command, std::vector<std::optional<std::string>> values,
             std::vector<std::string> args)
      : app_(app), command_(command), values_(std::move(values)), args_(std::move(args)) {}

  const App& app() const { return app_; }
  const Command& command() const { return command_; }
  const std::vector<std::string>& Args() const { return args_; }

  // A flag is set when given under any of its names, also with an empty value.
  bool IsSet(std::string_view name) const { return Find(name) != nullptr; }
  // The value of a value flag, or "" when it was not given.
  std::string String(std::string_view name) const {
    const auto* value = Find(name);
    return value ? *value : std::string();
  }
  // Whether a switch is on.
  bool Bool(std::string_view name) const { return String(name) == "true"; }

 private:
  const std::string* Find(std::string_view name) const {
    for (size_t i = 0; i < command_.Flags.size() && i < values_.size(); ++i)
      if (values_[i] && command_.Flags[i].HasName(name)) return &*values_[i];
    return nullptr;
  }

  const App& app_;
  const Command& command_;
  std::vector<std::optional<std::string>> values_;
  std::vector<std::string> args_;
};

// Ends the run with `status`; a non-empty message goes to the error stream first.
class ExitError : public ErrorRecord {
 public:
  ExitError(int status, std::string message) : status_(status), message_(std::move(message)) {}
  std::string Text() const override { return message_; }
  int status() const { return status_; }

 private:
  int status_;
  std::string message_;
};

}  // namespace qn::sdk::cli
