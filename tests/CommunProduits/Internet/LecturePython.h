#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CommunProduits/Base/String.h"

// What Python's own e-mail parser reads of a message: by default each part's type, header names
// and decoded body. AScript runs with the message in m.
inline std::string LuParPython(const String& AMessage, const char* AScript =
                                                           "for p in m.walk():\n"
                                                           " print(p.get_content_type(), p.keys(), "
                                                           "repr(p.get_payload(decode=True)))") {
  // One file per test: ctest runs the tests of a program side by side.
  const testing::TestInfo* essai = testing::UnitTest::GetInstance()->current_test_info();
  const std::string chemin =
      testing::TempDir() + essai->test_suite_name() + "." + essai->name() + ".eml";
  std::ofstream(chemin, std::ios::binary) << EnUtf8(AMessage);
  const std::string commande =
      "python3 -c 'import email,email.header,sys\n"
      "m=email.message_from_binary_file(open(sys.argv[1],\"rb\"))\n" +
      std::string(AScript) + "' " + chemin;
  std::string sortie;
  if (FILE* flux = popen(commande.c_str(), "r")) {
    char tampon[4096];
    for (size_t lu; (lu = fread(tampon, 1, sizeof tampon, flux)) > 0;) sortie.append(tampon, lu);
    pclose(flux);
  }
  std::remove(chemin.c_str());
  return sortie;
}
