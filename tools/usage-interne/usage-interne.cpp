// Marks this machine for the console's internal-use menu, for the maker's staff: writes the
// obfuscated marker followed by today's date ("AAAAMMJJ") into the key store's machine hive, or
// removes it with --retirer. Root only, as the machine hive is; under a root-folder override
// (VEVEZOQOV_RACINE) it writes that folder's hive. Never installed.
//
//   usage-interne [--retirer]
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string_view>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "console/outils/MarqueurUsageInterne.h"

namespace {

int Usage() {
  std::fputs("usage : usage-interne [--retirer]\n", stderr);
  return 2;
}

int Resultat(uint32_t ACode, const char* AQuoi) {
  if (ACode == 0) {
    std::printf("%s\n", AQuoi);
    return 0;
  }
  std::fprintf(stderr, "usage-interne : échec de l'écriture du magasin de clés (code %u)\n", ACode);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool retirer = false;
  if (argc > 2) return Usage();
  if (argc == 2) {
    if (std::string_view(argv[1]) != "--retirer") return Usage();
    retirer = true;
  }
  if (geteuid() != 0 && RacineSysteme().empty()) {
    std::fputs("usage-interne : réservé à root\n", stderr);
    return 1;
  }
  if (retirer) {
    const String nom = kValeurUsageInterne;
    return Resultat(TMagasinCles::SupprimerValeurs(TypeRucheCles::HKLM, kCleUsageInterne,
                                                   std::span(&nom, 1), true),
                    "marque d'usage interne retirée");
  }
  const std::time_t maintenant = std::time(nullptr);
  std::tm date{};
  localtime_r(&maintenant, &date);
  char texteDate[16];
  std::snprintf(texteDate, sizeof texteDate, "%04d%02d%02d", date.tm_year + 1900, date.tm_mon + 1,
                date.tm_mday);
  TBytes clair(std::begin(kMarqueurUsageInterne), std::end(kMarqueurUsageInterne));
  clair.insert(clair.end(), texteDate, texteDate + 8);
  TValeurCles valeur;
  valeur.Type = TypeValeurCles::REG_BINARY;
  valeur.Octets = Offusquer(clair);
  return Resultat(TMagasinCles::EcrireValeur(TypeRucheCles::HKLM, kCleUsageInterne,
                                             kValeurUsageInterne, valeur),
                  "marque d'usage interne écrite");
}
