/*
 * Lays out and paints a title bar whose size, title or contents can change at any moment. Setters
 * store a value and call InvaliderArrangement, which raises FArrangementNecessaire; the next Paint
 * runs VerifierArrangement, which also spots controls resized or hidden from outside, then
 * Arranger. Arranger gives out the width from both edges inwards and leaves the title's share in
 * FRectTitre, which Paint and the title hint then read. Each TCtrlRef keeps the width its control
 * wants apart from the width last given, so that shrinking can be undone. Controls are held by raw
 * pointers, which Notification clears when one is destroyed.
 */
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr TColor kGrisSeparateur = 0xC5C5C5;
constexpr TColor kCouleurSkinParDefaut = 0x00D7FF;
constexpr int32_t kTailleGlyphe = 18;
// Kept at 96 dpi like the spacing callers give to AjouterControle; GetCtrlSpace does the scaling.
constexpr int32_t kEspacementSeparateur = 8;

// What SetBouton copies into a new standard button. Both glyphs go to SetGlyphes together and
// differ only at index 7; fsNone skips the SetSuperposition call.
struct TModeleBouton {
  TypeCodeChar Glyphe;
  TypeCodeChar GlypheBas;
  TypePlimFontSuperposition Superposition;
  StringView Hint;
  int32_t GroupIndex;
};

// By the index of the button's property; 0 unused.
constexpr TModeleBouton kBoutons[10] = {
    {},
    {0xE9D0, 0xE9D0, fsAjouter, u"", 1},
    {0xE9DA, 0xE9DA, fsNone, u"Photo", 2},
    {0xF2BC, 0xF2BC, fsNone, u"Fiche contact", 3},
    {0xF040, 0xF040, fsEtoile, u"", 4},
    {0xF128, 0xF128, fsNone, u"Aide", 0},
    {0xF08D, 0xF08D, fsNone, u"", 6},
    {0xF2D0, 0xF2D2, fsNone, u"", 7},
    {0xF013, 0xF013, fsNone, u"Paramètres de l'affichage", 0},
    {0xE98A, 0xE98A, fsNone, u"", 0},
};

// Keeps help inactive while a form is being designed: no tip shown, no help button created from an
// identifier.
bool EstDesigne(const TComponent& AComposant) {
  return (AComposant.GetComponentState() & csDesigning) != 0;
}

// In either state Arranger does nothing and LargeurIdeale returns the current width. Arranger
// leaves its flag raised then, so the layout is still done at a later painting.
bool EnConstructionOuDestruction(const TComponent& AComposant) {
  return (AComposant.GetComponentState() & (csDestroying | csLoading)) != 0;
}

// Null for a null pointer or another kind of control, which lets SetExpandControl pick the title
// panels out of its siblings.
TKzCustomPanelTitre* PanneauTitre(TControl* AControle) {
  return dynamic_cast<TKzCustomPanelTitre*>(AControle);
}

}  // namespace

void TTitleSep::Paint() {
  TCanvas& canevas = *GetCanvas();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(kGrisSeparateur);
  canevas.FillRect(GetClientRect());
}

// --- Group controls

TCtrlRef::TCtrlRef(TKzCustomPanelTitre& APanneau, std::vector<std::unique_ptr<TCtrlRef>>& AListe,
                   TControl* ACtrl, int32_t AEspacement)
    : FCtrlRefSpace(AEspacement),
      FCtrlsList(&AListe),
      FDefaultWidth(ACtrl->GetWidth()),
      FLastWidth(ACtrl->GetWidth()),
      FLastVisible(ACtrl->GetVisible()),
      FCtrl(ACtrl),
      TitleSep(dynamic_cast<TTitleSep*>(ACtrl) != nullptr) {
  ACtrl->SetParentFont(true);
  if (!dynamic_cast<TCustomEdit*>(ACtrl)) ACtrl->SetParentColor(true);
  if (auto* etiquette = dynamic_cast<TLabel*>(ACtrl)) etiquette->Transparent = false;
  ACtrl->SetParent(&APanneau);
}

// Finds itself by address, then walks back over hidden controls and stops at the first visible
// one, separator or not. With A, a separator of spacing 8, a hidden B and C of spacing 5, C gets
// 8; were B visible, C would get 5. Costs a search of the group at each call.
int32_t TCtrlRef::GetCtrlSpace() const {
  const auto moi = std::find_if(FCtrlsList->begin(), FCtrlsList->end(),
                                [this](const auto& ARef) { return ARef.get() == this; });
  int32_t espacement = FCtrlRefSpace;
  for (auto it = moi; it != FCtrlsList->begin();) {
    --it;
    if (!(*it)->FCtrl->GetVisible()) continue;
    if ((*it)->TitleSep) espacement = (*it)->FCtrlRefSpace;
    break;
  }
  return ValeurSelonDPI(espacement, PPIControle(FCtrl));
}

// --- The panel

TKzCustomPanelTitre::TKzCustomPanelTitre(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  InitialiserPoliceGras(GetFont(), GetCouleurTexte(true));
  SetParentColor(false);
  SetNiveauTitre(TT_Principal);
  FMarge = ValeurSelonDPI(5, FPPI);
  // With no margin in the document, the measured HTML width is the title's own and its text starts
  // at FRectTitre.Left.
  FDocument.Reglages().DocMargin = 0;
  FStyleTitre = fsBold;
  // Paint draws the title itself; the inherited caption would come on top of it.
  ShowCaption = false;
  // Needed for the hint that shows a title cut short.
  SetShowHint(true);
}

