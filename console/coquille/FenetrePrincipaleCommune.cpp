/*
 * Gives the main window its periodic work, its filtering of shortcut keys and its reaction to
 * messages from other processes. The listening follows the window handle: CreateWnd starts it,
 * DestroyWnd and AvantDestruction stop it, and a new instance manager restarts it with the new
 * message id. What it receives comes back through WndProc, which restores the window or ends the
 * application. Executer is a separate path, called as a service step.
 */
#include "console/coquille/FenetrePrincipaleCommune.h"

#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/EditionsTexte.h"
#include "CommunProduits/Affichage/Widgets/CalendrierMois.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

namespace {

constexpr int64_t kPeriodeActualisation = 500;

}  // namespace

TKzFenetrePrincipaleCommune::TKzFenetrePrincipaleCommune(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner, TKzFenetrePrincipaleCommune::Classe()) {}

TKzFenetrePrincipaleCommune::TKzFenetrePrincipaleCommune(TCleComposant ACle, TComponent* AOwner,
                                                         TCreateNew)
    : TImplemente(ACle, AOwner, CreateNew) {}

TKzFenetrePrincipaleCommune::~TKzFenetrePrincipaleCommune() = default;

void TKzFenetrePrincipaleCommune::AvantDestruction() {
  // Leaves the services first, so that no run step reaches a window being torn down.
  TServicesApplication::Enlever(this);
  ArreterEcoute();
  TImplemente::AvantDestruction();
}

void TKzFenetrePrincipaleCommune::DoCreate() {
  TImplemente::DoCreate();
  FMessageArret = EnregistrerMessageOperationInterProcessus(CheminExecutable(), OIP_ArretDemande);
}

void TKzFenetrePrincipaleCommune::SetGestionInstancesApplication(
    const IPtr<IGestionInstancesApplication>& AGestion) {
  FGestionInstancesApplication = AGestion;
  FMessageInstance = AGestion ? AGestion->GetMessageInstance() : 0;
  // The ids are handed over when listening starts, so a running one must be restarted; otherwise
  // CreateWnd picks up the new id.
  if (FEcoute) Ecouter();
}

void TKzFenetrePrincipaleCommune::CreateWnd() {
  TImplemente::CreateWnd();
  Ecouter();
}

void TKzFenetrePrincipaleCommune::DestroyWnd() {
  // Stopped while the handle still exists, because the receiver was built on it.
  ArreterEcoute();
  TImplemente::DestroyWnd();
}

void TKzFenetrePrincipaleCommune::Ecouter() {
  ArreterEcoute();
  const std::vector<uint32_t> messages{FMessageArret, FMessageInstance};
  // The listening is given the receiver object itself; moving the unique_ptr afterwards leaves
  // that object at the same address.
  auto recepteur = std::make_unique<TRecepteurMessagesFenetre>(GetHandle());
  FEcoute = AutoriserMessagesOperationInterProcessus(*recepteur, messages);
  FRecepteur = std::move(recepteur);
}

void TKzFenetrePrincipaleCommune::ArreterEcoute() {
  // The listening goes first: its thread may still be calling the receiver.
  FEcoute.reset();
  FRecepteur.reset();
}

void TKzFenetrePrincipaleCommune::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == CM_VISIBLECHANGED && AMessage.WParam != 0) AvantAffichage();
  TImplemente::WndProc(AMessage);
  // An id of 0 means none: without the test, WM_NULL, whose value is 0, would match it.
  if (FMessageInstance != 0 && AMessage.Msg == FMessageInstance)
    SurMessageInstance(AMessage.WParam);
  else if (FMessageArret != 0 && AMessage.Msg == FMessageArret)
    Application()->Terminate();
}

void TKzFenetrePrincipaleCommune::SurMessageInstance(WPARAM ASession) {
  // A second start in another session is that session's business.
  if (ASession != SessionWindowsCourante()) return;
  Restaurer();
  BringToFront();
  SetActiveWindow(GetHandle());
}

void TKzFenetrePrincipaleCommune::Restaurer() {
  if (GetWindowState() == wsMinimized) SetWindowState(wsNormal);
}

bool TKzFenetrePrincipaleCommune::EstControleDeSaisie(TControl* AControle) {
  if (!AControle) return false;
  const TClasse& classe = AControle->ClasseType();
  return classe.HeriteDe(TCustomEditionTexte::Classe()) ||
         classe.HeriteDe(TCustomListBox::Classe()) ||
         classe.HeriteDe(TKzCustomMonthCalendar::Classe()) ||
         classe.HeriteDe(TKzCustomHTMLViewer::Classe());
}

bool TKzFenetrePrincipaleCommune::IsShortCut(TShortCut AShortCut) {
  if (TraiterRaccourciPrioritaire(AShortCut)) return true;
  // False leaves the key to the focused control instead of turning it into a command.
  if (TSingletonGestionSaisies::EstEnSaisie() || !GetVisible()) return false;
  if (EstControleDeSaisie(Screen()->GetActiveControl())) return false;
  return TraiterRaccourci(AShortCut) || TImplemente::IsShortCut(AShortCut);
}

bool TKzFenetrePrincipaleCommune::Executer() {
  const int64_t maintenant = Horloge().Tick();
  // The next time is set before the work, so a nested call does not start it again at once. A run
  // at tick 1000 sets 1500: a call at 1500 does nothing, one at 1501 runs.
  if (FProchaineExecution == 0 || maintenant > FProchaineExecution) {
    FProchaineExecution = maintenant + kPeriodeActualisation;
    ActualiserPeriodiquement();
  }
  return true;
}

bool TKzFenetrePrincipaleCommune::EntrerNonReentrant() {
  // A caller that gets false must not call SortirNonReentrant, which would free the entry while
  // the first caller is still inside.
  if (FCompteurReentrance != 0) return false;
  FCompteurReentrance = 1;
  return true;
}
