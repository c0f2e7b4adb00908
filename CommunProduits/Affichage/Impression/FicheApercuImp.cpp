/*
 * Builds the preview form in code and carries it from the choice of a report to its closing.
 * SetRapport and AppliquerTypeCible come before Executer, because showing the form reads the
 * report's options and the target kind. On display the form takes its size, sets its buttons,
 * registers an input filter and asks for the first page; on closing it stores zoom and placement
 * and removes the filter. The page image passes the left button's messages on to the form, which
 * pans the view.
 */
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"

// A text is loaded under the prefix FicheApercuImp_RS_ and its second argument: Page is read as
// FicheApercuImp_RS_Page.
KZ_CHAINE_RESSOURCE(FicheApercuImp, AvantImpression, u"Aperçu avant impression");
KZ_CHAINE_RESSOURCE(FicheApercuImp, AvantGeneration, u"Aperçu avant génération");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Imprimer, u"Imprimer");
KZ_CHAINE_RESSOURCE(FicheApercuImp, ImprimerMailer, u"Imprimer/Mailer");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Generer, u"Générer");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Envoyer, u"Envoyer");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Page, u"Page");
KZ_CHAINE_RESSOURCE(FicheApercuImp, ApercuImpossible,
                    u"Impossible d'afficher l'aperçu, une erreur s'est produite.");
KZ_CHAINE_RESSOURCE(FicheApercuImp, TitreApercuImpossible, u"Aperçu impossible");
KZ_CHAINE_RESSOURCE(FicheApercuImp, ZoomPlus, u"Zoom +");
KZ_CHAINE_RESSOURCE(FicheApercuImp, ZoomMoins, u"Zoom -");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Ajuster, u"Ajuster");
KZ_CHAINE_RESSOURCE(FicheApercuImp, AjusterLargeur, u"Ajuster sur la largeur");
KZ_CHAINE_RESSOURCE(FicheApercuImp, TailleReelle, u"Taille réelle");
KZ_CHAINE_RESSOURCE(FicheApercuImp, PremierePage, u"Première page");
KZ_CHAINE_RESSOURCE(FicheApercuImp, PagePrecedente, u"Page précédente");
KZ_CHAINE_RESSOURCE(FicheApercuImp, PageSuivante, u"Page suivante");
KZ_CHAINE_RESSOURCE(FicheApercuImp, DernierePage, u"Dernière page");
KZ_CHAINE_RESSOURCE(FicheApercuImp, Configurer, u"Configurer");

namespace {

// Places at 96 dpi.
constexpr int32_t kHauteurPaletteOutil = 32;
constexpr int32_t kHauteurPaletteBouton = 38;
constexpr int32_t kLargeurBouton = 90;
constexpr int32_t kCoteBoutonPlat = 24;
constexpr int32_t kLargeurEditPage = 60;
constexpr int32_t kLargeurEditZoom = 70;
constexpr int32_t kEspacement = 5;
constexpr int32_t kEspacementZoomMoins = 10;
// The default sizes: the larger figure, or a share of the main form.
constexpr TSize kTaillePaysage{1098, 739};
// Percent of the main form's width and height.
constexpr int32_t kPourcentPaysage = 85;
constexpr TSize kTaillePortrait{839, 889};
constexpr int32_t kPourcentPortrait = 95;
constexpr int32_t kPasZoomEdit = 5;
// The placement's key below the forms' root.
constexpr char16_t kClePlacement[] = u"Print";

}  // namespace

// The inherited handling runs first in each case, so the mouse is captured before the form starts
// a drag and released before it ends one. Points go to the form in screen coordinates because
// panning moves the image itself: if the page follows the pointer by 10 pixels, the pointer's
// place within the image does not change and no movement would be seen.
void TImageApercu::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      TImage::WndProc(AMessage);
      // The macros keep the sign, which matters while the mouse is captured: a pointer 5 pixels
      // left of the image gives -5, not 65531.
      FFiche.DebuterGlissement(
          ClientToScreen({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}));
      return;
    case WM_MOUSEMOVE:
      TImage::WndProc(AMessage);
      // Moves also arrive without a button held; they pan only during a drag.
      if (FFiche.GlissementEnCours())
        FFiche.Glisser(
            ClientToScreen({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}));
      return;
    case WM_LBUTTONUP:
      TImage::WndProc(AMessage);
      FFiche.TerminerGlissement();
      return;
    default:
      TImage::WndProc(AMessage);
  }
}