TKzCustomPanelTitre::~TKzCustomPanelTitre() = default;

// The panel's lists and fields hold plain pointers, some to controls it does not own, for which
// AjouterControle and SetExpandControl ask to be notified. Addresses alone are compared, as the
// component is already being destroyed. Dropping a TCtrlRef does not free its control.
void TKzCustomPanelTitre::Notification(TComponent* AComponent, TOperation AOperation) {
  TImplemente::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  for (TKzBoutonTitre*& bouton : FBoutons)
    if (bouton == AComponent) bouton = nullptr;
  std::erase(FBoutonsSupp, AComponent);
  for (TListeCtrls* groupe : FGroupes)
    std::erase_if(*groupe, [AComponent](const auto& ARef) { return ARef->FCtrl == AComponent; });
  if (FIcone == AComponent) FIcone = nullptr;
  if (FIconeGlyphe == AComponent) FIconeGlyphe = nullptr;
  if (FBoutonExpansion == AComponent) FBoutonExpansion = nullptr;
  if (FExpandControl == AComponent) FExpandControl = nullptr;
}

// --- Level, height and title

void TKzCustomPanelTitre::SetNiveauTitre(TypeTitre ANiveau) {
  FNiveauTitre = ANiveau;
  const bool sombre = EstModeSombre();
  TFontStyles style = fsBold;
  switch (ANiveau) {
    case TT_Principal:
      SetColor(sombre ? TColor(0x4B4B4B) : TColor(0xDCDBD9));
      break;
    case TT_Secondaire:
    case TT_CommandesApplication:
      SetColor(GetCouleurFond());
      break;
    case TT_SecondaireSkin:
      SetColor(CouleurSkin());
      break;
    case TT_PiedDePage:
      SetColor(sombre ? TColor(0x808080) : TColor(0xE2E2E2));
      style = 0;
      break;
  }
  GetFont()->SetColor(GetCouleurTexte(true));
  GetFont()->SetStyle(style);
  FStyleTitre = style;
  FCouleurTitre = GetFont()->GetColor();
  AjusterHauteur();
  InvaliderArrangement();
}

TColor TKzCustomPanelTitre::CouleurSkin() {
  // The skin data keep no title colour of their own: the set's dark shade stands for it.
  const TKzSkinData* donnees = GetKzSkinData();
  if (!donnees) return kCouleurSkinParDefaut;
  return EstModeSombre() ? donnees->JeuCouleurs.CouleurSombre : donnees->JeuCouleurs.CouleurFoncee;
}

// The level may have been set before the skin data arrived, with the default colour. The colour
// alone is redone, which leaves a title style or colour set meanwhile untouched.
void TKzCustomPanelTitre::DoPostInitSkinData(TObject* ASender) {
  TImplemente::DoPostInitSkinData(ASender);
  if (FNiveauTitre == TT_SecondaireSkin) SetColor(CouleurSkin());
}

// FHauteurFixe must change before SetHeight, because SetBounds forces the height to it.
// TT_CommandesApplication gets 22 as a starting height that later calls may change.
void TKzCustomPanelTitre::AjusterHauteur() {
  FHauteurFixe = ValeurSelonDPI(FNiveauTitre == TT_Principal ? 26 : 22, FPPI);
  SetHeight(FHauteurFixe);
}

// Follows the scale in FPPI: 96 with 144/96 gives 144. Margin and height are then computed afresh
// from their 96 dpi values instead of being multiplied again, so rounding does not add up over
// several changes. The inherited scaling runs first, so the level's height has the last word.
void TKzCustomPanelTitre::ChangeScale(int32_t AM, int32_t AD) {
  TImplemente::ChangeScale(AM, AD);
  FPPI = MulDiv(FPPI, AM, AD);
  FMarge = ValeurSelonDPI(5, FPPI);
  AjusterHauteur();
  InvaliderArrangement();
}

void TKzCustomPanelTitre::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // A plain move at the level's height keeps the layout valid, which matters since
  // MettreAJourExpansion may move the panel during a layout. The test uses the height asked for,
  // before it is replaced below.
  if (AWidth != GetWidth() || AHeight != FHauteurFixe) FArrangementNecessaire = true;
  if (FNiveauTitre != TT_CommandesApplication) AHeight = FHauteurFixe;
  TImplemente::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TKzCustomPanelTitre::SetCaption(StringView ACaption) {
  TImplemente::SetCaption(ACaption);
  InvaliderArrangement();
}

void TKzCustomPanelTitre::SetTitreHtml(StringView AHtml) {
  FTitreHtml = String(AHtml);
  FDocument.SetHTMLString(FTitreHtml);
  InvaliderArrangement();
}

void TKzCustomPanelTitre::SetCouleurTitre(TColor ACouleur) {
  FCouleurTitre = ACouleur;
  InvaliderArrangement();
}

void TKzCustomPanelTitre::SetStyleTitre(TFontStyles AStyle) {
  FStyleTitre = AStyle;
  InvaliderArrangement();
}

