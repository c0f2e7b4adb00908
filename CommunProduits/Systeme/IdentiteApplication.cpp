#include "CommunProduits/Systeme/IdentiteApplication.h"

#include <mutex>

#include "CommunProduits/Plateforme/Executable.h"

namespace {

constexpr size_t kLongueurMax = 128;

struct TIdentite {
  std::mutex Verrou;
  String Texte;
};

TIdentite& Identite() {
  static TIdentite& identite = *new TIdentite;
  return identite;
}

// False, as E_INVALIDARG, for a text the system refuses.
bool Definir(StringView AIdentifiant) {
  if (AIdentifiant.size() >= kLongueurMax) return false;
  TIdentite& identite = Identite();
  std::lock_guard garde(identite.Verrou);
  identite.Texte = AIdentifiant;
  return true;
}

}  // namespace

String AppUserModelIDParDefaut() { return CheminExecutable(); }

String GetAppUserModelIDProcessus() {
  TIdentite& identite = Identite();
  std::lock_guard garde(identite.Verrou);
  return identite.Texte;
}

void SetAppUserModelIDProcessus(StringView AIdentifiant) {
  if (Definir(AIdentifiant)) return;
  Definir(String(AIdentifiant.substr(0, 63)) +
          String(AIdentifiant.substr(AIdentifiant.size() - 64)));
}
