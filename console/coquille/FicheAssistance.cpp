/*
 * Builds and shows the modal assistance panel: a drawn header, three bands of action buttons and a
 * footer of buttons and links. Afficher creates the panel, waits in ShowModal and frees it.
 * InitialiserFiche takes the actions from the provider, keeps them in members and makes a control
 * for each one to show, then sets widths before heights, since the wrapping of the bands decides
 * how tall they are. A click on a control runs its action. SetBounds recomputes the button widths
 * when the panel changes size.
 */
#include "console/coquille/FicheAssistance.h"

#include <vector>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(FicheAssistance, Caption, u"Assistance");
KZ_CHAINE_RESSOURCE(FicheAssistance, TitreQuestions, u"EN CE MOMENT");
KZ_CHAINE_RESSOURCE(FicheAssistance, TitreReponses, u"LES RÉPONSES À MES QUESTIONS");
KZ_CHAINE_RESSOURCE(FicheAssistance, TitreServices, u"SERVICE PERSONNALISÉ");
KZ_CHAINE_RESSOURCE(FicheAssistance, Bienvenue, u"BIENVENUE DANS LE SERVICE D'ASSISTANCE");

namespace {

// At 96 dpi: the panel's client area before its height is fitted, and its parts.
constexpr int32_t kLargeurPanneau = 879;
constexpr int32_t kHauteurPanneau = 552;
constexpr int32_t kHauteurEnTete = 80;
constexpr int32_t kHauteurTitreSection = 30;
constexpr int32_t kHauteurSection = 160;
constexpr int32_t kHauteurSectionServices = 110;
constexpr int32_t kTailleBoutonFermer = 24;
constexpr int32_t kMargeBoutonX = 8;
constexpr int32_t kMargeBoutonBas = 6;
constexpr size_t kQuestionsMontrees = 5;

constexpr TColor kCouleurTitresAssistance = 0x595451;
constexpr TColor kGrisBoutonsAssistance = PaletteNeutre[1];
constexpr TColor kGrisServicesAssistance = PaletteNeutre[4];
constexpr TColor kGrisFondAssistance = PaletteNeutre[8];

constexpr TypeCodeChar kGlypheFermer = 0xE98A;
constexpr TypeCodeChar kGlypheQuestions = 0xF06A;
// The icon font holds only a numbered placeholder at the answers' code: a picture of ours.
constexpr const char16_t* kImageReponses = u"AssistanceReponses";
constexpr TypeCodeChar kGlypheServices = 0xF2BD;

constexpr const char16_t* kImagePied = u"AssistanceLogoVesk";

// Null when the cached image is not a PNG; the callers then draw nothing and count its size as 0.
TKzPngImage* PngAssistance(StringView ANom) {
  return dynamic_cast<TKzPngImage*>(GetImageDepuisCache(ANom));
}

}  // namespace

// The action is kept as a bare pointer, so it must stay alive as long as the button can be
// clicked; a null one leaves only the inherited click.
TFlatBoutonAssistance::TFlatBoutonAssistance(TCleComposant ACle, TComponent* AOwner,
                                             TActionAssistance* AAction)
    : TKzFlatBoutonImage(ACle, AOwner), FActionAssistance(AAction) {}

void TFlatBoutonAssistance::Click() {
  TKzFlatBoutonImage::Click();
  if (FActionAssistance) FActionAssistance->Execute();
}

TLabelLienAssistance::TLabelLienAssistance(TCleComposant ACle, TComponent* AOwner,
                                           TActionAssistance* AAction)
    : TKzLabel(ACle, AOwner), FActionAssistance(AAction) {}

void TLabelLienAssistance::Click() {
  TKzLabel::Click();
  if (FActionAssistance) FActionAssistance->Execute();
}

// The header: a press of the left button drags the borderless panel.
class TFicheAssistance::TZoneEnTete final : public TKzDrawingZone {
 public:
  KZ_CLASSE(TZoneEnTete, TKzDrawingZone)
  using TKzDrawingZone::TKzDrawingZone;

 protected:
  void WndProc(TMessage& AMessage) override {
    TKzDrawingZone::WndProc(AMessage);
    // Only a left press starts the move, after the zone's own handling; a parent form that is not
    // a TKzCustomForm stays where it is.
    if (AMessage.Msg != WM_LBUTTONDOWN) return;
    if (auto* fiche = dynamic_cast<TKzCustomForm*>(GetParentForm(this)))
      fiche->DeplacerAvecSouris(VK_LBUTTON);
  }
};