TFicheApercuImp::TFicheApercuImp(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheApercuImp_RS_AvantImpression), 1) {}

// The controls are created here, after the base class has set itself up. The size is provisional:
// SurAffichage computes another once the report, and so the orientation, is known.
void TFicheApercuImp::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetResizeable(true);
  SetMaximiser(true);
  SetShowHint(true);
  // The form sees a key before the control that has the focus.
  KeyPreview = true;
  SetBounds(0, 0, kTaillePortrait.cx, kTaillePortrait.cy);
  CreerBarreOutils();
  CreerBoutonsBas();
  CreerMiniatures();
  CreerZoneApercu();
  FBitmapMiniature = std::make_unique<TBitmap>();
}

// Works in two passes: first every control is created and set up, then the loops at the end hand
// them to the bar, which gives them their places.
void TFicheApercuImp::CreerBarreOutils() {
  using F = TFicheApercuImp;
  PaletteOutil = CreerComposant<TKzPanelTitre>(this);
  PaletteOutil->SetParent(this);
  PaletteOutil->SetAlign(alTop);
  PaletteOutil->SetHeight(kHauteurPaletteOutil);
  PaletteOutil->SetCaption(u"");

  // The pointer comes by reference, so the helper fills the form's own member; the click handler
  // is a method of this form, bound to this instance.
  const auto bouton = [this](TKzFlatBoutonImage*& ABouton, TypeCodeChar AGlyphe,
                             const TChaineRessource& AHint, void (F::*AClic)(TObject*)) {
    CreerComposantDans(ABouton, this);
    // A fixed side, which the form's scaling carries to the dpi of its screen.
    ABouton->SetAutosize(false);
    ABouton->SetBounds(0, 0, kCoteBoutonPlat, kCoteBoutonPlat);
    ABouton->SetGlyphe(AGlyphe, clNone);
    ABouton->SetHint(ChargerChaine(AHint));
    ABouton->SetShowHint(true);
    ABouton->OnClick = TNotifyEvent(this, AClic);
  };
  const auto edit = [this](TKzSpinEdit*& AEdit, int32_t ALargeur, void (F::*AChange)(TObject*)) {
    CreerComposantDans(AEdit, this);
    AEdit->SetValueType(vtInteger);
    AEdit->SetWidth(ALargeur);
    AEdit->OnChange = TNotifyEvent(this, AChange);
  };
  bouton(BoutonPremierePage, C_icon_arrow_left, FicheApercuImp_RS_PremierePage,
         &F::BoutonPremierePageClick);
  bouton(BoutonPagePrec, C_icon_fleche_precedent, FicheApercuImp_RS_PagePrecedente,
         &F::BoutonPagePrecClick);
  CreerComposantDans(LblPage, this);
  LblPage->SetCaption(ChargerChaine(FicheApercuImp_RS_Page));
  edit(EditPage, kLargeurEditPage, &F::EditPageChange);
  // A single page until SetRapport gives the real count.
  EditPage->SetMinValue(1);
  EditPage->SetMaxValue(1);
  bouton(BoutonPageSuiv, C_icon_fleche_suivant, FicheApercuImp_RS_PageSuivante,
         &F::BoutonPageSuivClick);
  bouton(BoutonDernierePage, C_icon_arrow_right, FicheApercuImp_RS_DernierePage,
         &F::BoutonDernierePageClick);
  bouton(BoutonZoomAjuste, C_icon_fullscreen, FicheApercuImp_RS_Ajuster, &F::BoutonZoomAjusteClick);
  bouton(BoutonZoom100, C_icon_cent_pourcent, FicheApercuImp_RS_TailleReelle,
         &F::BoutonZoom100Click);
  bouton(BoutonZoomLargeur, C_icon_resize_horizontal, FicheApercuImp_RS_AjusterLargeur,
         &F::BoutonZoomLargeurClick);
  // One mode at a time, and none once the zoom is set by hand.
  for (TKzFlatBoutonImage* mode : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur}) {
    mode->GroupIndex = 1;
    mode->SetAllowAllUp(true);
  }
  bouton(BoutonZoomMoins, C_icon_zoom_out, FicheApercuImp_RS_ZoomMoins, &F::BoutonZoomMoinsClick);
  edit(EditZoom, kLargeurEditZoom, &F::EditZoomChange);
  EditZoom->SetMinValue(kZoomMin);
  EditZoom->SetMaxValue(kZoomMax);
  EditZoom->SetIncrement(kPasZoomEdit);
  EditZoom->Edition()->SetUnitText(u"%");
  bouton(BoutonZoomPlus, C_icon_zoom_in, FicheApercuImp_RS_ZoomPlus, &F::BoutonZoomPlusClick);

  // The order of these calls is the order in the bar: pages, separator, zoom modes, then the zoom
  // by hand.
  for (TControl* controle :
       std::initializer_list<TControl*>{BoutonPremierePage, BoutonPagePrec, LblPage, EditPage,
                                        BoutonPageSuiv, BoutonDernierePage})
    PaletteOutil->AjouterControle(controle, 0, kEspacement);
  PaletteOutil->AjouterSeparateur(0);
  for (TControl* controle :
       std::initializer_list<TControl*>{BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur})
    PaletteOutil->AjouterControle(controle, 0, kEspacement);
  // A gap of 10 instead of 5 sets the manual zoom apart from the three modes.
  PaletteOutil->AjouterControle(BoutonZoomMoins, 0, kEspacementZoomMoins);
  PaletteOutil->AjouterControle(EditZoom, 0, kEspacement);
  PaletteOutil->AjouterControle(BoutonZoomPlus, 0, kEspacement);
}