// The first call creates the image, later ones change its glyph. The bounds given here are
// provisional: Arranger puts the icon in its place, at the full height of the panel.
void TKzCustomPanelTitre::DefinirIcone(const TypeInfoChar& AGlyphe) {
  if (!FIconeGlyphe) {
    FIconeGlyphe = CreerComposant<TKzPlimFontImage>(this);
    FIconeGlyphe->SetParent(this);
    FIconeGlyphe->SetGlyphSize(static_cast<uint16_t>(ValeurSelonDPI(kTailleGlyphe, FPPI)));
  }
  FIconeGlyphe->SetBounds(0, 0, GetHeight(), GetHeight());
  FIconeGlyphe->SetInfoChar(AGlyphe);
  // The field is emptied before the old icon is destroyed, so nothing can reach it through FIcone
  // meanwhile.
  if (FIcone && FIcone != FIconeGlyphe) Detruire(std::exchange(FIcone, nullptr));
  FIcone = FIconeGlyphe;
  InvaliderArrangement();
}

// A caption equal to the component's name counts as none, as that is the text a component gets by
// default in the designer. An HTML title shows whatever the caption is.
bool TKzCustomPanelTitre::TitreVisible() const {
  return (!GetCaption().empty() && GetCaption() != GetName()) || !FTitreHtml.empty();
}

// Called before measuring and before drawing, so both use the font and colours of the moment and
// the width found is the width drawn.
void TKzCustomPanelTitre::PreparerDocument() {
  FDocument.SetDefaultFont(GetFont()->GetName(), GetFont()->GetSize(), FStyleTitre);
  FDocument.SetColorFont(FCouleurTitre);
  FDocument.SetColorBack(GetColor());
}

// One line of text centred in the height, over the whole width: with a panel of 26 and a line of
// 16, it runs from 5 to 21. Paint narrows it to FRectTitre's left and right.
TRect TKzCustomPanelTitre::RectangleTitreHtml() {
  TCanvas& canevas = *GetCanvas();
  canevas.SetFont(*GetFont());
  const int32_t hauteur = canevas.TextHeight(u"0") + FDocument.GetLineSpacingPx();
  const int32_t haut = (GetHeight() - hauteur) / 2;
  return {0, haut, GetWidth(), haut + hauteur};
}

// The title's natural size, not limited by the room left. The plain title must be measured with
// the same face, style and size as Paint uses, Arial included, or the cut and its hint would be
// decided on a wrong width.
TSize TKzCustomPanelTitre::TailleTitre() {
  if (!TitreVisible()) return {0, 0};
  if (!FTitreHtml.empty()) {
    PreparerDocument();
    THtmlDocument::TypeDrawErrors erreurs = 0;
    const TRect utilise = FDocument.Draw(*GetCanvas(), RectangleTitreHtml(),
                                         THtmlDocument::Option(THtmlDocument::doCalcSize), erreurs);
    return {utilise.Right - utilise.Left, utilise.Bottom - utilise.Top};
  }
  TFont police;
  police.Assign(*GetFont());
  police.SetName(u"Arial");
  police.SetStyle(FStyleTitre);
  police.SetColor(FCouleurTitre);
  return TailleTexteAuDPI(&police, GetCaption(), FPPI);
}

// --- Groups

bool TKzCustomPanelTitre::ContientControle(const TControl* AControle) const {
  for (const TKzBoutonTitre* bouton : FBoutons)
    if (bouton && bouton == AControle) return true;
  if (std::find(FBoutonsSupp.begin(), FBoutonsSupp.end(), AControle) != FBoutonsSupp.end())
    return true;
  for (const TListeCtrls* groupe : FGroupes)
    for (const auto& ref : *groupe)
      if (ref->FCtrl == AControle) return true;
  return false;
}

// Returns an index that is good until a control before it is removed from the group. The panel
// takes over placement: alignment and any anchor other than left and top are dropped, since they
// would move the control behind Arranger's back when the panel is resized.
int32_t TKzCustomPanelTitre::AjouterControle(TControl* AControle, int32_t AGroupe,
                                             int32_t AEspacement) {
  if (!AControle || ContientControle(AControle) || AGroupe < 0 || AGroupe > 2) return -1;
  AControle->SetAlign(alNone);
  AControle->SetAnchors(akLeft | akTop);
  TListeCtrls& groupe = *FGroupes[AGroupe];
  // The list holds pointers, so a TCtrlRef keeps its address when the list grows; GetCtrlSpace
  // depends on it to find itself.
  groupe.push_back(std::make_unique<TCtrlRef>(*this, groupe, AControle, AEspacement));
  AControle->FreeNotification(this);
  InvaliderArrangement();
  return static_cast<int32_t>(groupe.size()) - 1;
}

void TKzCustomPanelTitre::AjouterSeparateur(int32_t AGroupe) {
  if (AGroupe < 0 || AGroupe > 2) return;
  auto* separateur = CreerComposant<TTitleSep>(this);
  // The width of 1 must be set before AjouterControle, which records it as the default width.
  separateur->SetBounds(0, 1, 1, GetHeight() - 2);
  const int32_t position = AjouterControle(separateur, AGroupe, kEspacementSeparateur);
  separateur->SetName(Format(u"Sep%d", {position}));
}