// How one section lays out its buttons.
struct TFicheAssistance::TSection {
  TFlowPanel* Flow;
  TColor Face;
  TypeFlatTextLayout Disposition;
  // Buttons in a full row. DimensionnerBoutons divides by it, so it must not be 0.
  int32_t ParLigne;  // -1: squares
  int32_t Hauteur;
  TKzFlatBoutonImage::TypeFaceStyle Style;
};

// Stores only the addresses of the two services, so both must outlive the panel; the controls are
// made in InitialiserFiche.
TFicheAssistance::TFicheAssistance(TCleComposant ACle, TComponent* AOwner, IGestionSkin& ASkins,
                                   IFournisseurActionsAssistance& AFournisseur)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheAssistance_RS_Caption), 1),
      FSkins(&ASkins),
      FFournisseur(&AFournisseur) {}

void TFicheAssistance::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  FJeuCouleurs = FSkins->GetJeuCouleursFenetre();
  FLogo = PngAssistance(FFournisseur->NomImageEnTete());
  SetSansBordure(true);
  SetPosition(poOwnerFormCenter);
  SetBorderWidth(0);
  SetBounds(0, 0, kLargeurPanneau, kHauteurPanneau);
  // One pixel on each side stays free of the aligned bands, for the frame that Peindre draws.
  SetPadding({1, 1, 1, 1});
  // Without seClient the style leaves the client area alone, so the colour set next is the one
  // seen.
  SetStyleElements(static_cast<TStyleElements>(GetStyleElements() & ~seClient));
  SetColor(kGrisFondAssistance);

  DZHeader = CreerComposant<TZoneEnTete>(this);
  DZHeader->SetParent(this);
  DZHeader->SetBounds(0, 0, kLargeurPanneau, kHauteurEnTete);
  DZHeader->SetAlign(alTop);
  DZHeader->SetColor(kGrisFondAssistance);
  DZHeader->OnCustomDraw = [this](TKzDrawingZone* ASender, TCanvas& ACanvas,
                                  TDrawContexts AContextes) {
    DessinerEnTete(ASender, ACanvas, AContextes);
  };

  FlowQuestions = Section(ImgQuestions, LblQuestions, kGlypheQuestions,
                          ChargerChaine(FicheAssistance_RS_TitreQuestions),
                          FJeuCouleurs.CouleurMoyen, kHauteurSection);
  FlowReponses = Section(ImgReponses, LblReponses, 0,
                         ChargerChaine(FicheAssistance_RS_TitreReponses), clWhite, kHauteurSection);
  ImgReponses->SetButtonStates(bs1Etat);
  ImgReponses->SetImageRessource(kImageReponses);
  FlowService = Section(ImgServices, LblServices, kGlypheServices,
                        ChargerChaine(FicheAssistance_RS_TitreServices), kGrisServicesAssistance,
                        kHauteurSectionServices);

  // Held in members because the buttons and links point to these actions without owning them.
  FQuestions = FFournisseur->Questions();
  FReponses = FFournisseur->Reponses();
  FServices = FFournisseur->Services();
  FFooters = FFournisseur->Footers();

  // 160 - 2 * 30 = 100 pixels: the band less its title and as much again.
  const int32_t hauteurBouton = kHauteurSection - 2 * kHauteurTitreSection;
  FlowQuestions->SetVisible(!FQuestions.empty());
  const TSection questions{FlowQuestions, kGrisBoutonsAssistance,         ftlBottom, 5,
                           hauteurBouton, TKzFlatBoutonImage::fsRoundRect};
  // Only the last five are looked at: with 8 questions the loop covers indexes 3 to 7. The
  // comparison comes before the subtraction because an unsigned size would wrap below 0. An
  // invisible one among the five is not replaced by an earlier one.
  const size_t premiere =
      FQuestions.size() > kQuestionsMontrees ? FQuestions.size() - kQuestionsMontrees : 0;
  for (size_t i = premiere; i < FQuestions.size(); ++i)
    if (FQuestions[i]->Visibilite() != GVAA_Invisible) AjouterBouton(questions, *FQuestions[i]);
  // Counted with the invisible ones.
  const TSection reponses{FlowReponses,  FJeuCouleurs.CouleurMoyen,
                          ftlBottom,     FReponses.size() == 7 ? 7 : 6,
                          hauteurBouton, TKzFlatBoutonImage::fsRoundRect};
  // Seven answers fit on one row of seven; other counts use rows of six, so eight visible ones
  // make a row of six and one of two.
  for (const auto& reponse : FReponses)
    if (reponse->Visibilite() != GVAA_Invisible) AjouterBouton(reponses, *reponse);
  // Service buttons are as tall as three lines of the form's font: 15 pixels a line gives 45.
  const TSection services{FlowService,
                          kGrisBoutonsAssistance,
                          ftlRight,
                          3,
                          3 * TKzRetaillageObjet::TailleTexteSelonPolice(*GetFont(), u"0").cy,
                          TKzFlatBoutonImage::fsRounded};
  for (const auto& service : FServices)
    if (service->Visibilite() != GVAA_Invisible) AjouterBouton(services, *service);

  // The order matters: button widths decide how the bands wrap, and the footer's height is part of
  // the total that AjusterHauteurs measures.
  DimensionnerBoutons();
  ConstruirePied();
  AjusterHauteurs();

  // Made after the heights are fitted, so it takes no part in that measure; it is placed over the
  // header by coordinates instead of being aligned.
  CreerComposantDans(BtnClose, this);
  BtnClose->SetParent(this);
  BtnClose->SetAutosize(false);
  BtnClose->SetTabStop(false);
  BtnClose->SetGlyphe(kGlypheFermer, clWhite);
  BtnClose->SetFaceColor(kGrisFondAssistance);
  // At a width of 879 the left edge is 879 - 48 = 831, which leaves 24 pixels free at the right,
  // as above the button.
  BtnClose->SetBounds(GetWidth() - 2 * kTailleBoutonFermer, kTailleBoutonFermer,
                      kTailleBoutonFermer, kTailleBoutonFermer);
  BtnClose->OnClick = TNotifyEvent(this, &TFicheAssistance::BtnCloseClick);
}

