/*
 * Turns the state of a row drag into feedback at the pointer. CodeEtat folds action, place and
 * acceptance into one index into kEtats, which supplies text, glyph and cursor alike.
 * GetDragCursor notices a change of control, saves or restores the title, then has RecreateImgDrag
 * measure the two blocks with MesurerBloc, paint them with DessinerBloc and refill the image list.
 * State set afterwards reaches the image only at the next RecreateImgDrag call.
 */
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

namespace {

constexpr TColor kCadreAction = 0x767679;
// Serves as no limit: HTML is bounded by its width and takes the height its text needs.
constexpr int32_t kHauteurMaxHtml = 65535;

enum TypeCouleurEtat : uint8_t { ceAucune, ceRouge, ceVerte, ceOrange };

// One row per code of CodeEtat, so the rows' order is fixed by it. From 2 on they go in pairs: the
// accepted state at the even code, its refusal just after (4 and 5, 10 and 11).
struct TypeEtatGlisse {
  const char16_t* Texte;  // null: none
  TypeCodeChar Glyphe;    // 0: none
  TypeCouleurEtat Couleur;
  TCursor Curseur;
};

// By state code; code 6's text depends on the drop line.
constexpr std::array<TypeEtatGlisse, 12> kEtats{{
    {nullptr, 0, ceAucune, crDrag},
    {u"Supprimer la sélection", C_icon_remove, ceRouge, 42},
    {u"Déplacement", C_icon_exchange, ceAucune, 40},
    {u"Ce déplacement ne peut pas être effectué", C_icon_sens_interdit, ceRouge, 38},
    {u"Insérer au rang", C_icon_fleche_droite, ceAucune, 39},
    {u"L'insertion à ce rang n'est pas possible", C_icon_sens_interdit, ceRouge, 38},
    {nullptr, C_icon_random, ceAucune, 41},
    {u"Ce rang est réservé", C_icon_sens_interdit, ceRouge, 38},
    {u"Déposer dedans", C_icon_signin, ceVerte, 31},
    {u"Impossible d'ajouter ici", 0, ceAucune, 38},
    {u"Retirer", C_icon_signout, ceOrange, 42},
    {u"Impossible de retirer", C_icon_sens_interdit, ceRouge, 38},
}};

TColor CouleurEtat(TypeCouleurEtat ACouleur) {
  switch (ACouleur) {
    case ceRouge:
      return GetCouleurRouge(false);
    case ceVerte:
      return GetCouleurVerte(false);
    case ceOrange:
      return GetCouleurOrange(false);
    default:
      return clNone;
  }
}

}  // namespace

// What MesurerBloc hands to DessinerBloc, so that the painting uses the very widths the image was
// sized with.
struct TDragControlVesk::TBloc {
  String Texte;
  bool Html = false;
  TFontStyles Style = 0;
  TypeInfoChar Icone;
  // Laid out within.
  int32_t LargeurTexte = 0;
  // Also the side of the square the glyph is drawn in.
  int32_t HauteurLigne = 0;
  // Whole box: text, glyph and margins; zero for an empty text.
  TSize Taille{};
};

TCursor CurseurEtatGlisse(int32_t ACode) {
  return ACode >= 0 && ACode < static_cast<int32_t>(kEtats.size()) ? kEtats[ACode].Curseur : crDrag;
}

std::unique_ptr<TDragImageList> CreerListeImagesDragVide() {
  auto liste = std::make_unique<TDragImageList>(1, 1);
  TBitmap blanc;
  blanc.SetSize(1, 1);
  blanc.GetCanvas()->GetBrush()->SetColor(clWhite);
  blanc.GetCanvas()->FillRect({0, 0, 1, 1});
  liste->Add(&blanc, nullptr);
  liste->SetDragImage(0, 0, -1);
  return liste;
}

TDragControlVesk::TDragControlVesk(TControl* AControl, TDragAction ADefaultAction)
    : TDragControlObjectEx(AControl),
      FTarget(AControl),
      FHtmlDoc(std::make_unique<THtmlDocument>()),
      FOpaqueDragImgList(std::make_unique<TDragImageList>()),
      FDefaultAction(ADefaultAction) {
  // The image's boxes are white whatever the theme.
  FHtmlDoc->SetCouleursAuto(false);
  ShowDragImage();
}

// Emptied in the body, while the other members still exist.
TDragControlVesk::~TDragControlVesk() { FDicoExtensions.Vider(); }

