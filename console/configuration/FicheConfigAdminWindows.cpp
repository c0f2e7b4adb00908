/*
 * Hosts the administration frame in a plain window and closes it when the registered stop message
 * arrives. DoCreate registers the message and builds the frame; CreateWnd ties a receiver and its
 * listening to the window handle, and DestroyWnd undoes both. Initialiser uses the frame, so it
 * must come after DoCreate.
 */
#include "console/configuration/FicheConfigAdminWindows.h"

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "console/configuration/FrameConfigAdminWindows.h"

TFicheConfigAdminWindows::TFicheConfigAdminWindows(TCleComposant ACle, TComponent* AOwner)
    : TForm(ACle, AOwner, CreateNew) {}

TFicheConfigAdminWindows::~TFicheConfigAdminWindows() = default;

void TFicheConfigAdminWindows::DoCreate() {
  FMessageArret = EnregistrerMessageOperationInterProcessus(CheminExecutable(), OIP_ArretDemande);
  Position = poScreenCenter;
  SetClientWidth(760);
  SetClientHeight(520);
  Frame = CreerComposant<TFrameConfigAdminWindows>(this, SkinDataDuService(1));
  Frame->SetParent(this);
  Frame->SetAlign(alClient);
  TForm::DoCreate();
}

void TFicheConfigAdminWindows::AvantDestruction() {
  ArreterEcoute();
  TForm::AvantDestruction();
}

void TFicheConfigAdminWindows::CreateWnd() {
  TForm::CreateWnd();
  // The receiver is bound to one handle, so what was tied to an earlier one is dropped before a
  // new pair is made.
  ArreterEcoute();
  const uint32_t messages[] = {FMessageArret};
  auto recepteur = std::make_unique<TRecepteurMessagesFenetre>(GetHandle());
  FEcoute = AutoriserMessagesOperationInterProcessus(*recepteur, messages);
  FRecepteur = std::move(recepteur);
}

void TFicheConfigAdminWindows::DestroyWnd() {
  ArreterEcoute();
  TForm::DestroyWnd();
}

void TFicheConfigAdminWindows::ArreterEcoute() {
  // The listening goes first: its thread may still be calling the receiver.
  FEcoute.reset();
  FRecepteur.reset();
}

void TFicheConfigAdminWindows::WndProc(TMessage& AMessage) {
  // Zero means no message registered; without this test WM_NULL, whose number is 0, would close
  // the window.
  if (FMessageArret != 0 && AMessage.Msg == FMessageArret) {
    Close();
    return;
  }
  TForm::WndProc(AMessage);
}

bool TFicheConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParametres,
                                           const IPtr<IConfigClientsHttp>& AConfiguration,
                                           const IPtr<IAttente>& AAttente) {
  SetCaption(AParametres.Titre);
  return Frame->Initialiser(AParametres, AConfiguration, AAttente);
}

bool TFicheConfigAdminWindows::IsShortCut(TShortCut AShortCut) {
  // The frame gets the key first; the form's own shortcuts see it only when the frame did not take
  // it.
  return Frame->TraiterRaccourci(AShortCut) || TForm::IsShortCut(AShortCut);
}
