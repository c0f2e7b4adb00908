/*
 * Asks which pages to print and in how many copies, and keeps the answer in FDocument. The caller
 * fills FDocument with the page count, current page and copies before the form is shown. The radio
 * buttons and the edits write to it at once, so it holds the current choice throughout, and the
 * edits are checked against the range it holds when they lose the focus. FImprimerDepuisConfig
 * finally tells whether the user chose to print.
 */
#include "CommunProduits/Affichage/Impression/FicheApercuImpConfiguration.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, Titre, u"Pages à imprimer");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, SelectionPages, u"Sélection de pages");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, Toutes, u"Toutes");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, PageCourante, u"Page courante");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, Numero, u"n°");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, Pages, u"Pages");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, De, u"de");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, A, u"à");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, NombreCopies, u"Nb. de copies");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(FicheApercuImpConfiguration, Imprimer, u"Imprimer");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurConfiguration = 270;
constexpr int32_t kHauteurConfiguration = 180;
constexpr int32_t kLargeurEditPageConfiguration = 40;
constexpr int32_t kHauteurEditConfiguration = 22;
// Four digits at most, so a page or copy number cannot exceed 9999.
constexpr int32_t kLongueurEdits = 4;

String EnTexte(int32_t AValeur) { return Format(u"%d", {AValeur}); }

}  // namespace

TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheApercuImpConfiguration_RS_Titre), 1) {
}

// Builds the whole form in code, with fixed places in the upper part and aligned controls in the
// button panel. Nothing here depends on FDocument; SurAffichage fills in the captions and values.
void TFicheApercuImpConfiguration::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  using F = TFicheApercuImpConfiguration;
  SetPosition(poMainFormCenter);
  SetClientWidth(kLargeurConfiguration);
  SetClientHeight(kHauteurConfiguration);

  // Places are relative to the parent given, so those in the group box start from its own corner.
  const auto dans = [this](auto*& AControle, TWinControl* AParent, int32_t AGauche, int32_t AHaut,
                           int32_t ALargeur, int32_t AHauteur) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
    AControle->SetBounds(AGauche, AHaut, ALargeur, AHauteur);
  };
  dans(GroupBoxSelectionPage, this, 8, 6, 254, 104);
  dans(RadioBoutonToutesLesPages, GroupBoxSelectionPage, 10, 20, 230, 20);
  dans(RadioBoutonPageEnCours, GroupBoxSelectionPage, 10, 46, 230, 20);
  // The row is centred on one line despite the different heights: 72 + 10 for the radio button, 71
  // + 11 for the edits and 74 + 8 for the label all give 82.
  dans(RadioBoutonPagesChoisies, GroupBoxSelectionPage, 10, 72, 88, 20);
  dans(EditPremierePageImp, GroupBoxSelectionPage, 100, 71, kLargeurEditPageConfiguration,
       kHauteurEditConfiguration);
  dans(LabelA, GroupBoxSelectionPage, 146, 74, 14, 16);
  dans(EditDernierePageImp, GroupBoxSelectionPage, 164, 71, kLargeurEditPageConfiguration,
       kHauteurEditConfiguration);
  dans(LabelNombreCopies, this, 18, 121, 90, 16);
  dans(EditNombreCopies, this, 110, 118, kLargeurEditPageConfiguration, kHauteurEditConfiguration);
  for (TKzEdit* edit : {EditPremierePageImp, EditDernierePageImp, EditNombreCopies})
    edit->SetMaxLength(kLongueurEdits);

  CreerComposantDans(PanelBoutons, this);
  PanelBoutons->SetParent(this);
  PanelBoutons->BorderStyle = bsNone;
  PanelBoutons->BevelOuter = bvNone;
  PanelBoutons->ShowCaption = false;
  PanelBoutons->SetHeight(36);
  PanelBoutons->SetAlign(alBottom);
  // With 6 above and 8 below, a button is 22 high in the panel of 36.
  const auto bouton = [this](TKzButton*& ABouton) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetMargins({0, 6, 8, 8});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetWidth(80);
    ABouton->SetAlign(alRight);
  };
  bouton(BoutonImprimer);
  BoutonImprimer->ModalResult = mrOk;
  BoutonImprimer->OnClick = TNotifyEvent(this, &F::BoutonImprimerClick);
  // A thin line between the two buttons.
  CreerComposantDans(PanelSeparateur, this);
  PanelSeparateur->SetParent(PanelBoutons);
  PanelSeparateur->BorderStyle = bsNone;
  PanelSeparateur->BevelOuter = bvNone;
  PanelSeparateur->ShowCaption = false;
  PanelSeparateur->SetMargins({0, 8, 8, 10});
  PanelSeparateur->SetAlignWithMargins(true);
  PanelSeparateur->SetWidth(1);
  // Controls aligned to the right are ranked by their left edge. Position 0 puts the line to the
  // left of the print button, already in place; the close button then does the same to come left
  // of the line.
  PanelSeparateur->SetLeft(0);
  PanelSeparateur->SetAlign(alRight);
  bouton(BoutonFermer);
  BoutonFermer->SetLeft(0);
  BoutonFermer->Cancel = true;
  BoutonFermer->OnClick = TNotifyEvent(this, &F::BoutonFermerClick);

  RadioBoutonToutesLesPages->OnClick = TNotifyEvent(this, &F::RadioBoutonToutesLesPagesClick);
  RadioBoutonPageEnCours->OnClick = TNotifyEvent(this, &F::RadioBoutonPageEnCoursClick);
  RadioBoutonPagesChoisies->OnClick = TNotifyEvent(this, &F::RadioBoutonPagesChoisiesClick);
  // The numbers are checked on leaving the edit and not at each key: on the way to 12, the text is
  // first 1, which must not be judged yet.
  EditPremierePageImp->OnExit = TNotifyEvent(this, &F::EditPremierePageImpExit);
  EditDernierePageImp->OnExit = TNotifyEvent(this, &F::EditDernierePageImpExit);
  EditNombreCopies->OnExit = TNotifyEvent(this, &F::EditNombreCopiesExit);
}

