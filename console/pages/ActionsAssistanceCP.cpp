/*
 * Gives the assistance panel's actions their captions, icons, visibility and execution. Each
 * action keeps its own copy of the services and reads them when it is shown or executed, except
 * for the user's name, which is taken at construction. Page actions build a link and hand it to
 * OuvrirPageAssistance, whereas the customer account sends a request whose answer is handled
 * later. The country and the application's identity come from InformationApplication, which is
 * dereferenced without a test and so must be set for the actions that use it.
 */
#include "console/pages/ActionsAssistanceCP.h"

#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Internet/DonneesDemandeAssistance.h"
#include "CommunProduits/Internet/ServiceAccesSiteClient.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Securite/Droits/Qui.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, ForumDiscussion, u"Forum de discussion");
KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, BaseConnaissances, u"Base de connaissances");
KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, ContacterAssistance,
                    u"Contacter le service d'assistance technique");
KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, ContacterAssistanceDetail,
                    u"Nous vous répondrons par mail ou par téléphone selon la nature de votre "
                    u"demande et la disponibilité de nos techniciens");
KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, CompteEtablissement, u"Compte établissement");
KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, TelechargerMiseAJour, u"Télécharger la mise à jour");
// Not a displayed text: it is the language code that LienPageSiteMorvaneCP puts into the link.
KZ_CHAINE_RESSOURCE(ActionsAssistanceCP, Langue, u"fr");

namespace {

// Shared by the page links and the update download link, so that both carry the same flag.
constexpr char16_t kFlagServiceAssistance[] = u"ServiceAssistance";
constexpr char16_t kNoeudNumeroClient[] = u"NumeroClient";

}  // namespace

String LienPageSiteMorvaneCP(IInformationApplication& AInformation, StringView APage) {
  return ConstruireLienDocumentation(AInformation, APage,
                                     ChargerChaine(ActionsAssistanceCP_RS_Langue),
                                     kFlagServiceAssistance);
}

// Looks up the list of settings files, then the application-level file, then the node, and gives
// an empty string as soon as one of them is lacking. The caller sends that empty number as it
// stands.
String NumeroClientInstallation() {
  IPtr<IListePersistanceParametresApplicatif> fichiers;
  // TryGet lets a process that has not registered the settings list go on without a customer
  // number.
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(fichiers)) return {};
  const IPtr<IPersistanceParametresApplicatif> fichier =
      fichiers->GetPersistance(TypeNiveauDossierSpecial::NDS_Application);
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  // The order matters: the file pointer is tested before it is used, and the node is read further
  // down only once AtteindreNoeud has succeeded. The modele and version results are required by
  // the call and ignored here.
  if (!fichier || !fichier->AtteindreNoeud(kNoeudNumeroClient, noeud, modele, version)) return {};
  return TXMLUtils::ValeurXPath(noeud, u"text()");
}

TAAS_AccederForumDiscussionCP::TAAS_AccederForumDiscussionCP(
    const TypeDonneesActionAssistanceCP& ADonnees)
    : TActionReponse(ChargerChaine(ActionsAssistanceCP_RS_ForumDiscussion), C_icon_comments,
                     lbNoFrameBottomDown),
      FDonneesCP(ADonnees) {}

// The option is read at each call, so a change shows the next time the panel asks.
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionCP::Visibilite() {
  return OptionsCommunProduits().DemandeAccesForum.actif ? GVAA_Visible : GVAA_Invisible;
}

TAAS_AccederSiteMorvaneCP::TAAS_AccederSiteMorvaneCP(const TypeDonneesActionAssistanceCP& ADonnees,
                                                     StringView ACaption,
                                                     TypeCodeChar AImgAssistance,
                                                     TypeLookBouton ALookBouton, StringView APage)
    : TActionReponse(ACaption, AImgAssistance, ALookBouton), FDonneesCP(ADonnees), FPage(APage) {}

