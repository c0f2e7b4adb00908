/*
 * Sets up the one Qt application and the one toolkit application of the process, and links the
 * toolkit's loop to the hooks handed to Initialiser. Those hooks hang on a TApplicationEvents,
 * whose events come back through SurInactivite and SurMessage; Finaliser takes that object down
 * before the forms. Terminate and GetTerminated accept a missing loop, but Initialiser,
 * HandleMessage and ProcessMessages use FBoucle untested, so the loop must be attached before they
 * run.
 */
#include "CommunProduits/Affichage/Plateforme/Application.h"

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"

namespace {

TApplication* GApplication = nullptr;
QApplication* GQApplication = nullptr;

}  // namespace

TApplication* Application() { return GApplication; }

TApplicationProgramme::TApplicationProgramme(int& AArgc, char** AArgv) {
  // The program scales itself from the screens' DPI: Qt must not scale again.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // A scale inherited from the user's environment would be applied on top of the program's own
  // scaling.
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  // Windows are placed by the program, which Wayland clients cannot do; XWayland serves there.
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  // Qt reads these variables while its application is built, so they must all be set before this
  // line.
  GQApplication = new QApplication(AArgc, AArgv);
  GApplication = CreerComposant<TApplication>(nullptr);
}

TApplicationProgramme::~TApplicationProgramme() {
  // Reverse of the construction order: the toolkit's object goes while Qt's application still
  // exists.
  Detruire(GApplication);
  GApplication = nullptr;
  delete GQApplication;
  GQApplication = nullptr;
}

TApplication::TApplication(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {}

TApplication::~TApplication() { FinirIndications(); }

void TApplication::SetTitle(StringView ATitle) {
  FTitle = String(ATitle);
  QGuiApplication::setApplicationDisplayName(EnQString(ATitle));
}

void TApplication::Terminate() {
  if (FBoucle) FBoucle->Terminer();
}

bool TApplication::GetTerminated() const { return FBoucle && FBoucle->GetTerminaisonEnCours(); }

void TApplication::HandleMessage() { FBoucle->TraiterMessage(IPtr<IConditionFinDAttente>()); }

void TApplication::ProcessMessages() { FBoucle->TraiterMessagesPrets(); }

std::unique_ptr<TBouclePrincipaleQt> TApplication::CreerBouclePrincipale(
    std::unique_ptr<ISourcesBouclePrincipale> ASources) {
  return std::make_unique<TBouclePrincipaleQt>(*this, std::move(ASources));
}

void TApplication::Initialiser(TypeSurInactivite ASurInactivite, TypeSurMessage ASurMessage,
                               std::function<void()> ASurQuitter) {
  FSurInactivite = std::move(ASurInactivite);
  FSurMessage = std::move(ASurMessage);
  FApplicationEvents = CreerComposant<TApplicationEvents>(nullptr);
  FApplicationEvents->OnIdle = TIdleEvent(this, &TApplication::SurInactivite);
  FApplicationEvents->OnMessage = TMessageEvent(this, &TApplication::SurMessage);
  FBoucle->SetSurQuitter(std::move(ASurQuitter));
  // The main form is the one window the desktop lists: the others are made transient windows of
  // their owner when they are shown.
}

void* TApplication::DesactiverFenetres() {
  return new std::vector<HWND>(DisableTaskWindows(0));
}

void TApplication::ReactiverFenetres(void* AFenetres) {
  // Takes back the list allocated by DesactiverFenetres and frees it on every way out, so a given
  // pointer may be passed only once.
  const std::unique_ptr<std::vector<HWND>> fenetres(static_cast<std::vector<HWND>*>(AFenetres));
  EnableTaskWindows(*fenetres);
}

void TApplication::Finaliser() {
  // Created without an owner, so DestroyComponents would not free it. Going first, it no longer
  // carries idle steps or messages to the hooks while the forms are destroyed.
  Detruire(FApplicationEvents);
  FApplicationEvents = nullptr;
  DestroyComponents();
}

void TApplication::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  // Keeps GetMainForm from dangling. No existing form is promoted; the next one made by CreateForm
  // becomes the main form.
  if (AOperation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::ApresCreationFiche(TCustomForm& AFiche) {
  if (!FMainForm) FMainForm = &AFiche;
  if (FStyleSkin) FStyleSkin(AFiche);
}

void TApplication::SurInactivite(TObject* ASender, bool& ADone) {
  (void)ASender;
  // The hook may clear ADone to ask for more idle work; the actions are then left for a later
  // step.
  if (FSurInactivite) FSurInactivite(ADone);
  if (ADone) MettreAJourActions();
}

void TApplication::MettreAJourActions() {
  ++FEtapeActions;
  for (int32_t i = 0; i < GetComponentCount(); ++i)
    if (auto* fiche = dynamic_cast<TCustomForm*>(GetComponents(i)); fiche && fiche->Showing())
      fiche->MettreAJourActions(FEtapeActions);
}

void TApplication::SurMessage(TMsg& AMessage, bool& AHandled) {
  if (FSurMessage) FSurMessage(AMessage, AHandled);
}