// Each display starts again from all the pages, whatever range FDocument held; the number of
// copies is kept. The edits are filled last, because they show the range that has just been reset.
void TFicheApercuImpConfiguration::SurAffichage() {
  TKzSkinForm::SurAffichage();
  SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_Titre));
  RadioBoutonToutesLesPages->CocherSansEvenement(true);
  // The button was checked without its event, so its handler is called by hand to set the range.
  RadioBoutonToutesLesPagesClick(RadioBoutonToutesLesPages);
  // With a single page or none there is nothing to choose, and only the option for all the pages
  // stays available.
  const bool plusieurs = FDocument.FNombrePage > 1;
  for (TControl* controle :
       std::initializer_list<TControl*>{RadioBoutonPageEnCours, RadioBoutonPagesChoisies,
                                        EditPremierePageImp, EditDernierePageImp, LabelA})
    controle->SetEnabled(plusieurs);

  AppliquerLegendes();
  EditPremierePageImp->SetText(EnTexte(FDocument.FPremierePage));
  EditDernierePageImp->SetText(EnTexte(FDocument.FDernierePage));
  EditNombreCopies->SetText(EnTexte(FDocument.FNombreCopie));
}

// Captions from the resource texts, the current page's number in its radio button's.
void TFicheApercuImpConfiguration::AppliquerLegendes() {
  GroupBoxSelectionPage->SetCaption(
      u" " + ChargerChaine(FicheApercuImpConfiguration_RS_SelectionPages) + u" ");
  RadioBoutonToutesLesPages->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_Toutes));
  // For page 3 the caption reads "Page courante (n°3)".
  RadioBoutonPageEnCours->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_PageCourante) +
                                     u" (" + ChargerChaine(FicheApercuImpConfiguration_RS_Numero) +
                                     EnTexte(FDocument.FPageCourante) + u")");
  // Caption, edits and label read as one sentence: "Pages de 1 à 12".
  RadioBoutonPagesChoisies->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_Pages) + u" " +
                                       ChargerChaine(FicheApercuImpConfiguration_RS_De));
  LabelA->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_A));
  LabelNombreCopies->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_NombreCopies));
  BoutonFermer->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_Fermer));
  BoutonImprimer->SetCaption(ChargerChaine(FicheApercuImpConfiguration_RS_Imprimer));
}