// The link is built at execution from the page given at construction; derived actions such as the
// knowledge base only supply another page, caption and look.
void TAAS_AccederSiteMorvaneCP::Execute() {
  OuvrirPageAssistance(LienPageSiteMorvaneCP(*FDonneesCP.InformationApplication, FPage));
}

TAAS_AccederAideEnLigne::TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonnees)
    : TAAS_AccederSiteMorvaneCP(ADonnees, ChargerChaine(ActionsAssistanceCP_RS_BaseConnaissances),
                                C_icon_question, lbStdRoundRect, u"AssistanceAideEnLigne") {}

TAAS_ContacterParMailCP::TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& ADonnees)
    : TActionService(ChargerChaine(ActionsAssistanceCP_RS_ContacterAssistance),
                     ChargerChaine(ActionsAssistanceCP_RS_ContacterAssistanceDetail),
                     C_icon_envelope),
      FDonneesCP(ADonnees) {}

// The name is captured here, so a session opened or changed after the action was built does not
// alter what Execute sends.
TAAS_AccesEspaceClientCP::TAAS_AccesEspaceClientCP(const TypeDonneesActionAssistanceCP& ADonnees,
                                                   bool AAvecInfosNominatives)
    : TActionService(ChargerChaine(ActionsAssistanceCP_RS_CompteEtablissement), C_icon_uniF2BE,
                     lbNoFrameBottomUp),
      FDonneesCP(ADonnees),
      FAvecInfosNominatives(AAvecInfosNominatives) {
  // Without nominative information, or without a session accessor, FNom stays empty and the action
  // remains usable; the same holds when there is no current session or it has no identity.
  if (!FAvecInfosNominatives || !FDonneesCP.AccesseurSessionUtilisateur) return;
  // The session's identity holds the user's name alone.
  if (const IPtr<ISessionUtilisateur> session =
          FDonneesCP.AccesseurSessionUtilisateur->GetSessionCourante())
    if (TQui* qui = session->GetQui()) FNom = qui->GetNom(0);
}

TypeGenreVisibiliteActionAssistance TAAS_AccesEspaceClientCP::Visibilite() {
  // A country added to the enumeration stays hidden until it is listed here, because the default
  // case hides the action.
  switch (FDonneesCP.InformationApplication->GetPaysDistribution()) {
    case TypePaysDistribution::FRANCE:
    case TypePaysDistribution::ITALIE:
    case TypePaysDistribution::SUISSE:
      return GVAA_Visible;
    default:
      return GVAA_Invisible;
  }
}

// The customer number is read anew at each execution, while the user's details are those held
// since construction. FPrenom and FEmail are not filled by the constructor, so they go out empty
// even with nominative information.
void TAAS_AccesEspaceClientCP::Execute() {
  IInformationApplication& information = *FDonneesCP.InformationApplication;
  // Registered as an application service until its answer is handled.
  CreerReference<TServiceAccesSiteClient>(
      FDonneesCP.SessionsHttp,
      CreerReference<IExploitantReponseAccesSiteClient,
                     TExploitationReponseAccesSiteClientGraphique>())
      ->DemanderAccesEspaceClient(NumeroClientInstallation(),
                                  CodePaysDistribution(information.GetPaysDistribution()),
                                  information.GetNomApplication(),
                                  information.GetVersionApplication(), u"", FAvecInfosNominatives,
                                  FNom, FPrenom, FEmail);
}

TAAS_AccesTelechargementMiseAJour::TAAS_AccesTelechargementMiseAJour(
    const TypeDonneesActionAssistanceCP& ADonnees)
    : TActionService(ChargerChaine(ActionsAssistanceCP_RS_TelechargerMiseAJour),
                     C_icon_download_alt, lbNoFrameBottomUp),
      FDonneesCP(ADonnees) {}

// The link depends on the application's information and the common flag alone, not on the customer
// number or the session.
void TAAS_AccesTelechargementMiseAJour::Execute() {
  OuvrirPageAssistance(
      LienTelechargementMiseAJour(*FDonneesCP.InformationApplication, kFlagServiceAssistance));
}