void TFicheAssistance::Afficher(TComponent* AOwner, IGestionSkin& ASkins,
                                IFournisseurActionsAssistance& AFournisseur) {
  auto* fiche = CreerComposant<TFicheAssistance>(AOwner, ASkins, AFournisseur);
  // Its destructor frees the panel however ShowModal ends, by return or by exception, rather than
  // leaving that to AOwner.
  struct TLiberation {
    TFicheAssistance* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->ShowModal();
}

// Makes one band with its title row and returns the flow panel the buttons go into; AImage and
// ALibelle are set to the new controls. The answers pass a glyph of 0 and set a picture on AImage
// afterwards.
TFlowPanel* TFicheAssistance::Section(TKzFlatBoutonImage*& AImage, TKzLabel*& ALibelle,
                                      TypeCodeChar AGlyphe, StringView ATitre, TColor ACouleur,
                                      int32_t AHauteur) {
  auto* flow = CreerComposant<TFlowPanel>(this);
  flow->BevelOuter = bvNone;
  // Parented before it is placed, because the count used for its position then includes it: with
  // only the header before it, the first band goes to 2000 and the second to 3000.
  flow->SetParent(this);
  // Aligned bands go by their place: each new one below those before it.
  flow->SetBounds(0, 1000 * GetControlCount(), kLargeurPanneau - 2, AHauteur);
  flow->SetAlign(alTop);
  flow->SetParentBackground(false);
  flow->SetColor(ACouleur);

  auto* titre = CreerComposant<TPanel>(this);
  titre->BevelOuter = bvNone;
  titre->SetParent(flow);
  titre->SetParentBackground(true);
  // As wide as the band and its first child, the title fills the first row and pushes the buttons
  // to the rows below.
  titre->SetBounds(0, 0, flow->GetClientWidth(), kHauteurTitreSection);
  CreerComposantDans(AImage, this);
  AImage->SetParent(titre);
  AImage->SetDrawButtonFace(false);
  AImage->SetFaceColor(ACouleur);
  AImage->SetTabStop(false);
  AImage->SetGlyphe(AGlyphe, clNone);
  AImage->SetAutosize(false);
  AImage->SetBounds(kMargeBoutonX, 0, kHauteurTitreSection, kHauteurTitreSection);
  CreerComposantDans(ALibelle, this);
  ALibelle->SetParent(titre);
  InitialiserPolice(ALibelle->GetFont(), fsBold, 12, kCouleurTitresAssistance);
  ALibelle->Layout = tlCenter;
  ALibelle->SetCaption(ATitre);
  ALibelle->SetBounds(kMargeBoutonX + kHauteurTitreSection, 0, flow->GetClientWidth() / 2,
                      kHauteurTitreSection);
  return flow;
}

void TFicheAssistance::AjouterBouton(const TSection& ASection, TActionAssistance& AAction) {
  auto* bouton = CreerComposant<TFlatBoutonAssistance>(this, &AAction);
  bouton->SetParent(ASection.Flow);
  bouton->SetMargins({kMargeBoutonX, 0, kMargeBoutonX, kMargeBoutonBas});
  bouton->SetAlignWithMargins(true);
  bouton->SetGlyphe(AAction.GetImgAssistance(), clNone);
  bouton->SetAutosize(false);
  bouton->SetCaption(AAction.GetCaption());
  bouton->SetCaptionLineCount(2);
  bouton->SetCaptionLayout(ASection.Disposition);
  bouton->SetBounds(0, 0, ASection.Hauteur, ASection.Hauteur);
  // The band is remembered with its count for later resizing; its buttons all write the same
  // value, and a band without buttons gets no entry.
  if (ASection.ParLigne != -1) FParLigne[ASection.Flow] = ASection.ParLigne;
  bouton->SetTabStop(false);
  bouton->SetFaceColor(ASection.Face);
  InitialiserPolice(bouton->GetFont(), fsBold, 10, clWindowText);
  bouton->SetFaceStyle(ASection.Style);
}

void TFicheAssistance::DimensionnerBoutons() {
  for (const auto& [flow, parLigne] : FParLigne)
    for (TFlatBoutonAssistance* bouton : BoutonsDe(*flow)) {
      const TMargins& marges = bouton->GetMargins();
      // The margins of a full row come off the client width, and one more pixel so that the row
      // stays narrower than the band. For 877 pixels, 5 buttons and margins of 8 + 8: (877 - 80 -
      // 1) / 5 = 159, and 5 * (159 + 16) = 875 fits.
      bouton->SetWidth((flow->GetClientWidth() - parLigne * (marges.Left + marges.Right) - 1) /
                       parLigne);
    }
}

void TFicheAssistance::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Comes first, since the button widths are computed from the new client width. Before any button
  // exists FParLigne is empty and no width is touched.
  TKzSkinForm::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Scaled to another dpi, or fitted into a smaller screen, a full row must still fit.
  DimensionnerBoutons();
}

