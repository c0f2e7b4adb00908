#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(DictionnaireObjetParClasse, ClasseNonRecensee, u"Classe non recensée %s");

TDictionnaireObjetParClasse::~TDictionnaireObjetParClasse() { Vider(); }

void TDictionnaireObjetParClasse::EnregistrerObjet(const TClasse& AClasse, TObject* AObjet,
                                                   bool ATenirObjet) {
  if (!FDictionnaire.try_emplace(&AClasse, AObjet).second)
    throw EListError(u"Doublons non autorisés");
  if (ATenirObjet) FLiberationListeClass.push_back(&AClasse);
}

bool TDictionnaireObjetParClasse::TryGet_(const TClasse& AClassType, TObject*& AObjet) const {
  auto it = FDictionnaire.find(&AClassType);
  if (it == FDictionnaire.end()) return false;
  AObjet = it->second;
  return true;
}

TObject* TDictionnaireObjetParClasse::Get_(const TClasse& AClassType, bool AGetPermissif) const {
  TObject* objet = nullptr;
  if (!TryGet_(AClassType, objet) && !FGetPermissif && !AGetPermissif)
    throw Exception(
        Format(ChargerChaine(DictionnaireObjetParClasse_RS_ClasseNonRecensee), {AClassType.Nom}));
  return objet;
}

void TDictionnaireObjetParClasse::DeEnregistrerObjet(const TClasse& AClasse,
                                                     bool ALibererSiProprietaire) {
  auto possede = std::find(FLiberationListeClass.begin(), FLiberationListeClass.end(), &AClasse);
  if (possede != FLiberationListeClass.end()) {
    FLiberationListeClass.erase(possede);
    if (ALibererSiProprietaire) Detruire(FDictionnaire.at(&AClasse));
  }
  FDictionnaire.erase(&AClasse);
}

void TDictionnaireObjetParClasse::Vider() {
  while (!FLiberationListeClass.empty()) {
    const TClasse* classe = FLiberationListeClass.back();
    TObject* objet = FDictionnaire.at(classe);
    FDictionnaire.erase(classe);
    FLiberationListeClass.pop_back();
    Detruire(objet);
  }
  FDictionnaire.clear();
}
