/*
 * Runs a program over a main loop, either one supplied beforehand or a windowless one created by
 * the start step. The start step connects the idle and quit handlers to the loop, or to its
 * toolkit when it has one, then registers the wait service. The run step calls the program's
 * start, runs the loop, and stops the services on every way out. The first failure code is kept,
 * and messages are shown where a step allows it.
 */
#include "CommunProduits/Application/ApplicationVeskVcl.h"

#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"

// The indexes pick the arguments out of order. Argument 0 is a number padded to eight hexadecimal
// digits, so 24 reads 0x00000018.
KZ_CHAINE_RESSOURCE(ApplicationVeskVcl, EchecBoucle, u"Erreur interne (%2:s, 0x%0:.8x) : %1:s");

namespace {

// The exit code of a failed step, unless the program already set one; standard error (which the
// journal keeps) when no window can show the failure.
void SignalerEchec(StringView APrefixe, StringView AClasse, StringView AMessage, int32_t ACode) {
  // A run failure that set 2 keeps it even if the stop step then fails with 3, unlike the console
  // flavour, where the last code wins.
  if (CodeSortieProcessus() == 0) DefinirCodeSortieProcessus(ACode);
  EcrireSansServiceMessage(LigneEchecEtape(APrefixe, AClasse, AMessage));
}

}  // namespace

TApplicationVeskVcl::~TApplicationVeskVcl() = default;

// To be called before the start step, which connects the handlers once; a loop given later would
// have none.
void TApplicationVeskVcl::DefinirBouclePrincipale(std::unique_ptr<IBouclePrincipale> ABoucle) {
  FBoucle = std::move(ABoucle);
}

void TApplicationVeskVcl::AppliquerFormatDateSysteme() {
  // Works on a copy and installs it whole, so only the short date format changes.
  TParametresRegionaux parametres = ParametresRegionaux();
  parametres.FormatDateCourte = MasquesSaisieDate(parametres).Format;
  DefinirParametresRegionaux(parametres);
}

void TApplicationVeskVcl::Initialiser() {
  TApplicationVesk::Initialiser();
  AppliquerFormatDateSysteme();
  if (!FBoucle) {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    // A non-zero code means the event sources could not be created, and the start step fails.
    if (const uint32_t code = CreerSourcesBouclePrincipale(sources))
      throw CreerExceptionErreurWindows(ChargerChaine(ApplicationVeskVcl_RS_EchecBoucle), code,
                                        u"epoll");
    FBoucle = std::make_unique<TBouclePrincipaleSansFenetre>(std::move(sources));
  }
  auto surInactivite = [](bool& ADone) {
    // The services are invoked first, so they run even when ADone arrives false. It stays true
    // only if they also report true, and memory is given back only then.
    ADone = TServicesApplication::Invoquer(dsiIdle) && ADone;
    if (ADone) RendreMemoireLibre();
  };
  auto surQuitter = [this] { SurQuitterBouclePrincipale(); };
  // Only a toolkit receives the message handler; a windowless loop gets just idle and quit.
  if (IApplicationBoiteAOutils* boiteAOutils = FBoucle->GetApplicationBoiteAOutils())
    boiteAOutils->Initialiser(
        surInactivite,
        [this](TMsg& AMessage, bool& AHandled) { SurMessageApplication(AMessage, AHandled); },
        surQuitter);
  else {
    FBoucle->SetSurInactivite(surInactivite);
    FBoucle->SetSurQuitter(surQuitter);
  }
  // The wait service is built on the loop itself, so the stop step withdraws it before anything
  // else.
  AjouterExtension(IAttente::IID, CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle));
  TServicesApplication::SetBouclePrincipaleActive(true);
}

void TApplicationVeskVcl::Executer() {
  // Shared by the normal and the failing exit. Idle services stop last, and the inner catch makes
  // sure they do even when Arreter raises.
  const auto arreterServices = [this] {
    TServicesApplication::Arreter(dsiBouclePrincApp);
    TServicesApplication::SetBouclePrincipaleActive(false);
    try {
      Arreter();
    } catch (...) {
      TServicesApplication::Arreter(dsiIdle);
      throw;
    }
    TServicesApplication::Arreter(dsiIdle);
  };
  try {
    bool demarre = false;
    try {
      Demarrer();
      demarre = true;
    } catch (const EAbort&) {
      FBoucle->Terminer();
    } catch (const std::exception& e) {
      const String message = MessageException(e);
      // Recorded before the message is shown. The exception stops here, so SurEchecExecution is
      // not called for it as well.
      SignalerEchec(u"Échec - ", NomClasseException(e), message, 2);
      if (!message.empty()) ErreurSimple(message);
      FBoucle->Terminer();
    }
    if (demarre) {
      IPtr<IConditionFinDAttente> condition = CreerConditionAttenteBouclePrincipale();
      FBoucle->Executer(condition);
      condition->EstAtteinte(true, true);
    }
  } catch (...) {
    arreterServices();
    // Passed on to Execute, which calls SurEchecExecution for a standard exception.
    throw;
  }
  arreterServices();
}

void TApplicationVeskVcl::SurMessageApplication(TMsg& AMessage, bool& AHandled) {
  if (AMessage.message == WM_ENDSESSION)
    AHandled = true;
  else if (AMessage.message == WM_SETTINGCHANGE)
    AppliquerFormatDateSysteme();
}

void TApplicationVeskVcl::Finaliser() {
  SupprimerExtension(IAttente::IID);
  // The loop is null when the start step failed before creating it, and a windowless loop has no
  // toolkit to finalise.
  if (FBoucle)
    if (IApplicationBoiteAOutils* boiteAOutils = FBoucle->GetApplicationBoiteAOutils())
      boiteAOutils->Finaliser();
  TApplicationVesk::Finaliser();
}

void TApplicationVeskVcl::SurEchecInitialisation(StringView AClasse, StringView AMessage) {
  SignalerEchec(u"Échec à l'initialisation - ", AClasse, AMessage, 1);
  if (!AMessage.empty()) InformationSimple(AMessage, u"");
}

void TApplicationVeskVcl::SurEchecExecution(StringView AClasse, StringView AMessage) {
  SignalerEchec(u"Échec - ", AClasse, AMessage, 2);
  if (!AMessage.empty()) InformationSimple(AMessage, u"");
}

void TApplicationVeskVcl::SurEchecFinalisation(StringView AClasse, StringView AMessage) {
  // No message box here: the toolkit's forms may already have been destroyed.
  SignalerEchec(u"Échec à la finalisation - ", AClasse, AMessage, 3);
}