// Finds the buttons by type, which leaves out the title panel that shares the band.
std::vector<TFlatBoutonAssistance*> TFicheAssistance::BoutonsDe(const TWinControl& ASection) {
  std::vector<TFlatBoutonAssistance*> boutons;
  for (int32_t i = 0; i < ASection.GetControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TFlatBoutonAssistance*>(ASection.GetControls(i)))
      boutons.push_back(bouton);
  return boutons;
}

void TFicheAssistance::ConstruirePied() {
  PanelFooter = CreerComposant<TPanel>(this);
  PanelFooter->BevelOuter = bvNone;
  PanelFooter->SetParent(this);
  PanelFooter->SetAlign(alBottom);
  PanelFooter->SetParentBackground(true);
  PanelFooter->SetPadding({8, 6, 8, 6});

  // Kept apart so that the buttons come before the links when handed to EmpilerControlesAlignes,
  // whatever order the provider gave them in.
  std::vector<TControl*> boutons, liens;
  for (const auto& footer : FFooters) {
    const TypeGenreVisibiliteActionAssistance visibilite = footer->Visibilite();
    if (visibilite == GVAA_Invisible) continue;
    TControl* controle;
    if (footer->GetCtrlFooter() == TActionFooter::cfFlat) {
      auto* bouton = CreerComposant<TFlatBoutonAssistance>(this, footer.get());
      bouton->SetDrawButtonFace(false);
      bouton->SetFaceColor(kGrisFondAssistance);
      bouton->SetTabStop(false);
      bouton->SetGlyphe(footer->GetImgAssistance(), clNone);
      // The button is given a picture and no text, so the caption becomes its hint.
      bouton->SetHint(footer->GetCaption());
      bouton->SetShowHint(true);
      bouton->SetMargins({3, 0, 0, 0});
      boutons.push_back(controle = bouton);
    } else {
      auto* lien = CreerComposant<TLabelLienAssistance>(this, footer.get());
      lien->SetLblStyle(lHyperText);
      lien->Layout = tlCenter;
      lien->SetCaption(footer->GetCaption());
      InitialiserPolice(lien->GetFont(), 0, 9, clWhite);
      lien->SetMargins({3, 0, 3, 0});
      liens.push_back(controle = lien);
    }
    controle->SetParent(PanelFooter);
    controle->SetAlignWithMargins(true);
    controle->SetAlign(alRight);
    controle->SetEnabled(visibilite != GVAA_VisibleDisabled);
  }
  boutons.insert(boutons.end(), liens.begin(), liens.end());
  EmpilerControlesAlignes(boutons);

  ImgFooter = CreerComposant<TKzDrawingZone>(this);
  ImgFooter->SetParent(PanelFooter);
  ImgFooter->SetAlign(alLeft);
  ImgFooter->OnCustomDraw = [this](TKzDrawingZone* ASender, TCanvas& ACanvas,
                                   TDrawContexts AContextes) {
    DessinerPied(ASender, ACanvas, AContextes);
  };
  // Without the picture the zone is 0 wide and the footer keeps only its padding, 6 + 6 = 12
  // pixels; a picture 30 high makes it 42.
  const TKzPngImage* image = PngAssistance(kImagePied);
  ImgFooter->SetWidth(image ? image->GetWidth() : 0);
  const TPadding& marges = PanelFooter->GetPadding();
  PanelFooter->SetHeight((image ? image->GetHeight() : 0) + marges.Top + marges.Bottom);
}

