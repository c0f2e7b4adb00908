#include "CommunProduits/Plateforme/SignalementEcritures.h"

#include <errno.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/JournalSysteme.h"

namespace {

struct TypeEchecs {
  std::mutex Verrou;
  std::map<std::string, uint32_t> CauseParFichier;  // the failures told, by file
};

// Never destroyed: writer threads may still report while the process exits.
TypeEchecs& Echecs() {
  static TypeEchecs& echecs = *new TypeEchecs;
  return echecs;
}

void Dire(uint32_t AType, const std::string& ATexte) {
  std::fprintf(stderr, "%s : %s\n", program_invocation_short_name, ATexte.c_str());
  std::fflush(stderr);
  const std::string nom = program_invocation_short_name;
  EcrivainJournalSysteme().Ecrire(DepuisUtf8(nom), AType, DepuisUtf8(ATexte));
}

}  // namespace

void SignalerEcriture(StringView AChemin, uint32_t AErreur) {
  const std::string chemin = EnUtf8(AChemin);
  TypeEchecs& echecs = Echecs();
  // Told under the lock: a failure and its recovery never come out in the wrong order.
  std::lock_guard verrou(echecs.Verrou);
  const auto echec = echecs.CauseParFichier.find(chemin);
  if (AErreur == 0) {
    if (echec == echecs.CauseParFichier.end()) return;
    echecs.CauseParFichier.erase(echec);
    Dire(EVENTLOG_INFORMATION_TYPE, "écriture de " + chemin + " rétablie");
    return;
  }
  if (echec != echecs.CauseParFichier.end() && echec->second == AErreur) return;
  echecs.CauseParFichier[chemin] = AErreur;
  Dire(EVENTLOG_ERROR_TYPE, "écriture de " + chemin + " impossible (" + std::to_string(AErreur) +
                                ", " + EnUtf8(MessageErreurSysteme(AErreur)) + ")");
}