// Shows a separator only between two visible controls, and one at most there. For sep, A, sep,
// sep, B, sep: the first is hidden as nothing precedes it, the second is kept, the third hidden as
// a repeat, and the last is kept for a moment then dropped after the loop. At most one separator
// can be waiting, since a repeat is hidden at once.
void TKzCustomPanelTitre::MettreAJourSeparateurs(TListeCtrls& AGroupe) {
  bool visibleAvant = false;
  bool dernierGardeSeparateur = false;
  TCtrlRef* separateurEnAttente = nullptr;
  for (const auto& ref : AGroupe) {
    if (ref->TitleSep) {
      const bool garde = visibleAvant && !dernierGardeSeparateur;
      ref->FCtrl->SetVisible(garde);
      if (garde) {
        dernierGardeSeparateur = true;
        separateurEnAttente = ref.get();
      }
    } else if (ref->FCtrl->GetVisible()) {
      visibleAvant = true;
      dernierGardeSeparateur = false;
      separateurEnAttente = nullptr;
    }
  }
  // No visible control after it: dropped.
  if (separateurEnAttente) separateurEnAttente->FCtrl->SetVisible(false);
}

// --- Layout

int32_t TKzCustomPanelTitre::LargeurIdeale(bool AAvecLargeursParDefaut) {
  if (EnConstructionOuDestruction(*this) || !GetParent() || !HandleAllocated()) return GetWidth();
  int32_t largeur = FMarge;
  for (TKzBoutonTitre* bouton : BoutonsDeDroite())
    if (bouton->GetVisible()) largeur += bouton->GetWidth() + FMarge;
  if (FNiveauTitre == TT_Secondaire) largeur += 2 * FMarge;
  if (FBoutonExpansion && FBoutonExpansion->GetVisible())
    largeur += FBoutonExpansion->GetWidth() + FMarge;
  if (FIcone) largeur += FMarge + FIcone->GetWidth();
  for (TListeCtrls* groupe : FGroupes) {
    MettreAJourSeparateurs(*groupe);
    for (const auto& ref : *groupe)
      if (ref->FCtrl->GetVisible())
        largeur += ref->GetCtrlSpace() +
                   (AAvecLargeursParDefaut ? ref->FDefaultWidth : ref->FCtrl->GetWidth());
  }
  if (TitreVisible()) largeur += FMarge + TailleTitre().cx;
  return largeur;
}

// The order is that of placement from the right edge towards the left. Hidden buttons are
// included; callers test visibility themselves.
std::vector<TKzBoutonTitre*> TKzCustomPanelTitre::BoutonsDeDroite() const {
  std::vector<TKzBoutonTitre*> boutons;
  for (int32_t index = BoutonQuitter; index >= BoutonBasculeCours; --index)
    if (FBoutons[index]) boutons.push_back(FBoutons[index]);
  boutons.insert(boutons.end(), FBoutonsSupp.begin(), FBoutonsSupp.end());
  return boutons;
}

// Centres the control in the height and never lets it be taller than the panel: in a panel of 26,
// a control of 20 goes at 3 and a separator, 24 high, at 1.
void TKzCustomPanelTitre::PlacerControle(TCtrlRef& ARef, int32_t AX, int32_t AWidth) {
  const int32_t hauteurPanneau = GetHeight();
  const int32_t hauteur =
      ARef.TitleSep ? hauteurPanneau - 2 : std::min(hauteurPanneau, ARef.FCtrl->GetHeight());
  const int32_t haut = std::max(0, (hauteurPanneau - hauteur) / 2);
  ARef.FCtrl->SetBounds(AX, haut, AWidth, hauteur);
  // Read back rather than taken from AWidth, since the control may not accept the width. Storing
  // the refused one would make each painting believe it had been resized.
  ARef.FLastWidth = ARef.FCtrl->GetWidth();
}

