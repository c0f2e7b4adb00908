#include "console/application/ListeServeursAdministresADistance.h"

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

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

// A missing element or text leaves its field empty; false for a number or an address that does
// not read.
bool LireServeurADistance(const TNoeudXml& ANoeud, TypeServeurAdministreADistance& AServeur) {
  const auto nombre = [&ANoeud](StringView AChemin, int32_t& AValeur) {
    const String texte = TXMLUtils::ValeurXPath(ANoeud, AChemin);
    AValeur = 0;
    return texte.empty() || TryTexteEnEntier32(texte, AValeur);
  };
  int32_t port = 0;
  int32_t famille = 0;
  if (!nombre(u"PORTTCP/text()", port) || !nombre(u"FAMILLEADRESSERETENUE/text()", famille))
    return false;
  AServeur.Identifiant = NouveauGuid().Texte();
  AServeur.AdresseServeur = TXMLUtils::ValeurXPath(ANoeud, u"NOMDOMAINE/text()");
  AServeur.PortServeur = static_cast<uint16_t>(port);
  AServeur.Nom = TXMLUtils::ValeurXPath(ANoeud, u"NOM/text()");
  AServeur.Description = TXMLUtils::ValeurXPath(ANoeud, u"DESCRIPTION/text()");
  return famille == 0 ||
         EssayerTexteEnAdresseSocket(static_cast<uint16_t>(famille),
                                     TXMLUtils::ValeurXPath(ANoeud, u"ADRESSERETENUE/text()"),
                                     AServeur.AdresseIPRetenue);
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
  if (!FPersistance->AtteindreNoeud(kNoeudListeServeursAdminADistance, noeud, modele, version))
    return;
  FActive = TXMLUtils::ValeurXPath(noeud, u"ACTIVE/text()") == u"true";
  for (const TNoeudXml& element : SelectionnerNoeuds(noeud, u"SERVEURS/SERVEUR")) {
    TypeServeurAdministreADistance serveur;
    if (LireServeurADistance(element, serveur)) FServeurs.push_back(std::move(serveur));
  }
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