void TFicheApercuImp::CreerBoutonsBas() {
  using F = TFicheApercuImp;
  CreerComposantDans(PaletteBouton, this);
  PaletteBouton->SetParent(this);
  PaletteBouton->BorderStyle = bsNone;
  PaletteBouton->BevelOuter = bvNone;
  PaletteBouton->ShowCaption = false;
  PaletteBouton->SetHeight(kHauteurPaletteBouton);
  PaletteBouton->SetAlign(alBottom);
  // The margins take 6 above and 6 below, which leaves a control 26 high in the panel of 38; the 8
  // on the right separates neighbours. The left-to-right order is settled only in SurAffichage.
  const auto aDroite = [this](TControl* AControle, int32_t ALargeur) {
    AControle->SetParent(PaletteBouton);
    AControle->SetMargins({0, 6, 8, 6});
    AControle->SetAlignWithMargins(true);
    AControle->SetWidth(ALargeur);
    AControle->SetAlign(alRight);
  };
  CreerComposantDans(BoutonImprimer, this);
  aDroite(BoutonImprimer, kLargeurBouton);
  BoutonImprimer->SetCaption(ChargerChaine(FicheApercuImp_RS_Imprimer));
  BoutonImprimer->SetHint(ChargerChaine(FicheApercuImp_RS_Imprimer));
  // The result that Executer tests for success.
  BoutonImprimer->ModalResult = mrOk;
  BoutonImprimer->OnClick = TNotifyEvent(this, &F::BoutonApercuOuImprimerClick);
  CreerComposantDans(BoutonOutilImpression, this);
  // Switched off before the width is given, so that the button keeps its fixed side.
  BoutonOutilImpression->SetAutosize(false);
  aDroite(BoutonOutilImpression, kCoteBoutonPlat);
  BoutonOutilImpression->SetGlyphe(C_icon_wrench, clNone);
  BoutonOutilImpression->SetHint(ChargerChaine(FicheApercuImp_RS_Configurer));
  BoutonOutilImpression->SetShowHint(true);
  BoutonOutilImpression->OnClick = TNotifyEvent(this, &F::BoutonOutilImpressionClick);
  CreerComposantDans(BoutonFermer, this);
  aDroite(BoutonFermer, kLargeurBouton);
  BoutonFermer->SetCaption(ChargerChaine(FicheApercuImp_RS_Fermer));
  // Escape acts as a click on this button.
  BoutonFermer->Cancel = true;
  BoutonFermer->OnClick = TNotifyEvent(this, &F::BoutonFermerClick);
}

