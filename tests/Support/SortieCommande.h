#pragma once

#include <cstdio>
#include <string>

// The standard output of a shell command.
inline std::string SortieCommande(const std::string& ACommande) {
  std::string sortie;
  if (FILE* flux = popen(ACommande.c_str(), "r")) {
    char tampon[4096];
    size_t lus;
    while ((lus = fread(tampon, 1, sizeof tampon, flux)) > 0) sortie.append(tampon, lus);
    pclose(flux);
  }
  return sortie;
}
