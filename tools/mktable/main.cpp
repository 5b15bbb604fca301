// mktable: writes the bundled phonetic table from the CNS 11643 open data.
//
//   mktable [-o FILE] [CNS_FOLDER]
//
// CNS_FOLDER holds CNS_phonetic.txt and CNS2UNICODE_BMP.txt (default: the folder this build was
// configured with). The table goes to FILE, or to standard output; what was kept and left out
// goes to standard error. Nothing is written when the sources hold a fault.
#include "tools/mktable/generate.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#ifndef ZL_CNS_DIR
#error "ZL_CNS_DIR names the default folder of the CNS 11643 files"
#endif

namespace {

int Usage() {
  std::cerr << "usage: mktable [-o FILE] [CNS_FOLDER]\n"
               "  CNS_FOLDER defaults to " ZL_CNS_DIR "\n";
  return 2;
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

void PrintSummary(const mktable::BuildSummary& s, std::size_t ideographs) {
  std::cerr << "mktable: " << s.source_readings << " source readings; left out "
            << s.outside_mapping << " of codes with no BMP character, " << s.not_in_cp950
            << " of characters not in code page 950, " << s.single_byte
            << " of single-byte characters\n";
  for (const auto& [duplicate, canonical] : s.borrowed)
    std::cerr << "mktable: " << CodePoint(duplicate) << " takes the readings of "
              << CodePoint(canonical) << "\n";
  for (mktable::Big5Code code : s.outside_ideographs)
    std::cerr << "mktable: kept " << std::hex << std::uppercase << code << std::dec
              << ", outside the ideographs\n";
  std::cerr << "mktable: " << s.pairs << " readings of " << s.covered << " characters, "
            << s.covered - s.outside_ideographs.size() << " of the " << ideographs
            << " code page 950 ideographs among them\n";
}

} // namespace

int main(int argc, char** argv) {
  std::string output, folder = ZL_CNS_DIR;
  bool have_folder = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && !have_folder)
      folder = arg, have_folder = true;
    else
      return Usage();
  }
  try {
    mktable::Generated generated = mktable::GenerateTable(folder);
    if (output.empty()) {
      std::cout.write(generated.table.data(), static_cast<std::streamsize>(generated.table.size()));
      std::cout.flush();
      if (!std::cout)
        throw std::runtime_error("cannot write standard output");
    } else {
      std::ofstream out(output, std::ios::binary | std::ios::trunc);
      out.write(generated.table.data(), static_cast<std::streamsize>(generated.table.size()));
      out.close();
      if (!out)
        throw std::runtime_error("cannot write " + output);
    }
    PrintSummary(generated.summary, mktable::Cp950Ideographs().size());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "mktable: " << e.what() << "\n";
    return 1;
  }
}
