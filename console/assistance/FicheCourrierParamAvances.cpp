/*
 * Builds a small modal form in code and returns the sending method picked in it. Choisir drives
 * the whole exchange: it creates the form, loads the caller's method, waits for the modal result
 * and copies the method back on OK. FMethode holds the current choice, and the Tag of the radio
 * buttons links it to the screen in both directions: SetMethode goes from method to button,
 * rbMethodeClick from button to method.
 */
#include "console/assistance/FicheCourrierParamAvances.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/coquille/CasesSansOnClick.h"

KZ_CHAINE_RESSOURCE(FicheCourrierParamAvances, Titre, u"Paramètres avancés");
KZ_CHAINE_RESSOURCE(FicheCourrierParamAvances, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheCourrierParamAvances, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheCourrierParamAvances, MethodeHttp, u"Envoyer par service Web dédié");
KZ_CHAINE_RESSOURCE(FicheCourrierParamAvances, MethodeSmtp,
                    u"Envoyer par e-mail (nécessite la saisie des paramètres SMTP)");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurParamAvances = 521;
// Has to hold the button strip and both radio rows: 81 less 33 leaves 48, that is 24 a row, 6 of
// margin and 18 for the button itself. A third method needs a greater height.
constexpr int32_t kHauteurParamAvances = 81;
constexpr int32_t kMargeParamAvances = 6;
constexpr int32_t kHauteurBoutonsParamAvances = 33;
constexpr int32_t kLargeurBoutonParamAvances = 75;

}  // namespace

TFicheCourrierParamAvances::TFicheCourrierParamAvances(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheCourrierParamAvances_RS_Titre), 1) {}

// On Cancel the function returns before the assignment, so AMethode keeps the caller's value even
// if another radio button was clicked.
bool TFicheCourrierParamAvances::Choisir(int32_t& AMethode) {
  auto* fiche = CreerComposant<TFicheCourrierParamAvances>(Application()->GetMainForm());
  // Destroys the form on each way out, the early return and an exception included. GetMethode is
  // read before that happens.
  struct TLiberation {
    TFicheCourrierParamAvances* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->SetMethode(AMethode);
  if (fiche->ShowModal() != mrOk) return false;
  AMethode = fiche->GetMethode();
  return true;
}

void TFicheCourrierParamAvances::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(1);
  SetClientWidth(kLargeurParamAvances);
  SetClientHeight(kHauteurParamAvances);

  // Aligned to the top, so that each takes the whole line at every dpi, in the order they come.
  const auto radio = [this](TKzRadioButton*& ARadio, const TChaineRessource& ATexte,
                            intptr_t ATag) {
    CreerComposantDans(ARadio, this);
    ARadio->SetParent(this);
    ARadio->SetCaption(ChargerChaine(ATexte));
    ARadio->SetMargins({2 * kMargeParamAvances, kMargeParamAvances, 2 * kMargeParamAvances, 0});
    ARadio->SetAlignWithMargins(true);
    // A top far below the others makes the new control sort last among those aligned to the top;
    // the second radio button thus lands under the first.
    ARadio->SetTop(10000);
    ARadio->SetAlign(alTop);
    // SetMethode and rbMethodeClick both rely on this tag being the method's value.
    ARadio->Tag = ATag;
    ARadio->OnClick = TNotifyEvent(this, &TFicheCourrierParamAvances::rbMethodeClick);
  };
  radio(rbMethodeHttp, FicheCourrierParamAvances_RS_MethodeHttp, 0);
  radio(rbMethodeSmtp, FicheCourrierParamAvances_RS_MethodeSmtp, 1);

  CreerComposantDans(PanelBoutons, this);
  PanelBoutons->SetParent(this);
  PanelBoutons->BorderStyle = bsNone;
  PanelBoutons->BevelOuter = bvNone;
  PanelBoutons->BevelInner = bvNone;
  PanelBoutons->ShowCaption = false;
  PanelBoutons->SetHeight(kHauteurBoutonsParamAvances);
  PanelBoutons->SetAlign(alBottom);
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ACaption,
                             TModalResult AResultat) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetCaption(ChargerChaine(ACaption));
    ABouton->SetMargins({0, kMargeParamAvances, kMargeParamAvances, kMargeParamAvances});
    ABouton->SetAlignWithMargins(true);
    // With its left at 0, a new button has its right edge before that of the button already
    // aligned, and so goes to its left: Annuler, created first, stays at the far right.
    ABouton->SetBounds(0, 0, kLargeurBoutonParamAvances, kHauteurBoutonsParamAvances);
    ABouton->SetAlign(alRight);
    ABouton->ModalResult = AResultat;
  };
  bouton(btnAnnuler, FicheCourrierParamAvances_RS_Annuler, mrCancel);
  btnAnnuler->Cancel = true;
  bouton(btnValider, FicheCourrierParamAvances_RS_Valider, mrOk);
  btnValider->Default = true;
}

// An unknown method is kept all the same: with 7 no button is checked, and OK without a click
// gives 7 back.
void TFicheCourrierParamAvances::SetMethode(int32_t AMethode) {
  FMethode = AMethode;
  for (TKzRadioButton* radio : {rbMethodeHttp, rbMethodeSmtp})
    CocherRadioSansOnClick(*radio, radio->Tag == AMethode);
}

// A sender that is null or not a radio button leaves the method as it was.
void TFicheCourrierParamAvances::rbMethodeClick(TObject* ASender) {
  if (auto* radio = dynamic_cast<TKzRadioButton*>(ASender))
    FMethode = static_cast<int32_t>(radio->Tag);
}
