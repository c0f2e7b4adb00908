/*
 * Turns the live option sets into one XML text for the console and applies the text that comes
 * back. GetFluxXML hands all the wrappers to the serialiser. SetFluxXML parses the whole text
 * first, then finds each element's wrapper by name, loads its values and saves or deletes its file
 * as the two lists ask. Both check the session's right before anything else. The wrappers belong
 * to the service for its whole life, and the plain pointers used here are only borrowed.
 */
#include "relay/administration/ServiceASOptionsDynamiquesServeur.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(ServiceASOptionsDynamiquesServeur, XmlMalForme, u"XML mal formé");

namespace {

bool Contient(const std::vector<String>& ANoms, StringView ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

}  // namespace

TServiceASOptionsDynamiquesServeur::TServiceASOptionsDynamiquesServeur(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession, TypeWrappersOptions AWrappers)
    : TImplemente(AListe, std::move(AAccesseurSession)), FWrappers(std::move(AWrappers)) {}

void TServiceASOptionsDynamiquesServeur::DeclarerProxy() {
  // The client kind selects who is offered the proxy; the session's right guards the calls.
  constexpr uint32_t kTypeClientOptions = 128;
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASOptionsDynamiquesServeur>(
      DecrireService<IServiceASOptionsDynamiquesServeur>(0), kTypeClientOptions, false));
}

// Gives null for an unknown name. If two wrappers had the same name, the first in the list would
// be the one found.
TOptionsWrapper* TServiceASOptionsDynamiquesServeur::ChercherWrapper(StringView ANom) const {
  for (const auto& wrapper : FWrappers)
    if (wrapper->Nom() == ANom) return wrapper.get();
  return nullptr;
}

String TServiceASOptionsDynamiquesServeur::GetFluxXML() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  std::vector<TOptionsWrapper*> wrappers;
  for (const auto& wrapper : FWrappers) wrappers.push_back(wrapper.get());
  return OptionsDynamiquesEnXml(wrappers, true);
}

void TServiceASOptionsDynamiquesServeur::SetFluxXML(
    const String& AFluxXML, const std::vector<String>& AOptionsASauvegarder,
    const std::vector<String>& AFichiersOptionsASupprimer) {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  // Must outlive the parsing, because the span passed below points into this string without
  // copying it.
  const std::string utf8 = EnUtf8(AFluxXML);
  const IDocumentXml document =
      TDocumentXml::Charger(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
  // A failed parse gives an empty node, so the single test below covers both an unreadable text
  // and a document without a root, before any wrapper has changed.
  const TNoeudXml racine = document ? document->Racine() : TNoeudXml();
  if (!racine) throw Exception(ChargerChaine(ServiceASOptionsDynamiquesServeur_RS_XmlMalForme));
  for (const TNoeudXml& element : racine.Fils()) {
    // Skips what may stand between the elements, such as line breaks and comments.
    if (element.Type() != TypeNoeudXml::Element) continue;
    const String nom = element.Attribut(u"nom");
    TOptionsWrapper* wrapper = ChercherWrapper(nom);
    // An unknown name is passed over without an error, and the elements after it are still
    // applied.
    if (!wrapper) continue;
    // Wrappers are handled one at a time: an exception on the third element leaves the first two
    // applied.
    wrapper->LireXML(element);
    wrapper->RedeclarerOptions();
    // The new values are loaded before the file is written. A name in both lists is saved and not
    // deleted; a name in neither changes the live values and leaves its file alone.
    if (Contient(AOptionsASauvegarder, nom))
      wrapper->Sauvegarder();
    else if (Contient(AFichiersOptionsASupprimer, nom))
      wrapper->SupprimerFichier();
  }
}
