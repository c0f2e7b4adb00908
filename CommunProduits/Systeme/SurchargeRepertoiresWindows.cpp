#include "CommunProduits/Systeme/SurchargeRepertoiresWindows.h"

#include "CommunProduits/Plateforme/MagasinCles.h"

bool TSurchargeRepertoireWindows::AjouterSurcharge(StringView ANom, StringView ADossier) {
  return FSurcharges.emplace(String(ANom), String(ADossier)).second;
}

std::vector<String> TSurchargeRepertoireWindows::GetNomsSurcharges() {
  std::vector<String> noms;
  for (const auto& [nom, dossier] : FSurcharges) noms.push_back(nom);
  return noms;
}

String TSurchargeRepertoireWindows::GetSurcharge(StringView ANom) {
  const auto it = FSurcharges.find(String(ANom));
  if (it == FSurcharges.end()) throw EListError(u"Élément non trouvé");
  return it->second;
}

void EnregistrerSurchargesRepertoires(ISurchargeRepertoiresWindows& ASurcharges) {
  std::vector<TValeurNommeeCles> valeurs;
  for (const String& nom : ASurcharges.GetNomsSurcharges())
    valeurs.emplace_back(nom, TValeurCles::Chaine(ASurcharges.GetSurcharge(nom)));
  TMagasinCles::EcrireValeurs(TypeRucheCles::HKLM, kCleSurchargeRepertoires, valeurs);
}