// The scroll box fills what the bars and thumbnails leave. Its automatic scrolling is off because
// the form adjusts the scroll bars itself.
void TFicheApercuImp::CreerZoneApercu() {
  CreerComposantDans(SBApercu, this);
  SBApercu->SetParent(this);
  SBApercu->SetBorderStyle(bsNone);
  SBApercu->SetAutoScroll(false);
  SBApercu->SetAlign(alClient);
  // The image receives the form by reference to report the drags; the form owns it, so that
  // reference stays valid for the image's whole life.
  Image1 = CreerComposant<TImageApercu>(this, *this);
  Image1->SetParent(SBApercu);
  Image1->Cursor = crSizeAll;
}

// A null report or one without pages is refused: FRapport keeps its value, and Executer shows its
// message if that is still null. An accepted report also resets the last page to print to its own
// last page, so that the whole run is printed unless the range is narrowed later.
void TFicheApercuImp::SetRapport(TRapport* ARapport) {
  EditPage->SetMinValue(1);
  if (ARapport && ARapport->GetNumeroDernierePage() >= 1) {
    FRapport = ARapport;
    FDernierePageAImprimer = ARapport->GetNumeroDernierePage();
    EditPage->SetMaxValue(FDernierePageAImprimer);
  } else {
    EditPage->SetMaxValue(1);
  }
}

// Call it before the form is shown: SurAffichage uses the kind to find the target and to decide
// whether the configuration button appears. A kind without a case is stored, but the captions stay
// as they were.
void TFicheApercuImp::AppliquerTypeCible(TypeCibleRapport ATypeCible) {
  FTypeCible = ATypeCible;
  const auto legendes = [this](const TChaineRessource& AFiche, const TChaineRessource& ABouton) {
    SetCaption(ChargerChaine(AFiche));
    BoutonImprimer->SetCaption(ChargerChaine(ABouton));
  };
  switch (ATypeCible) {
    case impCibleImprimante:
      legendes(FicheApercuImp_RS_AvantImpression, FicheApercuImp_RS_Imprimer);
      BoutonImprimer->SetHint(ChargerChaine(FicheApercuImp_RS_Imprimer));
      break;
    case impCibleMail:
      legendes(FicheApercuImp_RS_AvantImpression, FicheApercuImp_RS_ImprimerMailer);
      break;
    case impCiblePDF:
    case impCiblePublication:
      legendes(FicheApercuImp_RS_AvantGeneration, FicheApercuImp_RS_Generer);
      break;
    case impCibleMaileva:
      legendes(FicheApercuImp_RS_AvantGeneration, FicheApercuImp_RS_Envoyer);
      break;
    default:
      break;
  }
}

// Blocks until the form closes; a result other than mrOk counts as not printed.
bool TFicheApercuImp::Executer() {
  if (!FRapport) {
    InformationSimple(ChargerChaine(FicheApercuImp_RS_ApercuImpossible),
                      ChargerChaine(FicheApercuImp_RS_TitreApercuImpossible));
    return false;
  }
  return ShowModal() == mrOk;
}

// Portrait stands in while there is no report, so that sizing and placement need no test of their
// own.
TPrinterOrientation TFicheApercuImp::Orientation() const {
  return FRapport ? FRapport->Options().Orientation : poPortrait;
}

// Landscape and portrait previews each keep their own placement. The text is part of the stored
// key: changing it would lose the placements already saved.
String TFicheApercuImp::SuffixePlacement() const {
  return Orientation() == poLandscape ? u"poLandscape" : u"poPortrait";
}

