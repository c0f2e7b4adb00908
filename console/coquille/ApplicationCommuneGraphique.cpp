/*
 * Starts and stops what the console's graphical mode needs, and opens the structure spy on F11.
 * Initialiser installs the message service and the service factories before the common start, then
 * the skin manager and the rest, and ends with the check of the common data folder, which can
 * abort the start. Finaliser undoes this, keeping the message service until the common stop has
 * finished. Replacements for the message, skin, assertion and dictionary settings must be given
 * before Initialiser, which reads them once.
 */
#include "console/coquille/ApplicationCommuneGraphique.h"

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Systeme/OperationsFichiers.h"
#include "CommunProduits/Transports/DroitsWindows.h"
#include "console/coquille/BoiteAssertions.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/coquille/CorrecteurOrthographiqueGraphique.h"
#include "console/coquille/GestionMessageSimpleSkin.h"
#include "console/coquille/GestionSkin.h"
#include "console/coquille/InstanciateursServicesGraphiques.h"

KZ_CHAINE_RESSOURCE(ApplicationCommuneGraphique, DroitsEcritureDossier,
                    u"Vous devez avoir les droits en écriture sur le dossier \"%s\" pour "
                    u"continuer.\r\nVoulez-vous corriger les droits sur ce dossier en tant "
                    u"qu'administrateur Windows ?");
KZ_CHAINE_RESSOURCE(ApplicationCommuneGraphique, AttributionDroits, u"Attribution des droits");
KZ_CHAINE_RESSOURCE(ApplicationCommuneGraphique, DroitsInsuffisants, u"Droits insuffisants");

namespace {

// VK_F1 is 112 and the function keys follow one another, so this is 122, VK_F11.
constexpr uint16_t kToucheF11 = VK_F1 + 10;
// A hint stays until the mouse leaves its control.
constexpr int32_t kPauseMasquageIndications = 2147483647;

}  // namespace

TApplicationCommuneGraphique::TApplicationCommuneGraphique(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution, bool AOrdreStrictSuppressions)
    : TApplicationCommuneVesk(AInformationApplication, AContexteExecution,
                              AOrdreStrictSuppressions),
      FFabriqueServiceMessage([] {
        return IPtr<IGestionMessageSimple>(CreerReference<TGestionMessageSimpleSkin>(true));
      }),
      FFabriqueGestionSkin([](const IPtr<IGestionGlobaleEvenements>& AEvenements) {
        return IPtr<IGestionSkin>(CreerReference<TGestionSkin>(AEvenements));
      }),
      FBoiteAssertions(&BoiteMessageSkinnee),
      FDossierHunspell(TFabriqueHunspell::DossierParDefaut()) {}

// Defined here because the header only declares THintManager, and destroying a unique_ptr's object
// needs the complete type.
TApplicationCommuneGraphique::~TApplicationCommuneGraphique() = default;

intptr_t TApplicationCommuneGraphique::EnregistrerPoliceIcones() { return ChargerPoliceIcones(); }

void TApplicationCommuneGraphique::Initialiser() {
  // Kept registered until the process ends.
  FPlimFontHandle = EnregistrerPoliceIcones();
  // From here on every simple message of the program is skinned.
  AjouterExtension(
      IPileGestionMessageSimple::IID,
      CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
          FFabriqueServiceMessage ? FFabriqueServiceMessage() : IPtr<IGestionMessageSimple>()));
  // Filled before the common start, as is the message stack, so both are in place while it runs.
  RemplirInstanciateursServices();
  TApplicationCommuneVesk::Initialiser();
  if (FFabriqueGestionSkin) {
    // An empty factory skips this block: GetGestionSkin then gives null and no skin extension is
    // registered.
    FGestionSkin = FFabriqueGestionSkin(GetGestionGlobaleEvenements(false));
    AjouterExtension(IGestionSkin::IID, FGestionSkin);
  }
  AjouterExtension(IGestionCacheImages::IID,
                   CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  FHintMgr = std::make_unique<THintManager>();
  FHintMgr->Installer();
  // No Wine host here: what stands for it is a machine where Hunspell finds no dictionary.
  TSpellVesk::Init(CreerCorrecteurOrthographiqueGraphique(FDossierHunspell));
  InstallerGestionAssertions();
  DefinirBoiteMessageAssertions(FBoiteAssertions);
  if (TApplication* application = Application())
    application->HintHidePause = kPauseMasquageIndications;
  // Comes last because it may ask a question through the message service installed above, and
  // raises when the folder stays read-only.
  VerifierDossierDonneesCommunes();
}

void TApplicationCommuneGraphique::VerifierDossierDonneesCommunes() {
  const String dossier =
      GetDossierSpecial(false)->CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                                              TypeNiveauDossierSpecial::NDS_Societe, odsCreer, u"");
  // Without the group, or on a folder of another owner, the test below tells.
  (void)AccorderControleTotalUtilisateurs(dossier, false);
  if (DossierAccessibleEnEcriture(dossier)) return;
  if (ConfirmationSimple(
          Format(ChargerChaine(ApplicationCommuneGraphique_RS_DroitsEcritureDossier), {dossier}),
          u"") == mrOui) {
    TypeParamConfigAdminWindows parametres;
    parametres.Titre = ChargerChaine(ApplicationCommuneGraphique_RS_AttributionDroits);
    parametres.DossierConfig = dossier;
    OuvrirConfigAdminWindows(nullptr, parametres, {});
  }
  // Tested again whatever was answered: a No and a window that changed nothing both lead to the
  // exception, while rights corrected in between let the start go on.
  if (!DossierAccessibleEnEcriture(dossier))
    throw Exception(ChargerChaine(ApplicationCommuneGraphique_RS_DroitsInsuffisants));
}

void TApplicationCommuneGraphique::Finaliser() {
  // The member's reference goes first, so that this object no longer holds the skin manager once
  // its extension is removed below.
  FGestionSkin = nullptr;
  SupprimerExtension(IGestionCacheImages::IID);
  SupprimerExtension(IGestionSkin::IID);
  FHintMgr.reset();
  TSpellVesk::SetNil();
  // With no opener left, F11 is ignored during the rest of the stop.
  FOuvertureEspion = nullptr;
  ViderInstanciateursServices();
  TApplicationCommuneVesk::Finaliser();
  // Message boxes stay available while the common services stop.
  SupprimerExtension(IPileGestionMessageSimple::IID);
  // Reverse of the start: the box is withdrawn before the assertion handling is removed.
  DefinirBoiteMessageAssertions(nullptr);
  RetirerGestionAssertions();
}

// The common handling runs first, and AHandled is only ever set to true here, so a message it has
// handled stays handled. Acting on the key's release opens the spy once however long F11 is held,
// since repeats arrive as key-down messages.
void TApplicationCommuneGraphique::SurMessageApplication(TMsg& AMessage, bool& AHandled) {
  TApplicationCommuneVesk::SurMessageApplication(AMessage, AHandled);
  if (AMessage.message != WM_KEYUP || AMessage.wParam != kToucheF11 ||
      !OptionsLibrairies().EspionStructureVesk || !FOuvertureEspion)
    return;
  if (FOuvertureEspion()) AHandled = true;
}

void GetSessionsClientsHttp(TApplicationVesk& AApplication, IPtr<ISessionsClientsHttp>& ASessions,
                            bool AObligatoire) {
  (void)AApplication;  // its registry is the process's
  // The registry's argument says whether absence is accepted, hence the negation: a mandatory
  // request passes false.
  ASessions = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(!AObligatoire);
}
