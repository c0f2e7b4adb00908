/*
 * Lists the program's visible windows other than the main form and the one to keep, then closes
 * each in the way its kind allows. ListerFenetres goes through the screen's forms, then the
 * auxiliary windows not already found; FermerFenetres takes that list, ends menus, hints and mouse
 * modes, and sends each entry to the form path or the plain-window path. Forms are acted on
 * directly, while other windows may get posted messages, handled only when the message loop runs
 * again.
 */
#include "console/coquille/FermetureFenetres.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/FenetresAuxiliaires.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"

namespace {

constexpr StringView kClasseMenu = u"#32768";
constexpr size_t kLongueurTexteFenetre = 254;

// Auxiliary windows that other software places in a program's threads. They cannot appear here,
// but a window of theirs is never one of ours to close.
constexpr StringView kClassesEtrangeres[] = {u"Internet Explorer_Hidden", u"NviewButtonWnd",
                                             u"UltraMonWndExtInproc",
                                             u"CaptionButton_Floating_Window"};
constexpr StringView kPrefixeClasseEtrangere = u"TeamViewer_";

bool EstDejaListee(const std::vector<TypeInfosFenetre>& AFenetres, HWND AFenetre) {
  return std::any_of(
      AFenetres.begin(), AFenetres.end(),
      [AFenetre](const TypeInfosFenetre& AInfos) { return AInfos.Handle == AFenetre; });
}

bool EstClasseEtrangere(StringView AClasse) {
  return std::find(std::begin(kClassesEtrangeres), std::end(kClassesEtrangeres), AClasse) !=
             std::end(kClassesEtrangeres) ||
         AClasse.starts_with(kPrefixeClasseEtrangere);
}

String TexteFenetreTronque(String ATexte) {
  if (ATexte.size() > kLongueurTexteFenetre) ATexte.resize(kLongueurTexteFenetre);
  return ATexte;
}

void FermerFicheProgramme(TCustomForm& AFiche) {
  if (&AFiche == Application()->GetMainForm()) return;
  if (const IPtr<IKzForm> fiche = Supports<IKzForm>(&AFiche)) fiche->SetFermetureSansQuestion(true);
  AFiche.Perform(WM_CANCELMODE);
  // Setting ModalResult makes the form's own ShowModal loop end, so a modal form is not hidden
  // here.
  if (AFiche.GetFormState() & fsModal) {
    AFiche.ModalResult = mrCancel;
    return;
  }
  // ListerFenetres also takes a form whose window shows while its visible property is false. Show
  // brings the two in line; without it Hide would find nothing to change.
  if (!AFiche.GetVisible()) AFiche.Show();
  AFiche.Hide();
}

void FermerAutreFenetre(const TypeInfosFenetre& AFenetre) {
  if (AFenetre.NomClasse == kClasseMenu) {
    PostMessage(AFenetre.Handle, WM_CLOSE, 0, 0);
    return;
  }
  // When EndDialog fails, the usual refusal commands are posted, then the close requests, as the
  // window may obey only one of them.
  if (EndDialog(AFenetre.Handle, IDCANCEL)) return;
  for (const intptr_t commande : {IDCANCEL, IDABORT, IDNO, IDCLOSE})
    PostMessage(AFenetre.Handle, WM_COMMAND, static_cast<WPARAM>(commande), 0);
  PostMessage(AFenetre.Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessage(AFenetre.Handle, WM_CLOSE, 0, 0);
}

}  // namespace

std::vector<TypeInfosFenetre> ListerFenetres(TWinControl* AAGarder) {
  TCustomForm* principale = Application()->GetMainForm();
  const HWND handlePrincipale =
      principale && principale->HandleAllocated() ? principale->GetHandle() : 0;
  // Read only when it exists, as GetHandle would create the window. 0 matches no real window, so a
  // null AAGarder keeps nothing back.
  const HWND handleARejeter = AAGarder && AAGarder->HandleAllocated() ? AAGarder->GetHandle() : 0;
  std::vector<TypeInfosFenetre> fenetres;
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i) {
    TCustomForm* fiche = Screen()->GetForms(i);
    // A form with a parent is part of another window and goes with it.
    if (fiche == AAGarder || fiche->GetParent() || fiche == principale || !fiche->HandleAllocated())
      continue;
    if (!fiche->GetVisible() && !IsWindowVisible(fiche->GetHandle())) continue;
    fenetres.push_back({fiche->GetHandle(), TexteFenetreTronque(GetClassName(fiche->GetHandle())),
                        fiche->GetCaption(), fiche});
  }
  // The program's other windows all belong to the main thread; those of other programs are not
  // reachable, so no desktop-wide pass looks for dialogs they own.
  for (const HWND fenetre : FenetresAuxiliaires()) {
    if (fenetre == handleARejeter || fenetre == handlePrincipale || !IsWindowVisible(fenetre))
      continue;
    const String classe = TexteFenetreTronque(GetClassName(fenetre));
    // Should a form's window turn up here too, a second entry would send it through the
    // plain-window path as well.
    if (EstClasseEtrangere(classe) || EstDejaListee(fenetres, fenetre)) continue;
    fenetres.push_back({fenetre, classe, TexteFenetreTronque(GetWindowText(fenetre)), nullptr});
  }
  return fenetres;
}

bool FermerFenetres(TWinControl* AAGarder) {
  // Taken before the menu and the hint are ended, so that one open at the call can still count in
  // the result.
  const std::vector<TypeInfosFenetre> fenetres = ListerFenetres(AAGarder);
  FermerMenuSurgissant();
  Application()->CancelHint();
  TCustomForm* principale = Application()->GetMainForm();
  // The main form gets its own message just below, so it is left out here and hears it once.
  if (AAGarder && AAGarder != principale) AAGarder->Perform(WM_CANCELMODE);
  if (principale) principale->Perform(WM_CANCELMODE);
  for (const TypeInfosFenetre& fenetre : fenetres) {
    if (fenetre.CustomForm)
      FermerFicheProgramme(*fenetre.CustomForm);
    else
      FermerAutreFenetre(fenetre);
  }
  return !fenetres.empty();
}

bool SortirSaisieEtFermerFenetres(TWinControl* AAGarder) {
  // Both calls are made before their results are combined: a || of the calls themselves would skip
  // the second when windows were found.
  const bool fenetres = FermerFenetres(AAGarder);
  const bool saisie = TSingletonGestionSaisies::SortirSiEnSaisie(true);
  return fenetres || saisie;
}