void TFicheAssistance::AjusterHauteurs() {
  // The bands come before the form, whose own height is measured from theirs. Half a label's
  // height is added to each band as a gap.
  for (const auto& [flow, libelle] :
       {std::pair{FlowQuestions, LblQuestions}, std::pair{FlowReponses, LblReponses},
        std::pair{FlowService, LblServices}})
    flow->SetHeight(CalculerTailleMinimaleConteneur(flow, false).Y + libelle->GetHeight() / 2);
  SetClientHeight(CalculerTailleMinimaleConteneur(this, false).Y);
}

void TFicheAssistance::DessinerEnTete(TKzDrawingZone* ASender, TCanvas& ACanvas,
                                      TDrawContexts AContextes) {
  (void)AContextes;
  // Set before any measuring, as TextWidth depends on the canvas font.
  InitialiserPolice(ACanvas.GetFont(), fsBold, 16, clWhite);
  const int32_t largeur0 = ACanvas.TextWidth(u"0");
  const int32_t largeurLogo = FLogo ? FLogo->GetWidth() : 0;
  const int32_t largeur = ASender->GetWidth(), hauteur = ASender->GetHeight();
  // Room is kept for the logo and two widths of a 0: 877 wide with a logo of 100 and a digit of 12
  // leaves 877 - 100 - 24 = 753. The logo then starts one digit after the text as drawn, not at
  // the right edge.
  const TRect titre{0, 0, largeur - largeurLogo - 2 * largeur0, hauteur};
  const TRect dessine = DessinerTexteCentreVerticalement(
      ACanvas, titre, ChargerChaine(FicheAssistance_RS_Bienvenue), taCenter, dtoSingleLine, clNone);
  if (FLogo)
    DessinerPngDansRect(ACanvas, {dessine.Right + largeur0, 0, largeur, hauteur}, FLogo,
                        taLeftJustify, taVerticalCenter);
}

void TFicheAssistance::DessinerPied(TKzDrawingZone* ASender, TCanvas& ACanvas,
                                    TDrawContexts AContextes) {
  (void)AContextes;
  if (TKzPngImage* image = PngAssistance(kImagePied))
    DessinerPngDansRect(ACanvas, ASender->GetClientRect(), image, taLeftJustify, taVerticalCenter);
}

void TFicheAssistance::Peindre(TCanvas& ACanvas) {
  // The frame goes over the inherited painting, on the pixel the padding keeps free.
  TKzSkinForm::Peindre(ACanvas);
  ACanvas.GetBrush()->SetColor(GetCouleurTrait());
  ACanvas.FrameRect(GetClientRect());
}

void TFicheAssistance::BtnCloseClick(TObject* ASender) {
  (void)ASender;
  // Closing ends ShowModal in Afficher, which then frees the panel.
  Close();
}
