/*
 * Shows the event journal of an administered server, with a box for its automatic error reports.
 * The page is its own journal source: the viewer it inherits from calls GetJournal and
 * ExtraireJournal, which look up the remote journal service, ask it for text and parse that text
 * as XML. The box follows another service, read at initialisation and on each Rafraichir and
 * written on a click. The page is registered with the entity for refreshes from InitialiserFrame
 * to AvantDestruction.
 */
#include "console/application/FrameJournalEvenementsAS.h"

#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "console/pages/EntiteAvecInterlocuteur.h"
#include "console/coquille/VariantesSupport.h"

KZ_CHAINE_RESSOURCE(FrameJournalEvenementsAS, RapportsErreurs,
                    u"Envoyer automatiquement les rapports d'erreurs du service à MORVANE");
KZ_CHAINE_RESSOURCE(FrameJournalEvenementsAS, ConnexionInterrompue, u"Connexion interrompue");

namespace {

// The text is not split: "A" gives a list of one code, and "A,B" would also give one. An empty
// text gives an empty list, not a list holding one empty code.
std::vector<String> CodesCategories(const String& ACategories) {
  return ACategories.empty() ? std::vector<String>{} : std::vector<String>{ACategories};
}

// The page's text as a document; a text that gives no document element is an empty document.
IDocumentXml DocumentJournal(const String& ATexte) {
  // Kept in a local because the span only points at its bytes, which must live until Charger has
  // returned.
  const std::string texte = EnUtf8(ATexte);
  IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  return document ? document : TXMLUtils::NouveauDocument();
}

}  // namespace

TFrameJournalDesEvenementsAS::TFrameJournalDesEvenementsAS(TCleComposant ACle, TComponent* AOwner,
                                                           TGestionServeurAdministre& AEntite,
                                                           IPtr<ISessionsClientsHttp> ASessions,
                                                           IPtr<IAttente> AAttente,
                                                           int32_t AMasqueRoles,
                                                           StringView ACategories)
    : TImplemente(ACle, AOwner),
      FEntite(AEntite),
      FSessions(std::move(ASessions)),
      FAttenteJournal(std::move(AAttente)),
      FMasqueRoles(AMasqueRoles),
      FCategoriesDemandees(ACategories) {
  // A function-local static, so the description is registered once, by the first page built, and
  // later pages skip it. The description itself is empty: the page is set up in code.
  static const bool kDecrite = [] {
    EnregistrerDescription<TFrameJournalDesEvenementsAS>([](TFrameJournalDesEvenementsAS&) {});
    return true;
  }();
  (void)kDecrite;
}

void TFrameJournalDesEvenementsAS::InitialiserFrame() {
  TFrameJournalDesEvenements::InitialiserFrame();
  SetAlign(alClient);
  // The page passes itself as the source, so FEntite and FMasqueRoles must already be set, which
  // the constructor does; the viewer can then ask for the journal at once.
  Ouvrir(IPtr<ISourceJournalEvenements>(this), FCategoriesDemandees, {},
         FEntite.GetInformationApplication(), FSessions, FAttenteJournal);
  FEntite.AjouterActualisable(IPtr<IActualisable>(this), false);
  SynchroniserRapportsErreurs();
}

void TFrameJournalDesEvenementsAS::AvantDestruction() {
  // Taken off the entity's list before the base teardown, so that no refresh arrives while the
  // viewer is being dismantled.
  FEntite.EnleverActualisable(this, false);
  // The viewer's source is the page itself: the table's reference goes with the table.
  TFrameJournalDesEvenements::AvantDestruction();
}

void TFrameJournalDesEvenementsAS::CreerControlesSupplementaires() {
  CreerComposantDans(FCaseRapportsErreurs, this);
  FCaseRapportsErreurs->SetParent(this);
  FCaseRapportsErreurs->SetCaption(ChargerChaine(FrameJournalEvenementsAS_RS_RapportsErreurs));
  FCaseRapportsErreurs->SetMargins({4, 4, 4, 8});
  FCaseRapportsErreurs->SetAlignWithMargins(true);
  // Top is set to 0 before alTop is applied, to ask for the first place among the controls aligned
  // at the top.
  FCaseRapportsErreurs->SetTop(0);
  FCaseRapportsErreurs->SetAlign(alTop);
  FCaseRapportsErreurs->OnClick =
      TNotifyEvent(this, &TFrameJournalDesEvenementsAS::SurClicRapportsErreurs);
}

