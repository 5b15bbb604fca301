// zhuyin-check: checks phonetic tables as the program loads them (table_check.h).
#include "checker/console.h"
#include "checker/table_check.h"
#include "lookup/table_file.h"

#include <exception>
#include <string>

int main(int argc, char** argv) {
  std::string out, err;
  int status = 2;
  try {
    status = checker::Run(checker::console::Arguments(argc, argv), lookup::GetCurrentDir(),
                          checker::LanguageOf(checker::console::UserLocale()), out, err);
  } catch (const std::exception& e) {
    err += std::string("zhuyin-check: ") + e.what() + "\n";
  }
  checker::console::Write(stdout, out);
  checker::console::Write(stderr, err);
  return status;
}