// Shares the width out in order: right buttons, expand button, icon, needs of the left and right
// groups, title, then the left, right and middle groups. gauche and droite bound the room still
// free and close in on each other.
void TKzCustomPanelTitre::Arranger() {
  if (EnConstructionOuDestruction(*this) || !GetParent()) return;
  // With a handle, the raised flag is required; without one, each call lays out again.
  if (HandleAllocated() && !FArrangementNecessaire) return;
  const int32_t m = FMarge;
  const int32_t h = GetHeight();
  const bool sansRetrecir = FNiveauTitre == TT_CommandesApplication;

  int32_t droite = GetWidth() - m;
  for (TKzBoutonTitre* bouton : BoutonsDeDroite()) {
    // Noted for hidden buttons too, so that VerifierArrangement sees them appear later.
    bouton->VisibleAuDernierArrangement = bouton->GetVisible();
    if (!bouton->GetVisible()) continue;
    bouton->SetBounds(droite - bouton->GetWidth(), (h - bouton->GetHeight()) / 2,
                      bouton->GetWidth(), bouton->GetHeight());
    droite = bouton->GetLeft() - m;
  }
  // Takes back the gap after the last button. With a width of 400, a margin of 5 and two buttons
  // of 26, they go at 369 and 338 and droite ends at 338; with no button it is the full 400.
  droite += m;

  // The secondary level leaves room for the small square that Paint draws at the margin.
  int32_t gauche = FNiveauTitre == TT_Secondaire ? 2 * m : 0;
  if (FBoutonExpansion) {
    gauche += m;
    FBoutonExpansion->SetFaceColor(GetColor());
    const int32_t cote = FBoutonExpansion->GetHeight();
    FBoutonExpansion->SetBounds(gauche, (h - cote) / 2, cote, cote);
    gauche += cote + m;
    MettreAJourExpansion();
  }
  if (FIcone) {
    if (gauche == 0) gauche = m;
    FIcone->SetBounds(gauche, 0, h, h);
    gauche = FIcone->GetLeft() + FIcone->GetWidth();
  }

  // A visible control whose width is not the one last given was resized from outside, and that
  // becomes the width it wants. A control of 100 shrunk to 50 has a FLastWidth of 50, so it keeps
  // its default of 100 and can grow back. The middle group has no such step, its widths being
  // computed from the room left.
  for (TListeCtrls* groupe : {&FGauche, &FDroite})
    for (const auto& ref : *groupe) {
      if (ref->TitleSep) continue;
      if (ref->FCtrl->GetVisible() && ref->FCtrl->GetWidth() != ref->FLastWidth)
        ref->FDefaultWidth = ref->FCtrl->GetWidth();
      ref->FLastVisible = ref->FCtrl->GetVisible();
    }
  for (const auto& ref : FMilieu) ref->FLastVisible = ref->FCtrl->GetVisible();
  for (TListeCtrls* groupe : FGroupes) MettreAJourSeparateurs(*groupe);

  FRectTitre = TRect{};
  // No room at all: the controls are reduced to nothing rather than hidden, so their visibility
  // stays the caller's. Setting FLastWidth to 0 as well keeps this from passing for an outside
  // resize.
  if (gauche >= droite && !sansRetrecir) {
    for (TListeCtrls* groupe : {&FGauche, &FDroite})
      for (const auto& ref : *groupe)
        if (ref->FCtrl->GetVisible()) {
          ref->FCtrl->SetWidth(0);
          ref->FLastWidth = 0;
        }
  } else if (gauche < droite) {
    int32_t besoin = 0;
    for (TListeCtrls* groupe : {&FGauche, &FDroite})
      for (const auto& ref : *groupe)
        if (ref->FCtrl->GetVisible()) besoin += ref->GetCtrlSpace() + ref->FDefaultWidth;
    double ratio = 1;
    if (droite - gauche < besoin && !sansRetrecir) {
      // besoin is above 0 here, being greater than a positive room. With 150 free and 300 needed
      // the ratio is 0.5, and a control of 100 gets 50. The ratio bears on widths; the spacings
      // stay whole.
      ratio = static_cast<double>(droite - gauche) / besoin;
      besoin = static_cast<int32_t>(std::trunc(besoin * ratio));
    }
    // The title has the lowest claim: it shows only when the left and right groups keep their full
    // widths, and takes what they leave, cut if need be. With gauche at 0, a margin of 5, droite
    // at 300 and 200 needed, it gets 95 at most.
    if (ratio == 1 && besoin < droite - gauche && TitreVisible()) {
      // After an expand button with no icon the margin has been added already.
      if (gauche == 0 || (FIcone && FIcone->GetWidth() > 0)) gauche += m;
      const int32_t largeur = std::max(0, std::min(TailleTitre().cx, droite - gauche - besoin));
      FRectTitre = TRect{gauche, 0, gauche + largeur, h};
      gauche = FRectTitre.Right;
    }
    const auto largeurGroupe = [ratio](const TCtrlRef& ARef) {
      // Image buttons are not shrunk. Among the others, a separator of width 1 falls to 0 as soon
      // as the ratio is under 1.
      if (dynamic_cast<TKzFlatBoutonImage*>(ARef.FCtrl)) return ARef.FDefaultWidth;
      return static_cast<int32_t>(std::trunc(ARef.FDefaultWidth * ratio));
    };
    for (const auto& ref : FGauche) {
      if (!ref->FCtrl->GetVisible()) continue;
      PlacerControle(*ref, gauche + ref->GetCtrlSpace(), largeurGroupe(*ref));
      gauche = ref->FCtrl->GetLeft() + ref->FCtrl->GetWidth();
    }
    // Filled from the right, so the first control of the list ends up rightmost, with its spacing
    // on its right: from 300, a width of 80 and a spacing of 8 give 212. The bound at gauche stops
    // the group from running over the left one.
    for (const auto& ref : FDroite) {
      if (!ref->FCtrl->GetVisible()) continue;
      const int32_t largeur = largeurGroupe(*ref);
      droite = std::max(gauche, droite - largeur - ref->GetCtrlSpace());
      PlacerControle(*ref, droite, largeur);
      droite = ref->FCtrl->GetLeft();
    }
    int32_t visibles = 0;
    int32_t espaces = 0;
    for (const auto& ref : FMilieu)
      if (ref->FCtrl->GetVisible()) {
        ++visibles;
        espaces += 2 * ref->GetCtrlSpace();
      }
    if (droite - gauche > 0 && visibles > 0) {
      // The middle controls share the rest equally, whatever their default widths, with spacing on
      // both sides. From 0 to 200, two controls spaced by 5 get (200 - 20) / 2 = 90 each, at 5 and
      // 105.
      const int32_t largeur = (droite - gauche - espaces) / visibles;
      for (const auto& ref : FMilieu) {
        if (!ref->FCtrl->GetVisible()) continue;
        PlacerControle(*ref, gauche + ref->GetCtrlSpace(), largeur);
        gauche = ref->FCtrl->GetLeft() + ref->FCtrl->GetWidth() + ref->GetCtrlSpace();
      }
    }
  }
  OrdonnerTabulations();
  FArrangementNecessaire = false;
  FArrangeUneFois = true;
}

