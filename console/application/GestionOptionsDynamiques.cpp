/*
 * Carries a relay's dynamic options through one editing round: XML text from the service, wrappers
 * matched by name, the editor, then XML back to the same service. The two steps are tied by the
 * wrappers, which the editor changes in place.
 */
#include "console/application/GestionOptionsDynamiques.h"

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASOptionsDynamiquesServeur.h"

namespace {

// The document element of the relay's text; the parser's error when there is none.
TNoeudXml RacineOptionsDynamiques(const String& AFluxXML) {
  // Charger receives a view of these bytes, so the string must stay alive during the call.
  const std::string utf8 = EnUtf8(AFluxXML);
  String erreur;
  const IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), &erreur);
  // A document that failed to load and one without a root element both give an empty node, and so
  // the same error.
  TNoeudXml racine = document ? document->Racine() : TNoeudXml();
  if (!racine) throw EDOMError(erreur);
  return racine;
}

}  // namespace

TGestionOptionsDynamiques::TGestionOptionsDynamiques(
    TGestionServeurAdministre& AEntite, std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers,
    TypeEditeurOptions AEditeur)
    : FOptionsWrapper(std::move(AWrappers)),
      FGestionServeurAdministre(AEntite),
      FEditeur(std::move(AEditeur)) {}

TOptionsWrapper* TGestionOptionsDynamiques::ChercherWrapper(const String& ANom) const {
  for (const std::unique_ptr<TOptionsWrapper>& wrapper : FOptionsWrapper)
    if (wrapper->Nom() == ANom) return wrapper.get();
  return nullptr;
}

void TGestionOptionsDynamiques::ChargerOptionsServeur() {
  const auto service = FGestionServeurAdministre.GetService<IServiceASOptionsDynamiquesServeur>();
  const TNoeudXml racine = RacineOptionsDynamiques(service->GetFluxXML());
  for (const TNoeudXml& element : racine.Selectionner(u"*"))
    if (TOptionsWrapper* wrapper = ChercherWrapper(element.Attribut(u"nom")))
      wrapper->LireXML(element);

  std::vector<TOptionsWrapper*> wrappers;
  for (const std::unique_ptr<TOptionsWrapper>& wrapper : FOptionsWrapper)
    wrappers.push_back(wrapper.get());
  std::vector<String> aSauvegarder;
  std::vector<String> aSupprimer;
  // Cancelling sends nothing to the relay, but the wrappers keep the values read from it and any
  // change the editor made to them.
  if (!FEditeur(wrappers, u"Options dynamique du serveur", aSauvegarder, aSupprimer)) return;
  service->SetFluxXML(OptionsDynamiquesEnXml(wrappers, false), aSauvegarder, aSupprimer);
}