// Twelve pages give 1 to 12; an empty document gives 0 to 0. The texts of the edits are not
// touched, so a range typed earlier can be taken up again by RadioBoutonPagesChoisiesClick.
void TFicheApercuImpConfiguration::RadioBoutonToutesLesPagesClick(TObject*) {
  FDocument.FPremierePage = FDocument.FNombrePage > 0 ? 1 : 0;
  FDocument.FDernierePage = FDocument.FNombrePage;
}

// A range of one page; as above, the edits keep their texts.
void TFicheApercuImpConfiguration::RadioBoutonPageEnCoursClick(TObject*) {
  FDocument.FPremierePage = FDocument.FPageCourante;
  FDocument.FDernierePage = FDocument.FPageCourante;
}

// Brings back the range shown in the edits after another option had replaced it: with 2 and 5 in
// the edits, going through all the pages and back gives 2 to 5 again.
void TFicheApercuImpConfiguration::RadioBoutonPagesChoisiesClick(TObject*) {
  FDocument.FPremierePage = TexteEnEntier32(EditPremierePageImp->GetText());
  FDocument.FDernierePage = TexteEnEntier32(EditDernierePageImp->GetText());
}

// The first page may move freely between 1 and the last page chosen: with a range of 4 to 9, 2 is
// accepted, while 10 is refused and the edit shows 4 again.
void TFicheApercuImpConfiguration::EditPremierePageImpExit(TObject*) {
  const int32_t valeur = TexteEnEntier32(EditPremierePageImp->GetText());
  if (valeur >= 1 && valeur <= FDocument.FDernierePage)
    FDocument.FPremierePage = valeur;
  else
    EditPremierePageImp->SetText(EnTexte(FDocument.FPremierePage));
}

// The last page can be lowered, and raised again only by choosing all the pages first.
void TFicheApercuImpConfiguration::EditDernierePageImpExit(TObject*) {
  // The upper bound is the last page chosen so far, not the page count. From 1 to 12, typing 5
  // gives 1 to 5; typing 8 afterwards is refused and 5 comes back.
  const int32_t valeur = TexteEnEntier32(EditDernierePageImp->GetText());
  if (valeur >= FDocument.FPremierePage && valeur <= FDocument.FDernierePage)
    FDocument.FDernierePage = valeur;
  else
    EditDernierePageImp->SetText(EnTexte(FDocument.FDernierePage));
}

void TFicheApercuImpConfiguration::EditNombreCopiesExit(TObject*) {
  const String texte(EditNombreCopies->GetText());
  // The edit is corrected before it is read, so that the text shown and the stored number of
  // copies agree.
  if (texte.empty() || texte == u"0") EditNombreCopies->SetText(u"1");
  FDocument.FNombreCopie = TexteEnEntier32(EditNombreCopies->GetText());
}

// ModalResult closes the form; the flag tells the caller that printing was asked for here.
void TFicheApercuImpConfiguration::BoutonImprimerClick(TObject*) {
  FDocument.FImprimerDepuisConfig = true;
}

// Only the flag is cleared: the range and copies already written to FDocument are not put back.
void TFicheApercuImpConfiguration::BoutonFermerClick(TObject*) {
  FDocument.FImprimerDepuisConfig = false;
  Close();
}