// Numbers the controls as seen from left to right. The right group and the extra buttons are
// placed from the right, hence walked backwards, and the standard ones go up from 1 to 9. Controls
// without a window, hidden or reduced to no width take no number.
void TKzCustomPanelTitre::OrdonnerTabulations() {
  int32_t ordre = 0;
  const auto numeroter = [&ordre](TControl* AControle) {
    auto* fenetre = dynamic_cast<TWinControl*>(AControle);
    if (fenetre && fenetre->GetVisible() && fenetre->GetWidth() > 0) fenetre->SetTabOrder(ordre++);
  };
  for (const auto& ref : FGauche) numeroter(ref->FCtrl);
  for (const auto& ref : FMilieu) numeroter(ref->FCtrl);
  for (auto it = FDroite.rbegin(); it != FDroite.rend(); ++it) numeroter((*it)->FCtrl);
  for (auto it = FBoutonsSupp.rbegin(); it != FBoutonsSupp.rend(); ++it) numeroter(*it);
  for (int32_t index = BoutonBasculeCours; index <= BoutonQuitter; ++index)
    if (FBoutons[index]) numeroter(FBoutons[index]);
}

// For callers that need the positions now rather than at the next painting. The handle is created
// first so that the title can be measured. OnCtrlPosUpdated is not raised on this path.
void TKzCustomPanelTitre::Rearranger() {
  FArrangementNecessaire = true;
  HandleNeeded();
  Arranger();
}

// Cheap to call several times in a row: the layout is done once, by the next painting. Before the
// first layout there is nothing on screen to refresh.
void TKzCustomPanelTitre::InvaliderArrangement() {
  FArrangementNecessaire = true;
  if (GetVisible() && GetParent() && FArrangeUneFois) Invalidate();
}

// --- Painting

void TKzCustomPanelTitre::VerifierArrangement() {
  bool change = FArrangementNecessaire;
  for (TListeCtrls* groupe : FGroupes)
    for (const auto& ref : *groupe)
      if (!ref->TitleSep &&
          (ref->FCtrl->GetVisible() != ref->FLastVisible ||
           (ref->FCtrl->GetVisible() && ref->FCtrl->GetWidth() != ref->FLastWidth)))
        change = true;
  for (TKzBoutonTitre* bouton : BoutonsDeDroite())
    if (bouton->GetVisible() != bouton->VisibleAuDernierArrangement) change = true;
  TCanvas& canevas = *GetCanvas();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetColor());
  if (!change) {
    if (!FArrangeUneFois) canevas.FillRect(GetClientRect());
    return;
  }
  // The change may have been found by comparison alone; without the flag Arranger would return at
  // once.
  FArrangementNecessaire = true;
  canevas.FillRect(GetClientRect());
  Arranger();
  if (OnCtrlPosUpdated) OnCtrlPosUpdated(this);
}

void TKzCustomPanelTitre::Paint() {
  if (!GetParent()) return;
  // Comes before any drawing, as it may move the controls and recompute FRectTitre.
  VerifierArrangement();
  TCanvas& canevas = *GetCanvas();
  // The window's background is not kept between paintings.
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetColor());
  canevas.FillRect(GetClientRect());
  if (TitreVisible() && !IsRectEmpty(FRectTitre)) {
    if (!FTitreHtml.empty()) {
      PreparerDocument();
      TRect zone = RectangleTitreHtml();
      zone.Left = FRectTitre.Left;
      zone.Right = FRectTitre.Right;
      THtmlDocument::TypeDrawErrors erreurs = 0;
      FDocument.Draw(canevas, zone, 0, erreurs);
    } else {
      TFont& police = *canevas.GetFont();
      police.Assign(*GetFont());
      police.SetName(u"Arial");
      police.SetStyle(FStyleTitre);
      police.SetColor(FCouleurTitre);
      canevas.GetBrush()->SetColor(GetColor());
      DessinerTexteCentreVerticalement(canevas, FRectTitre, GetCaption(), taLeftJustify,
                                       dtoSingleLine, clNone);
    }
  }
  // The square is drawn in the space Arranger kept free: with a margin of 5 and a side of 3 it
  // covers 5 to 8, and the contents start at 10 or beyond.
  if (FNiveauTitre == TT_Secondaire) {
    const int32_t bas = GetClientHeight() - 1;
    canevas.GetPen()->SetColor(GetCouleurTrait());
    canevas.GetPen()->SetStyle(psSolid);
    canevas.GetPen()->SetWidth(1);
    canevas.MoveTo(2, bas);
    canevas.LineTo(GetClientWidth(), bas);
    const int32_t cote = ValeurSelonDPI(3, FPPI);
    const int32_t haut = (GetClientHeight() - cote) / 2;
    canevas.GetBrush()->SetColor(clBlack);
    canevas.FillRect(TRect{FMarge, haut, FMarge + cote, haut + cote});
  }
  // Last, so that a handler draws over the finished panel.
  if (OnPaint) OnPaint(this);
}

// Gives the full title only when it was cut: too narrow a rectangle, or for HTML also a text
// higher than its one line. Otherwise HintStr keeps what it had.
void TKzCustomPanelTitre::AfficherIndicationTitre(THintInfo& AInfo) {
  if (!TitreVisible() || IsRectEmpty(FRectTitre) || !PtInRect(FRectTitre, AInfo.CursorPos)) return;
  const TSize taille = TailleTitre();
  const int32_t largeur = FRectTitre.Right - FRectTitre.Left;
  if (!FTitreHtml.empty()) {
    const TRect zoneHtml = RectangleTitreHtml();
    if (largeur >= taille.cx && zoneHtml.Bottom - zoneHtml.Top >= taille.cy) return;
    AInfo.HintStr =
        MarquerTexteHtml(Format(u"<div style=\"font-weight: bold\">%s</div>", {FTitreHtml}), 0);
  } else if (largeur < taille.cx) {
    // A plain caption is escaped so that a character such as < shows as text; the HTML title above
    // goes in as it is.
    AInfo.HintStr = MarquerTexteHtml(
        Format(u"<div style=\"font-weight: bold\">%s</div>", {EchapperHtml(GetCaption())}), 0);
  }
}

