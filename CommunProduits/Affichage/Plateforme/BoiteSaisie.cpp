#include "CommunProduits/Affichage/Plateforme/BoiteSaisie.h"

#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

namespace {

// The form hands the focus it gets to its edit.
class TFicheSaisie : public TForm {
 public:
  KZ_CLASSE(TFicheSaisie, TForm)
  TFicheSaisie(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}

  TEdit* Saisie = nullptr;

 protected:
  void WndProc(TMessage& AMessage) override {
    TForm::WndProc(AMessage);
    if (AMessage.Msg == WM_SETFOCUS && Saisie && Saisie->CanFocus()) Saisie->SetFocus();
  }
};

TButton* Bouton(TFicheSaisie& AFiche, StringView ACaption, TModalResult AResultat,
                int32_t AGauche) {
  auto* bouton = CreerComposant<TButton>(&AFiche);
  bouton->SetParent(&AFiche);
  bouton->SetCaption(ACaption);
  bouton->ModalResult = AResultat;
  bouton->SetBounds(AGauche, 64, 75, 25);
  return bouton;
}

}  // namespace

String InputBox(StringView ACaption, StringView APrompt, StringView ADefault) {
  auto* fiche = CreerComposant<TFicheSaisie>(nullptr);
  struct Liberation {
    TFicheSaisie* Fiche;
    ~Liberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->BorderStyle = bsDialog;
  fiche->BorderIcons = biSystemMenu;
  fiche->Position = poScreenCenter;
  fiche->SetCaption(ACaption);
  fiche->SetBounds(0, 0, 320, 97);

  auto* invite = CreerComposant<TLabel>(fiche);
  invite->SetParent(fiche);
  invite->SetCaption(APrompt);
  invite->SetBounds(8, 8, 304, 17);

  CreerComposantDans(fiche->Saisie, fiche);
  fiche->Saisie->SetParent(fiche);
  fiche->Saisie->SetBounds(8, 28, 304, 23);
  fiche->Saisie->SetText(ADefault);
  fiche->Saisie->SetTabOrder(0);
  invite->FocusControl = fiche->Saisie;

  Bouton(*fiche, u"OK", mrOk, 156)->Default = true;
  Bouton(*fiche, u"Annuler", mrCancel, 237)->Cancel = true;

  if (fiche->ShowModal() != mrOk) return String(ADefault);
  return fiche->Saisie->GetText();
}
