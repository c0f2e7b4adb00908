#include "CommunProduits/Xi/DbgXi.h"

#include <string>

#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"
#include "CommunProduits/Xi/CustomXi.h"
#include "CommunProduits/Xi/IndexCreation.h"

namespace {

String Decimal(uint32_t AValeur) { return DepuisLatin1(std::to_string(AValeur)); }

String Joindre(const std::vector<String>& ATextes) {
  return JoindreAvecEchappement(ATextes, u';', u'\\');
}

}  // namespace

std::vector<String> TDbgXi::NomsChampsDbg(TCustomXi* ATable) {
  std::vector<String> noms{u"Numero @0 : tkInteger"};
  try {
    for (const String& nom : ATable->InfosChamps()->NomsChamps(mfRaw)) noms.push_back(nom);
  } catch (...) {
  }
  return noms;
}

std::vector<std::vector<String>> TDbgXi::ValeursDbg(TCustomXi* ATable,
                                                    std::span<const uint32_t> ANumeros) {
  std::vector<std::vector<String>> lignes;
  try {
    const TInfosChamps* champs = ATable->InfosChamps();
    for (uint32_t numero : ANumeros) {
      std::vector<String> ligne{Decimal(numero)};
      if (const void* contenu = TCustomXi::ContenuArticle(ATable, numero))
        for (const TValueAffichable& valeur : champs->GetValuesAffichables(contenu, mfRaw))
          ligne.push_back(valeur.AsString);
      lignes.push_back(std::move(ligne));
    }
  } catch (...) {
  }
  return lignes;
}

std::vector<std::vector<String>> TDbgXi::TextesDbg(TCustomXi* ATable,
                                                   std::span<const uint32_t> ANumeros) {
  std::vector<std::vector<String>> lignes;
  try {
    const TInfosChamps* champs = ATable->InfosChamps();
    for (uint32_t numero : ANumeros) {
      std::vector<String> ligne{Decimal(numero)};
      const void* contenu = TCustomXi::ContenuArticle(ATable, numero);
      const std::vector<String> textes =
          contenu ? champs->StrContenuSimple(contenu, mfRaw) : champs->ContenuInexistant(mfRaw);
      ligne.insert(ligne.end(), textes.begin(), textes.end());
      lignes.push_back(std::move(ligne));
    }
  } catch (...) {
  }
  return lignes;
}

int32_t TDbgXi::EvaluerChampsDbg(TCustomXi* ATable) {
  if (!ATable) return 0;
  try {
    return TTamponEvaluationsDebogueur::AjouterEvaluation(Joindre(NomsChampsDbg(ATable)));
  } catch (...) {
    return 0;
  }
}

int32_t TDbgXi::EvaluerArticlesDbg(TCustomXi* ATable, TIndexXi* AVue, int32_t APremier,
                                   int32_t ANombre) {
  if (!ATable || ANombre <= 0) return 0;
  try {
    TIndexXi* vue = AVue ? AVue : ATable->IndexCreation();
    std::vector<uint32_t> numeros;
    for (int32_t rang = APremier; rang < APremier + ANombre; ++rang)
      numeros.push_back(vue->NumeroAuRang(rang));
    std::vector<String> lignes;
    for (const std::vector<String>& ligne : TextesDbg(ATable, numeros))
      lignes.push_back(Joindre(ligne));
    return TTamponEvaluationsDebogueur::AjouterEvaluation(Joindre(lignes));
  } catch (...) {
    return 0;
  }
}