// The glyph survives rebuilds of the image until ReinitialiserCible drops it at the next change of
// target. The image itself is not rebuilt here.
void TDragControlVesk::DefinirIcone(const TypeInfoChar& AIcone) {
  FIcone = AIcone;
  FCustomImg = true;
}

bool TDragControlVesk::OnOrigin() const { return DragTarget && DragTarget == GetControl(); }

bool TDragControlVesk::NoWhere() const { return DragTarget == nullptr; }

// Exactly one of the three places holds at a time, as OnOrigin rejects a null target; CodeEtat
// relies on it.
bool TDragControlVesk::SomeWhereElse() const { return !OnOrigin() && !NoWhere(); }

// Starts from the refused state and steps back by one when the drop is accepted. Example:
// dlaChangerPosition over another control gives 5, accepted 4; over the origin 7, accepted 6.
// dlaDeplacement gives 3 or 2 over either.
int32_t TDragControlVesk::CodeEtat() const {
  int32_t code;
  if (FDragAction == dlaSuppression) {
    code = 1;
  } else {
    code = SomeWhereElse() ? 5 : OnOrigin() ? 7 : 0;
    if (FDragAction == dlaAucun) code = 0;
    // Over no control the code stays 0 whatever the action; deletion, handled above, is the one
    // action that shows there.
    if (code != 0) {
      if (FDragAction == dlaDeplacement) code = 3;
      if (FDragAction == dlaInsererDedans) code = 9;
      if (FDragAction == dlaExtraire) code = 11;
    }
  }
  // Codes 0 and 1 have no accepted twin: without the test an accepted deletion would become 0 and
  // lose its text.
  if (FAcceptDrag && code > 1) --code;
  return code;
}

String TDragControlVesk::TexteAutomatique() const {
  const int32_t code = CodeEtat();
  if (code == 6) {
    // Indexed by TDropLinePosition, so the order must follow that enum: dlpBottom, 1, gives the
    // second text, and dlpInside gives none.
    static constexpr const char16_t* kLignes[] = {u"Changer de rang", u"Déplacer en-dessous",
                                                  u"Déplacer au-dessus", nullptr};
    const char16_t* texte = kLignes[OverlayLine];
    return texte ? String(texte) : String();
  }
  return kEtats[code].Texte ? String(kEtats[code].Texte) : String();
}

void TDragControlVesk::Backup() {
  // FBkp is never cleared, so the values of the first departure from the origin are kept for the
  // whole drag; a later departure does not overwrite them.
  if (!FBkp) {
    FBkpTitle = Title;
    FBkpDefaultWidth = DefaultWidth;
    FBkp = true;
  }
  ReinitialiserCible();
}

// Runs on leaving any control but the origin, so a title or width set by one target does not carry
// over to the next.
void TDragControlVesk::Restore() {
  if (FBkp) {
    Title = FBkpTitle;
    DefaultWidth = FBkpDefaultWidth;
  }
  ReinitialiserCible();
}

void TDragControlVesk::ReinitialiserCible() {
  FDragAction = FDefaultAction;
  Hint.clear();
  FCustomImg = false;
  FAcceptDrag = false;
  FIcone = TypeInfoChar();
}

TCursor TDragControlVesk::GetDragCursor(bool AAccepted, int32_t AX, int32_t AY) {
  (void)AAccepted, (void)AX, (void)AY;
  if (DragTarget != FTarget) {
    // FTarget still holds the control being left, which decides between saving and restoring; it
    // must be replaced only afterwards.
    if (FTarget == GetControl())
      Backup();
    else
      Restore();
    // Needed although RecreateImgDrag sets it too: that method returns earlier when Title is
    // empty, and each call would then see a change of target again.
    FTarget = DragTarget;
    RecreateImgDrag(DragTarget, dsDragLeave);
    if (OnNotifyTargetChange) OnNotifyTargetChange(this);
  }
  if (RestrictionsApiWindows().SansSupportDragImageList) return CurseurEtatGlisse(CodeEtat());
  return crDefault;
}

