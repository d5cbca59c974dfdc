#include "sdk/terminal/prompt.h"

#include <utf8proc.h>

#include <charconv>

#include "sdk/i18n/translate.h"
#include "sdk/terminal/color.h"

namespace qn::sdk::terminal {
namespace {

using i18n::T;

// The first test covers the white space below 0x100, so the category lookup serves wider
// characters such as U+3000, the ideographic space.
bool IsSpace(utf8proc_int32_t c) {
  if (c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0) return true;
  if (c < 0x100) return false;
  auto category = utf8proc_category(c);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

// The text without leading and trailing white space, Unicode white space
// included. Invalid UTF-8 is never white space and is kept as it is.
std::string TrimSpace(std::string_view text) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  // begin starts at the text's size to mean "nothing found yet" and end at 0, so a text of blanks
  // alone fails begin < end and gives an empty string. For "  ab " the loop leaves begin at 2 and
  // end at 4.
  std::size_t begin = text.size(), end = 0, pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t c = -1;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
    std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 1;
    if (n <= 0 || !IsSpace(c)) {
      if (begin == text.size()) begin = pos;
      end = pos + length;
    }
    pos += length;
  }
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

// The hint written before a free question is asked again.
std::string RetryHint(const Error& failure) {
  if (IsInputError(failure, InputError::Empty)) return T("Please enter value.");
  if (IsInputError(failure, InputError::NotNumber)) return T("Please enter a valid number.");
  if (IsInputError(failure, InputError::NotFloatNumber)) return T("Please enter a valid floating number.");
  if (IsInputError(failure, InputError::NotBool)) return T("Please enter 'y', 'n', 'yes' or 'no'.");
  return failure.Text();
}

// Turns the 1-based number a person types into an index: with three choices "+2" gives 1, while
// "0" and "4" are out of range. The plus sign is cut off first because from_chars does not take
// one. A number too big for long long counts as not a number.
Result<std::size_t> ParseChoice(std::string_view answer, std::size_t count) {
  std::string_view number = answer;
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || ec != std::errc() || end != number.data() + number.size()) {
    return Fail(InputErrorRecord(InputError::NotNumber));
  }
  if (value < 1 || static_cast<unsigned long long>(value) > count) return Fail(InputErrorRecord(InputError::OutOfRange));
  return static_cast<std::size_t>(value - 1);
}

}  // namespace

Prompt::Prompt(std::string message, std::vector<std::string> choices, PromptOptions options, Input reader,
               std::ostream& writer)
    : message_(std::move(message)),
      choices_(std::move(choices)),
      options_(std::move(options)),
      reader_(reader),
      writer_(writer) {}

Status Prompt::Resolve(Destination destination) {
  if (choices_.empty()) return ResolveFree(destination);
  auto* const* text = std::get_if<std::string*>(&destination);
  // The variant must hold a plain text pointer; an any is refused here even if it holds a string.
  if (text == nullptr) {
    return Fail(message_ + " (unsupported destination type: " + DestinationTypeName(destination) + ")");
  }
  if (*text == nullptr) return Fail(message_ + " (invalid destination: nil)");
  return ResolveChoice(**text, destination);
}

Result<std::string> Prompt::FreeQuestion(const Destination& destination) const {
  // The check comes first because reading the default further down needs a usable variable.
  if (auto valid = CheckDestination(destination); !valid) {
    return Fail(message_ + " (" + valid.error().Text() + ")");
  }
  if (options_.HideDefault) return message_;
  if (IsBoolDestination(destination)) {
    if (options_.Required) return message_ + " [y/n]";
    return message_ + (BoolDefault(destination) ? " [Y/n]" : " [y/N]");
  }
  if (!options_.Required) return message_ + " (" + DefaultText(destination) + ")";
  return message_;
}

Result<std::string> Prompt::ChoiceQuestion(const Destination& destination) const {
  // std::get relies on Resolve, which has already made sure of a non-null text pointer.
  const std::string& current = *std::get<std::string*>(destination);
  std::string question = message_;
  std::optional<std::size_t> default_number;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    question += "\n" + std::to_string(i + 1) + ". " + choices_[i];
    // Among equal choices the last match gives the number shown; a value that matches none leaves
    // the brackets empty.
    if (choices_[i] == current) default_number = i + 1;
  }
  question += T("\nEnter a number");
  if (options_.HideDefault || options_.Required) return question;
  return question + (default_number ? " (" + std::to_string(*default_number) + ")" : " ()");
}

Result<std::string> Prompt::ReadLine() {
  std::string line;
  char c;
  // Reading byte by byte stops right at the line break, so what follows stays in the stream for
  // the next question.
  while (reader_.stream.get(c)) {
    if (c == '\n') return TrimSpace(line);
    line += c;
  }
  return Fail(reader_.stream.eof() ? kEndOfInput : "input could not be read");
}

Result<std::string> Prompt::ReadAnswer(std::string_view question) {
  writer_ << question << PromptColor(">") << ' ';
  writer_.flush();
  bool interactive = reader_.IsConsole();
  Result<std::string> answer;
  if (options_.HideInput) {
    answer = interactive ? ReadHiddenLine(reader_.stream, *reader_.fd) : ReadLine();
    writer_ << '\n';  // the person's line break was not echoed
  } else {
    answer = ReadLine();
    // A transcript of piped input shows each answer after its question.
    if (answer && !interactive) writer_ << *answer << '\n';
  }
  writer_.flush();
  if (!answer) return Fail(InputReadError(T("Could not read from input: ") + answer.error().Text()));
  return answer;
}

void Prompt::WriteHint(std::string_view hint) {
  writer_ << FailureColor(hint) << '\n';
  writer_.flush();
}

Status Prompt::ResolveFree(const Destination& destination) {
  auto question = FreeQuestion(destination);
  if (!question) return std::unexpected(question.error());
  while (true) {
    auto answer = ReadAnswer(*question);
    // A failed read ends the prompt even without NoLoop, since asking again on a closed input
    // could go on forever.
    if (!answer) return std::unexpected(answer.error());
    Status result;
    if (!answer->empty()) {
      if (options_.ValidateFunc) result = options_.ValidateFunc(*answer);
      if (result) result = StoreAnswer(destination, *answer);
    } else if (options_.Required) {
      result = Fail(InputErrorRecord(InputError::Empty));
    }
    if (result || options_.NoLoop) return result;
    WriteHint(RetryHint(result.error()));
  }
}

Status Prompt::ResolveChoice(std::string& destination, const Destination& original) {
  auto question = ChoiceQuestion(original);
  if (!question) return std::unexpected(question.error());
  while (true) {
    auto answer = ReadAnswer(*question);
    if (!answer) return std::unexpected(answer.error());
    // Starts as a failure so that an accepted empty answer, which picks nothing, skips the
    // assignment below. This placeholder error is not returned.
    Result<std::size_t> picked = std::unexpected(Error("no choice"));
    Status result;
    if (!answer->empty()) {
      picked = ParseChoice(*answer, choices_.size());
      if (!picked) result = std::unexpected(picked.error());
    } else if (options_.Required) {
      result = Fail(InputErrorRecord(InputError::Empty));
    }
    if (result) {
      if (picked) destination = choices_[*picked];
      return result;
    }
    if (options_.NoLoop) return result;
    WriteHint(T("Please enter a number between 1 to {{.Count}}.", {{"Count", std::to_string(choices_.size())}}));
  }
}

}  // namespace qn::sdk::terminal