void TFrameJournalDesEvenementsAS::SurClicRapportsErreurs(TObject*) {
  try {
    // Both the service lookup and the call sit inside the try, so a failure of either ends in the
    // message and does not leave the click handler.
    FEntite.GetService<IServiceAdministrationApplicatifServeur>()->SetConfigRapportErreur(
        FCaseRapportsErreurs->GetChecked());
  } catch (const std::exception&) {
    // The box keeps the user's state.
    InformationSimple(ChargerChaine(FrameJournalEvenementsAS_RS_ConnexionInterrompue), u"");
  }
}

void TFrameJournalDesEvenementsAS::SynchroniserRapportsErreurs() {
  // Until CreerControlesSupplementaires has made the box there is nothing to set, and the remote
  // call is spared.
  if (!FCaseRapportsErreurs) return;
  // Set without raising OnClick: otherwise showing the server's value would run
  // SurClicRapportsErreurs and send that value straight back.
  CocherSansEvenement(
      *FCaseRapportsErreurs,
      FEntite.GetService<IServiceAdministrationApplicatifServeur>()->GetConfigRapportErreur());
}

void TFrameJournalDesEvenementsAS::Rafraichir() {
  TFrameJournalDesEvenements::Rafraichir();
  // The box is read again with the journal, so a setting changed elsewhere shows up at the next
  // refresh.
  SynchroniserRapportsErreurs();
}

IPtr<IInterface> TFrameJournalDesEvenementsAS::ServiceJournal() {
  // Null comes back when the entity has no interlocutor interface, when none matches FMasqueRoles,
  // or when the proxy list lacks the service; in that last case the result of TryGetServiceDeGuid
  // is not tested, service simply stays null. The lookup is repeated on each call, so the page
  // holds no proxy from one call to the next.
  auto* avecInterlocuteur = dynamic_cast<IEntiteAvecInterlocuteur*>(&FEntite);
  IPtr<IInterlocuteur> interlocuteur;
  if (!avecInterlocuteur || !avecInterlocuteur->GetInterlocuteur(FMasqueRoles, interlocuteur) ||
      !interlocuteur)
    return nullptr;
  IPtr<IInterface> service;
  interlocuteur->GetListeProxies().TryGetServiceDeGuid(IServiceFournisseurJournalEvenements::IID,
                                                       service);
  return service;
}

IDocumentXml TFrameJournalDesEvenementsAS::GetJournal(const String& ACategories,
                                                      int32_t AIndiceJournal) {
  const IPtr<IServiceFournisseurJournalEvenements> service =
      As<IServiceFournisseurJournalEvenements>(ServiceJournal());
  // Null means that no journal service could be reached. A service that answers with text giving
  // no document yields an empty document instead, so the viewer can tell the two apart.
  if (!service) return nullptr;
  return DocumentJournal(service->GetJournal(CodesCategories(ACategories), AIndiceJournal));
}

IDocumentXml TFrameJournalDesEvenementsAS::ExtraireJournal(const String& ACategories) {
  const IPtr<IServiceFournisseurJournalEvenements> service =
      As<IServiceFournisseurJournalEvenements>(ServiceJournal());
  if (!service) return nullptr;
  // Unlike GetJournal, no journal index is passed: the extraction is chosen by category alone.
  return DocumentJournal(service->GetExtractionJournal(CodesCategories(ACategories)));
}

TControl* TInstanciateurJournalDesEvenements::CreerFrame(TComponent* AOwner) {
  // The keys are tested once, as the page is created. If the test holds, the factory's categories
  // are dropped for an empty text, which reaches the service as an empty list; the page keeps that
  // choice as its opening categories.
  const String categories = ExactementMajCtrl() ? String() : GetCategories();
  return CreerComposant<TFrameJournalDesEvenementsAS>(AOwner, FEntite, FSessions, FAttente,
                                                      FMasqueRoles, categories);
}