TDragControlVesk::TBloc TDragControlVesk::MesurerBloc(TCanvas& ACanvas, StringView ATexte,
                                                      TFontStyles AStyle,
                                                      const TypeInfoChar& AIcone, int32_t ALargeur,
                                                      int32_t AMarge) {
  TBloc bloc;
  bloc.Style = AStyle;
  bloc.Icone = AIcone;
  // The zero size left here makes an absent action line add nothing to the image, margins
  // included.
  if (ATexte.empty()) return bloc;
  ACanvas.GetFont()->SetStyle(AStyle);
  bloc.HauteurLigne = TailleReferenceM(ACanvas).cy;
  TSize taille;
  if (EstTexteHtml(ATexte)) {
    bloc.Html = true;
    int32_t largeur = 0;
    bloc.Texte = ExtraireTexteHtml(ATexte, largeur, 0);
    // A width given by the HTML text itself replaces the caller's and still has to be scaled;
    // ALargeur is already in pixels.
    bloc.LargeurTexte = largeur > 0 ? ValeurSelonDPICourant(largeur) : ALargeur;
    FHtmlDoc->SetHTMLString(bloc.Texte);
    FHtmlDoc->SetDefaultFont(u"Arial", FontSize, AStyle);
    FHtmlDoc->Reglages().DocMargin = 0;
    FHtmlDoc->Reglages().LineSpacing = TContexteHtml::lsTiny;
    THtmlDocument::TypeDrawErrors erreurs = 0;
    const TRect rect = FHtmlDoc->Draw(ACanvas, {0, 0, bloc.LargeurTexte, kHauteurMaxHtml},
                                      TContexteHtml::Option(TContexteHtml::doCalcSize), erreurs);
    taille = {rect.Width(), rect.Height()};
  } else {
    bloc.Texte = String(ATexte);
    bloc.LargeurTexte = ALargeur;
    const TRect rect = CalculerRectTexte(ACanvas, 0, 0, ALargeur, ATexte, txaLeft, AStyle, 0);
    taille = {rect.Width(), rect.Height()};
  }
  // The glyph widens the box instead of narrowing the text. With a 100 x 16 text, a line height of
  // 16 and a margin of 5, the content becomes 121 x 16 and the box 131 x 26.
  if (AIcone.Initialized()) {
    taille.cx += bloc.HauteurLigne + AMarge;
    taille.cy = std::max(taille.cy, bloc.HauteurLigne);
  }
  bloc.Taille = {taille.cx + 2 * AMarge, taille.cy + 2 * AMarge};
  return bloc;
}

void TDragControlVesk::DessinerBloc(TCanvas& ACanvas, const TBloc& ABloc, const TRect& ABoite,
                                    int32_t AMarge) {
  TRect interieur{ABoite.Left + AMarge, ABoite.Top + AMarge, ABoite.Right - AMarge,
                  ABoite.Bottom - AMarge};
  ACanvas.GetFont()->SetStyle(ABloc.Style);
  if (ABloc.Icone.Initialized()) {
    const int32_t cote = ABloc.HauteurLigne;
    // Beside one or two lines the glyph is centred, beside more it stays level with the first.
    // With a side of 16, a height of 30 puts it 7 pixels down, a height of 40 at the top.
    const bool enHaut = interieur.Height() > 2 * cote;
    const int32_t haut = enHaut ? interieur.Top : interieur.Top + (interieur.Height() - cote) / 2;
    ACanvas.GetBrush()->SetStyle(bsClear);
    DessinerPicto(ACanvas, {interieur.Left, haut, interieur.Left + cote, haut + cote}, ABloc.Icone,
                  taLeftJustify, taVerticalCenter, clNone);
    interieur.Left += cote + AMarge;
  }
  if (ABloc.Html) {
    // Loaded again because the document is shared: after measuring, it holds the last HTML block
    // measured, which may be the other one.
    FHtmlDoc->SetHTMLString(ABloc.Texte);
    FHtmlDoc->SetDefaultFont(u"Arial", FontSize, ABloc.Style);
    THtmlDocument::TypeDrawErrors erreurs = 0;
    FHtmlDoc->Draw(ACanvas,
                   {interieur.Left, interieur.Top, interieur.Left + ABloc.LargeurTexte,
                    interieur.Top + kHauteurMaxHtml},
                   TContexteHtml::Option(TContexteHtml::doDoNotEraseBkg), erreurs);
  } else {
    ACanvas.GetBrush()->SetStyle(bsClear);
    DessinerTexteXY(ACanvas, interieur.Left, interieur.Top, ABloc.LargeurTexte, 0, ABloc.Texte,
                    txaLeft, ABloc.Style, 0, clNone);
  }
}

