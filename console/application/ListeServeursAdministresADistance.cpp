#include "console/application/ListeServeursAdministresADistance.h"

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr char16_t kElementActive[] = u"ACTIVE";

// The node of the file itself (a model's does not count); null when the file has none.
TNoeudXml NoeudDuFichier(IPersistanceParametresApplicatif& APersistance) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (!APersistance.AtteindreNoeud(kNoeudListeServeursAdminADistance, noeud, modele, version) ||
      modele)
    return {};
  return noeud;
}

}  // namespace

TListeServeursAdministresADistance::TListeServeursAdministresADistance(
    IPtr<IPersistanceParametresApplicatif> APersistance,
    IPtr<IGestionTraitementDiffere> ATraitementDiffere, std::vector<uint16_t> APortsInterdits)
    : TImplemente(true),
      FPersistance(std::move(APersistance)),
      FTraitementDiffere(std::move(ATraitementDiffere)),
      FPortsInterdits(std::move(APortsInterdits)) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (FPersistance->AtteindreNoeud(kNoeudListeServeursAdminADistance, noeud, modele, version))
    FActive = TXMLUtils::ValeurXPath(noeud, u"ACTIVE/text()") == u"true";
}

void TListeServeursAdministresADistance::SetActive(bool AActive) {
  if (AActive == FActive) return;
  TNoeudXml noeud = NoeudDuFichier(*FPersistance);
  if (!noeud) {
    noeud = FPersistance->AjouterNoeud(kNoeudListeServeursAdminADistance, 1, true);
    noeud.AjouterElement(kElementActive);
    noeud.AjouterElement(u"SERVEURS");
  }
  TNoeudXml active = noeud.SelectionnerPremier(kElementActive);
  if (!active) {
    // First, as the full list writes it; the children after it move, unchanged.
    const std::vector<TNoeudXml> fils = noeud.Fils();
    active = noeud.AjouterElement(kElementActive);
    for (const TNoeudXml& enfant : fils) noeud.AjouterFils(enfant);
  }
  TXMLUtils::AffecterBool(active, AActive);
  FActive = AActive;
  FPersistance->EcrireFichier();
}