void TKzCustomPanelTitre::WndProc(TMessage& AMessage) {
  // Runs first, so the title's text replaces whatever hint the inherited handling prepared.
  TImplemente::WndProc(AMessage);
  if (AMessage.Msg == CM_HINTSHOW)
    if (auto* info = reinterpret_cast<THintInfo*>(AMessage.LParam)) AfficherIndicationTitre(*info);
}

// --- Title buttons

bool TKzCustomPanelTitre::GetBouton(int32_t AIndex) const { return BoutonStandard(AIndex); }

TKzBoutonTitre* TKzCustomPanelTitre::BoutonStandard(int32_t AIndex) const {
  return AIndex >= BoutonBasculeCours && AIndex <= BoutonQuitter ? FBoutons[AIndex] : nullptr;
}

// Does nothing for an index out of range, and keeps the existing button when asked to create it
// twice. The button starts as a square of the panel's height; Arranger later sets its place.
void TKzCustomPanelTitre::SetBouton(int32_t AIndex, bool AValeur) {
  if (AIndex < BoutonBasculeCours || AIndex > BoutonQuitter) return;
  TKzBoutonTitre*& bouton = FBoutons[AIndex];
  if (AValeur && !bouton) {
    const TModeleBouton& modele = kBoutons[AIndex];
    bouton = CreerComposant<TKzBoutonTitre>(this);
    bouton->SetParent(this);
    bouton->SetAllowAllUp(true);
    bouton->SetShowHint(true);
    bouton->SetTabStop(false);
    bouton->GroupIndex = modele.GroupIndex;
    bouton->SetAutosize(false);
    bouton->SetBounds(0, 0, FHauteurFixe, FHauteurFixe);
    bouton->SetGlyphes(modele.Glyphe, modele.GlypheBas, clNone, clNone);
    if (modele.Superposition != fsNone)
      bouton->SetSuperposition(modele.Superposition, fcNone, taVerticalCenter);
    bouton->SetHint(modele.Hint);
    bouton->SetOnClick(TNotifyEvent(this, &TKzCustomPanelTitre::ClicBouton));
    if (AIndex == BoutonBasculeCours) bouton->SetDown(!FAfficherCoursSelection);
  } else if (!AValeur && bouton) {
    // The slot is emptied before the button is destroyed, so Notification no longer finds it
    // there.
    Detruire(std::exchange(bouton, nullptr));
  }
  InvaliderArrangement();
}

// One handler serves the standard buttons: the sender's slot in FBoutons tells which was clicked.
// Events are raised with the panel as sender, not the button.
void TKzCustomPanelTitre::ClicBouton(TObject* ASender) {
  const auto index = std::find(FBoutons.begin(), FBoutons.end(), ASender) - FBoutons.begin();
  const auto relayer = [this](const TNotifyEvent& AEvenement) {
    if (AEvenement) AEvenement(this);
  };
  switch (index) {
    case BoutonBasculeCours:
      // Switched before the event, so a handler reads the new state.
      SetAfficherCoursSelection(!FAfficherCoursSelection);
      relayer(OnBasculeCoursClick);
      break;
    case BoutonPhoto:
      relayer(OnPhotoClick);
      break;
    case BoutonContact:
      relayer(OnContactClick);
      break;
    case BoutonAssistant:
      relayer(OnAssistantClick);
      break;
    case BoutonAide:
      SurClicAide();
      break;
    case BoutonPunaise:
      relayer(OnPunaiseClick);
      break;
    case BoutonPleinEcran:
      relayer(OnPleinEcranClick);
      break;
    case BoutonConfiguration:
      relayer(OnConfigurationClick);
      break;
    default:
      break;
  }
}

// The tip service comes first; OnAideClick is raised only when there is no identifier or no
// service.
void TKzCustomPanelTitre::SurClicAide() {
  if (EstDesigne(*this)) return;
  IPtr<IMonsieurFiche> service;
  if (!FIdentifiantAide.empty() && GetMonsieurFiche(service) && service)
    service->AfficherFiche(FIdentifiantAide);
  else if (OnAideClick)
    OnAideClick(this);
}

void TKzCustomPanelTitre::SetAfficherCoursSelection(bool AValeur) {
  if (AValeur == FAfficherCoursSelection) return;
  FAfficherCoursSelection = AValeur;
  // The button is down when the flag is false, the same convention as when SetBouton creates it.
  if (TKzBoutonTitre* bouton = FBoutons[BoutonBasculeCours]) bouton->SetDown(!AValeur);
  InvaliderArrangement();
}

// The identifier is kept in every case, for a later click. An empty one does not remove a help
// button already there.
void TKzCustomPanelTitre::SetIdentifiantAide(const String& AIdentifiant) {
  FIdentifiantAide = AIdentifiant;
  IPtr<IMonsieurFiche> service;
  if (EstDesigne(*this) || AIdentifiant.empty() || !GetMonsieurFiche(service) || !service) return;
  SetBouton(BoutonAide, true);
  FBoutons[BoutonAide]->SetHint(service->TitreFiche(AIdentifiant));
}