void TDragControlVesk::RecreateImgDrag(TObject* ASender, TDragState AState) {
  (void)AState;
  if (Title.empty()) return;
  FTarget = dynamic_cast<TControl*>(ASender);
  // A hint set by the target takes precedence over the state's text, while the glyph below is
  // chosen separately through FCustomImg.
  const String action = Hint.empty() ? TexteAutomatique() : Hint;
  const int32_t largeur = ValeurSelonDPICourant(DefaultWidth);
  const int32_t marge = ValeurSelonDPICourant(5);
  const int32_t demiCurseur = GetSystemMetricsForDpi(SM_CXCURSOR, DPICourant()) / 2;
  int32_t ecart = 0;
  if (!action.empty()) {
    // The action box is moved up by one margin, so that it overlaps the bottom of the title box.
    ecart = -marge;
    if (!FCustomImg) {
      const TypeEtatGlisse& etat = kEtats[CodeEtat()];
      FIcone = etat.Glyphe ? TypeInfoChar::CreateBasic(etat.Glyphe, CouleurEtat(etat.Couleur),
                                                       efsNormal, rNormal)
                           : TypeInfoChar();
    }
  }
  // Still without a size: its canvas first serves to measure the texts, which then give the bitmap
  // its dimensions.
  TBitmap image;
  TCanvas& canvas = *image.GetCanvas();
  // 8 points at the current dpi.
  canvas.GetFont()->SetPixelsPerInch(DPICourant());
  InitialiserPolice(canvas.GetFont(), 0, 8, clBlack);
  const TBloc titre = MesurerBloc(canvas, Title, fsBold, TypeInfoChar(), largeur, marge);
  const TBloc ligneAction = MesurerBloc(canvas, action, 0, FIcone, largeur, marge);
  // Both contents start half a cursor from the left. With a 32-pixel cursor, a margin of 5, a 100
  // x 26 title and a 131 x 26 action, the image is 147 x 47 and the action box starts at 16, 21.
  const TSize taille{std::max(demiCurseur + titre.Taille.cx, demiCurseur + ligneAction.Taille.cx),
                     titre.Taille.cy + ecart + ligneAction.Taille.cy};
  image.SetSize(taille.cx, taille.cy);
  canvas.GetBrush()->SetStyle(bsSolid);
  // The mask colour of AddMasked below: what the boxes leave uncovered becomes transparent, and so
  // would any pixel drawn in exactly this colour.
  canvas.GetBrush()->SetColor(clFuchsia);
  canvas.FillRect({0, 0, taille.cx, taille.cy});

  const TRect boiteTitre{0, 0, demiCurseur + titre.Taille.cx, titre.Taille.cy};
  canvas.GetBrush()->SetColor(clWhite);
  canvas.GetPen()->SetColor(clSilver);
  // One pixel short on the right and at the bottom, where the darker lines that follow make a
  // shadow edge.
  canvas.Rectangle(boiteTitre.Left, boiteTitre.Top, boiteTitre.Right - 1, boiteTitre.Bottom - 1);
  canvas.GetPen()->SetColor(AssombrirCouleur(clSilver, 50));
  canvas.MoveTo(boiteTitre.Right - 1, boiteTitre.Top);
  canvas.LineTo(boiteTitre.Right - 1, boiteTitre.Bottom - 1);
  // LineTo leaves out its end point, hence the stop one pixel beyond the left edge.
  canvas.LineTo(boiteTitre.Left - 1, boiteTitre.Bottom - 1);
  DessinerBloc(canvas, titre, {demiCurseur, 0, boiteTitre.Right, boiteTitre.Bottom}, marge);

  if (!action.empty()) {
    const TRect boiteAction{demiCurseur, titre.Taille.cy + ecart,
                            demiCurseur + ligneAction.Taille.cx,
                            titre.Taille.cy + ecart + ligneAction.Taille.cy};
    // DessinerBloc leaves the brush clear after a plain title; without this the action box would
    // not be filled and the title would show through.
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clWhite);
    canvas.GetPen()->SetColor(kCadreAction);
    canvas.Rectangle(boiteAction);
    DessinerBloc(canvas, ligneAction, boiteAction, marge);
  }

  // An image list has a single size for its images, so the previous one goes before the new size
  // is set.
  FOpaqueDragImgList->Clear();
  FOpaqueDragImgList->SetSize(taille.cx, taille.cy);
  FOpaqueDragImgList->AddMasked(&image, clFuchsia);
  // The negative hot spot keeps the image one margin to the right of and below the pointer.
  FOpaqueDragImgList->SetDragImage(0, -marge, -marge);
}
