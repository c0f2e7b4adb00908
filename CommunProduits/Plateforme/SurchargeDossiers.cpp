#include "CommunProduits/Plateforme/SurchargeDossiers.h"

#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/MagasinCles.h"

namespace {

String ValeurTexte(StringView ANom) {
  TValeurCles valeur;
  if (TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleSurchargeRepertoires, ANom, valeur) != 0)
    return {};
  if (valeur.Type != TypeValeurCles::REG_SZ && valeur.Type != TypeValeurCles::REG_EXPAND_SZ)
    return {};
  return valeur.Texte;
}

}  // namespace

void LireSurchargesRepertoires(String& ADonneesCommunes, String& ADocuments) {
  const String executable = CheminExecutable();
  ADonneesCommunes = ValeurTexte(StringView(executable).substr(executable.rfind(u'/') + 1));
  if (ADonneesCommunes.empty()) ADonneesCommunes = ValeurTexte(kSurchargeDonneesCommunes);
  ADocuments = ValeurTexte(kSurchargeDocuments);
}

String DossierInterneApplication(StringView AExecutable) {
  String base;
  String documents;
  LireSurchargesRepertoires(base, documents);
  if (base.empty()) base = DossierDonneesMachine();
  while (base.size() > 1 && base.back() == u'/') base.pop_back();

  String nom = AExecutable.empty() ? CheminExecutable() : String(AExecutable);
  const size_t barre = nom.rfind(u'/');
  const size_t point = nom.rfind(u'.');
  if (point != String::npos && (barre == String::npos || point > barre)) nom.resize(point);
  String nomDossier;
  for (char16_t c : nom)
    if (c != u':') nomDossier += c == u'/' ? u'#' : c;
  return base + u"/Morvane/_Interne/Applications/" + nomDossier + u"/";
}
