// zhuyin-check: checks phonetic tables as the program loads them (table_check.h).
#include "checker/console.h"
#include "checker/table_check.h"
#include "lookup/table_file.h"

#include <algorithm>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  checker::console::UseUserLocale();
  const std::vector<std::string> args = checker::console::Arguments(argc, argv);
  // --utf8 is the writer's; options end at "--".
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  // The writers are made before Run reads the options, so --utf8 is looked for here; Run skips it,
  // and a "--utf8" after "--" names a file.
  const bool utf8 = std::find(args.begin(), optionsEnd, "--utf8") != optionsEnd;
  const std::unique_ptr<checker::Output> out = checker::console::Writer(stdout, utf8);
  const std::unique_ptr<checker::Output> err = checker::console::Writer(stderr, utf8);
  // When Run throws, this 2 (the status for a file that could not be read) is returned; otherwise
  // Run's 0, 1 or 2 is.
  int status = 2;
  try {
    status = checker::Run(args, lookup::GetCurrentDir(),
                          checker::LanguageOf(checker::console::UserLocale()), *out, *err);
  } catch (const std::exception& e) {
    err->Write(std::string("zhuyin-check: ") + e.what() + "\n");
  }
  return status;
}
