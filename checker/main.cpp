// zhuyin-check: checks phonetic tables as the program loads them (table_check.h).
#include "checker/table_check.h"
#include "lookup/console.h"
#include "lookup/table_file.h"

#include <exception>
#include <string>

int main(int argc, char** argv) {
  std::string out, err;
  int status = 2;
  try {
    status = checker::Run(lookup::console::Arguments(argc, argv), lookup::GetCurrentDir(),
                          checker::LanguageOf(lookup::console::UserLocale()), out, err);
  } catch (const std::exception& e) {
    err += std::string("zhuyin-check: ") + e.what() + "\n";
  }
  lookup::console::Write(stdout, out);
  lookup::console::Write(stderr, err);
  return status;
}