// Each side is the share of the main form, capped by the constant. In landscape, a main form of
// 1000 x 800 gives 850 x 680; one of 1920 x 1080 would give 1632 x 918 and is held to 1098 x 739.
void TFicheApercuImp::DimensionnerParDefaut() {
  const bool paysage = Orientation() == poLandscape;
  const TSize maximum = paysage ? kTaillePaysage : kTaillePortrait;
  const int32_t pourcent = paysage ? kPourcentPaysage : kPourcentPortrait;
  // Without a main form, the reference is worked back from the cap so that the formula below still
  // applies. Whole-number division can cost a pixel: 1098 gives 1291, then 1097.
  TSize reference{maximum.cx * 100 / pourcent, maximum.cy * 100 / pourcent};
  if (TCustomForm* principale = Application()->GetMainForm())
    reference = {principale->GetWidth(), principale->GetHeight()};
  SetWidth(std::min(maximum.cx, reference.cx * pourcent / 100));
  SetHeight(std::min(maximum.cy, reference.cy * pourcent / 100));
}

// The steps depend on each other: size, then stored placement, then buttons and zoom, and the
// first page last, when all that its drawing depends on is set.
void TFicheApercuImp::SurAffichage() {
  TKzSkinForm::SurAffichage();
  DimensionnerParDefaut();
  const std::array<String, 1> cles{kClePlacement};
  // Comes after the default size, so that a stored placement prevails over it.
  RestaurerPositionFiche(*this, cles, SuffixePlacement(), 1);
  // A report that forbids output can still be previewed, but neither run nor configured from here.
  const bool sortie = !FRapport || !FRapport->Options().InterdireSortie;
  BoutonImprimer->SetEnabled(sortie);
  BoutonOutilImpression->SetEnabled(sortie);
  // May be null, when there is no report or no target of this kind; the printer's configuration
  // button then stays visible.
  TCibleRapport* cible = FRapport ? FRapport->ListeCibles().GetCibleRapport(FTypeCible) : nullptr;
  BoutonOutilImpression->SetVisible(FTypeCible == impCibleImprimante &&
                                    !(cible && cible->Options().UnDocumentParRessource));
  const std::array<TControl*, 3> bas{BoutonOutilImpression, BoutonImprimer, BoutonFermer};
  // Stacked once it is settled whether the configuration button shows.
  EmpilerControlesAlignes(bas);
  // The zoom is remembered in the report's options, one per orientation; DoClose writes it back.
  if (FRapport) FZoom = FRapport->Options().GetZoomApercu(Orientation());
  // A negative value means that no filter is registered, so a second display cannot add another.
  if (FFiltreEntrees < 0)
    FFiltreEntrees = Application()->AjouterFiltreEntrees(
        [this](TMsg& AMessage) { return FiltrerEntrees(AMessage); });
  BoutonPremierePageClick(BoutonPremierePage);
}

// Undoes what SurAffichage set up. Zoom and placement are saved under the report's orientation, so
// the report must still exist at this point.
void TFicheApercuImp::DoClose(TCloseAction& AAction) {
  FBitmapMiniature.reset();
  if (FRapport) FRapport->Options().SetZoomApercu(Orientation(), FZoom);
  const std::array<String, 1> cles{kClePlacement};
  SauverPositionFiche(*this, cles, SuffixePlacement());
  if (FFiltreEntrees >= 0) Application()->RetirerFiltreEntrees(FFiltreEntrees);
  FFiltreEntrees = -1;
  TKzSkinForm::DoClose(AAction);
}

// Covers a form destroyed without being closed: the filter's function holds this form's address
// and must not outlive it. After DoClose the value is already -1 and nothing is removed twice.
void TFicheApercuImp::AvantDestruction() {
  if (FFiltreEntrees >= 0) Application()->RetirerFiltreEntrees(FFiltreEntrees);
  FFiltreEntrees = -1;
  TKzSkinForm::AvantDestruction();
}

// The room around the page has changed, so the current page is drawn again; the thumbnails are
// kept.
void TFicheApercuImp::DoPostResize() {
  TKzSkinForm::DoPostResize();
  Redessiner();
}