// No click handler is set here: the caller attaches one to the button returned. Position 0 is the
// rightmost place among the extra buttons, since the layout goes leftwards.
TKzBoutonTitre* TKzCustomPanelTitre::AjouterBouton(int32_t APosition, const String& AIdentifiant) {
  auto* bouton = CreerComposant<TKzBoutonTitre>(this);
  bouton->SetParent(this);
  bouton->Identifiant = AIdentifiant;
  bouton->SetAutosize(false);
  bouton->SetBounds(0, 0, FHauteurFixe, FHauteurFixe);
  const auto taille = static_cast<int32_t>(FBoutonsSupp.size());
  FBoutonsSupp.insert(
      APosition < 0 || APosition > taille ? FBoutonsSupp.end() : FBoutonsSupp.begin() + APosition,
      bouton);
  InvaliderArrangement();
  return bouton;
}

void TKzCustomPanelTitre::SupprimerBouton(const String& AIdentifiant) {
  const auto trouve =
      std::find_if(FBoutonsSupp.begin(), FBoutonsSupp.end(),
                   [&](TKzBoutonTitre* A) { return A->Identifiant == AIdentifiant; });
  if (trouve == FBoutonsSupp.end()) return;
  // Copied first, because erasing makes the iterator invalid.
  TKzBoutonTitre* bouton = *trouve;
  FBoutonsSupp.erase(trouve);
  Detruire(bouton);
  InvaliderArrangement();
}

int32_t TKzCustomPanelTitre::ProchainGroupIndex() {
  int32_t plusGrand = 0;
  for (const TKzBoutonTitre* bouton : FBoutonsSupp)
    plusGrand = std::max(plusGrand, bouton->GroupIndex);
  return plusGrand + 1;
}

// --- Collapsible pane

void TKzCustomPanelTitre::SetExpandControl(TControl* AControle) {
  if (!AControle) {
    if (FBoutonExpansion) Detruire(std::exchange(FBoutonExpansion, nullptr));
    FExpandControl = nullptr;
    InvaliderArrangement();
    return;
  }
  if (AControle->GetParent() != GetParent()) return;
  // Sibling title panels are searched for one that holds this control already, since two buttons
  // would fight over its visibility. The others met on the way refresh their own pane.
  if (TWinControl* parent = GetParent())
    for (int32_t i = 0; i < parent->GetControlCount(); ++i) {
      TKzCustomPanelTitre* autre = PanneauTitre(parent->GetControls(i));
      if (!autre || autre == this) continue;
      if (autre->FExpandControl == AControle) return;
      autre->MettreAJourExpansion();
    }
  const bool premier = !FExpandControl;
  FExpandControl = AControle;
  AControle->FreeNotification(this);
  if (premier) {
    FBoutonExpansion = CreerComposant<TKzFlatBoutonImage>(this);
    FBoutonExpansion->SetParent(this);
    FBoutonExpansion->SetAllowAllUp(true);
    FBoutonExpansion->SetShowHint(true);
    FBoutonExpansion->SetHint(u"Cliquer ici pour déployer le volet");
    FBoutonExpansion->GroupIndex = -2;
    FBoutonExpansion->SetDrawButtonFace(false);
    FBoutonExpansion->SetPlimFontRatio(rPetit);
    FBoutonExpansion->SetTabStop(false);
    FBoutonExpansion->SetAutosize(false);
    FBoutonExpansion->SetBounds(0, 0, FHauteurFixe, FHauteurFixe);
    FBoutonExpansion->SetGlyphes(0xE95D, 0xE96C, clNone, clNone);
    FBoutonExpansion->SetOnClick(TNotifyEvent(this, &TKzCustomPanelTitre::ClicExpansion));
  }
  SetExpanded(true);
  InvaliderArrangement();
}

bool TKzCustomPanelTitre::GetExpanded() const {
  return FBoutonExpansion && FBoutonExpansion->GetDown();
}

// The button's down state is the only record of whether the pane is open, so it is set before
// MettreAJourExpansion reads it.
void TKzCustomPanelTitre::SetExpanded(bool AValeur) {
  if (FBoutonExpansion) FBoutonExpansion->SetDown(AValeur);
  MettreAJourExpansion();
}

// Brings the pane in line with the button. Called after a click and also at each layout, so
// OnExpand and OnCollapse are raised only when the visibility really changes.
void TKzCustomPanelTitre::MettreAJourExpansion() {
  if (!FExpandControl) return;
  const bool deploye = GetExpanded();
  if (FExpandControl->GetVisible() != deploye) {
    FExpandControl->SetVisible(deploye);
    const TNotifyEvent& evenement = deploye ? OnExpand : OnCollapse;
    if (evenement) evenement(this);
  }
  if (!FExpandControl->GetVisible() || FExpandControl->GetAlign() == alTop) {
    // Among siblings aligned to the top, Top decides the order; the panel's lower edge puts the
    // pane directly beneath it.
    if (FExpandControl->GetVisible()) FExpandControl->SetTop(GetTop() + GetHeight());
    return;
  }
  // A pane that fills its parent stays alClient and the panel moves to its top; any other
  // alignment becomes alTop. Either way the pane is then set just under the panel.
  if (FExpandControl->GetAlign() == alClient)
    SetTop(FExpandControl->GetTop());
  else
    FExpandControl->SetAlign(alTop);
  FExpandControl->SetTop(GetTop() + GetHeight());
}
