/*
 * Fetches the mail journal from the main server and hands it to the event-journal viewer as an XML
 * document. AfficherJournalEnvoiCourrier opens the dialog with a source object and the starting
 * categories; GetJournal then finds the interlocutor by its roles, loads its proxies if needed,
 * asks the mail service for the text and parses it.
 */
#include "console/messagerie/SourceJournalEvenementEnvoiCourrier.h"

#include <span>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "console/coquille/VariantesSupport.h"
#include "console/pages/FrameJournalEvenements.h"

KZ_CHAINE_RESSOURCE(SourceJournalEvenementEnvoiCourrier, ExtractionNonImplementee,
                    u"Extraction sur ce journal non implémentée");
KZ_CHAINE_RESSOURCE(SourceJournalEvenementEnvoiCourrier, Titre,
                    u"Journal d'envoi d'emails par le serveur %0:s");

namespace {

// The roles of the interlocutor that reaches the main server.
constexpr int32_t kRolesServeurEnvoiCourrier = 2;
constexpr int32_t kRolesVevezoServeurEnvoiCourrier = 1;

}  // namespace

IDocumentXml TSourceJournalEvenementEnvoiCourrier::GetJournal(const String& ACategories,
                                                              int32_t AIndiceJournal) {
  const IPtr<IInterlocuteur> interlocuteur =
      GetInterlocuteurParRole(kRolesServeurEnvoiCourrier, kRolesVevezoServeurEnvoiCourrier);
  if (!interlocuteur) return nullptr;
  // The main server's services are learnt at the first call that needs them.
  if (!interlocuteur->ProxiesCharges()) interlocuteur->ChargerProxies(nullptr);
  IPtr<IServiceEnvoiMailServeur> service;
  // The proxies must be loaded before this lookup, since the service is searched for in their
  // list.
  if (!TryGetServiceEnvoiMailServeur(interlocuteur->GetListeProxies(), service)) return nullptr;
  const String texte =
      service->GetJournal(DecouperChaine(ACategories, u",", -1, true), AIndiceJournal);
  // Tested before parsing, so that an absent journal gives null and not the EDOMError of a text
  // that does not parse.
  if (texte.empty()) return nullptr;
  // Kept in a named local because the span below only points at these bytes, which must live until
  // parsing ends.
  const std::string octets = EnUtf8(texte);
  String erreur;
  IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(octets.data()), octets.size()), &erreur);
  if (!document) throw EDOMError(erreur);
  return document;
}

IDocumentXml TSourceJournalEvenementEnvoiCourrier::ExtraireJournal(const String&) {
  throw Exception(ChargerChaine(SourceJournalEvenementEnvoiCourrier_RS_ExtractionNonImplementee));
}

String CategoriesJournalEnvoiCourrier() {
  // The keys are read at the moment of the call, so they must be held while the dialog is being
  // opened.
  return ExactementMajCtrl() ? String() : u"HIST,SECURITE";
}

void AfficherJournalEnvoiCourrier(const IPtr<IInformationApplication>& AInformation,
                                  const IPtr<ISessionsClientsHttp>& ASessions,
                                  const IPtr<IAttente>& AAttente) {
  AfficherJournalDansDialogue(
      Format(ChargerChaine(SourceJournalEvenementEnvoiCourrier_RS_Titre),
             {AInformation->GetLibelleProduit()}),
      CreerReference<ISourceJournalEvenements, TSourceJournalEvenementEnvoiCourrier>(),
      CategoriesJournalEnvoiCourrier(), {}, AInformation, ASessions, AAttente);
}
