/*
 * Check boxes and radio buttons whose caption is laid out and drawn by the HTML engine, with links
 * that can be clicked inside it. A caption or font change rebuilds the document, then Reajuster
 * measures it and, with autosize on, resizes the control; Paint later runs the same layout routine
 * in drawing mode into a buffer and copies that to the screen. The layout leaves the caption
 * rectangle behind, and the mouse handling tests against it to find links. FEnAjustement keeps
 * sizes set by the layout from starting another one. Radio buttons add group exclusion and a flag
 * that keeps a click from being raised twice.
 */
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

#include <algorithm>
#include <cstdlib>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Widgets/EtatSouris.h"
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"
#include "CommunProduits/Base/Format.h"

namespace {

using TDoc = THtmlDocument;

// Stands in for the accelerator's ampersand while the text is escaped, since a real ampersand
// would itself be turned into an entity.
constexpr char16_t kMarqueAccelerateur = u'\u255A';
// Sizes from here to kTailleInitiale are in pixels at 96 dpi; the layout scales those it uses to
// the control's dpi.
constexpr int32_t kGlypheRadio = 12;
constexpr int32_t kGlypheCase = 11;
constexpr int32_t kRetraitHorizontal = 2;
constexpr int32_t kRetraitVertical = 1;
constexpr int32_t kHauteurLigne = 17;
constexpr int32_t kTailleInitiale = 17;
constexpr int32_t kDelaiBulle = 300;

// Shared by measuring and drawing, so that both lay the caption out alike; the measuring call only
// adds doCalcSize.
constexpr TDoc::TypeDrawOptions kOptionsCommunes =
    TDoc::Option(TDoc::doForceFontSize) | TDoc::Option(TDoc::doCompactMode) |
    TDoc::Option(TDoc::doViewerMode) | TDoc::Option(TDoc::doDoNotEraseBkg);

// The caption for the engine: HTML as given, or plain text with its accelerator underlined.
String CaptionVersHtml(StringView ACaption, bool AHtml) {
  if (AHtml) return String(ACaption);
  String texte;
  bool accelerateur = false;
  for (size_t i = 0; i < ACaption.size(); ++i) {
    const char16_t c = ACaption[i];
    if (c != u'&') {
      texte += c;
      continue;
    }
    // A lone ampersand at the very end has no letter to underline and is dropped.
    if (i + 1 == ACaption.size()) break;
    if (ACaption[i + 1] == u'&') {
      texte += u'&';
      ++i;
    } else if (!accelerateur) {
      // Only the first single ampersand marks a letter, later ones just vanish: "A&&B &Go &x"
      // reads "A&B Go x" with the G underlined.
      accelerateur = true;
      texte += kMarqueAccelerateur;
    }
  }
  String html = TexteMultiligneVersHtml(texte);
  const size_t marque = html.find(kMarqueAccelerateur);
  if (marque != String::npos && marque + 1 < html.size()) {
    // The character after the mark, or the whole entity the escaping made of it.
    size_t fin = marque + 2;
    // For "&<b" the mark is at 0 and "&lt;" fills 1 to 4, so fin becomes 5 and the whole entity
    // goes inside the span. Cutting after one character would split it.
    if (html[marque + 1] == u'&')
      if (const size_t pointVirgule = html.find(u';', marque + 1); pointVirgule != String::npos)
        fin = pointVirgule + 1;
    const String lettre = html.substr(marque + 1, fin - marque - 1);
    html.replace(marque, fin - marque,
                 Format(u"<span style=\"text-decoration: underline;\">%s</span>", {lettre}));
  } else if (marque != String::npos) {
    // A mark with nothing after it must not reach the screen.
    html.erase(marque, 1);
  }
  // The pre element keeps the spaces of the plain text as typed. The caption goes in as an
  // argument, so a percent sign in it is not read as a format.
  return Format(u"<pre style=\"font-family: %s;\">%s</pre>", {u"Arial", html});
}

// The macros keep the sign: with the mouse captured, a point left of or above the control has
// negative coordinates.
TPoint PointMessage(const TMessage& AMessage) {
  return {GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
}

}  // namespace

// FDpiCible is set first because the target sizes are divided by it. The initial SetBounds runs
// under FEnAjustement, so it triggers no layout while the control is still being built.
// FRectCaption starts with no width, so no point hits it before the first layout.
template <class Base>
TKzCaseHtml<Base>::TKzCaseHtml(TCleComposant ACle, TComponent* AOwner) : Base(ACle, AOwner) {
  FDpiCible = Dpi();
  FDocument.Reglages().DocMargin = 0;
  FDocument.Reglages().LineSpacing = TDoc::lsMemo;
  InitialiserPoliceDefaut(PoliceA96(*this));
  PreparerControleSansDoubleBuffer(this, seClient);
  FEnAjustement = true;
  this->SetBounds(this->GetLeft(), this->GetTop(), kTailleInitiale, kTailleInitiale);
  FEnAjustement = false;
  FRectCaption = {kTailleInitiale, 0, kTailleInitiale, this->GetHeight()};
  this->SetParentColor(true);
  this->SetParentFont(false);
  MajEtatDessin();
}

template <class Base>
TKzCaseHtml<Base>::~TKzCaseHtml() = default;

template <class Base>
int32_t TKzCaseHtml<Base>::Dpi() {
  return PpiFiche(*this);
}

template <class Base>
void TKzCaseHtml<Base>::SetAutoSize(bool AValeur) {
  if (AValeur == FAutoSize) return;
  FAutoSize = AValeur;
  if (FAutoSize) Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::SetHTMLCaption(bool AValeur) {
  FHTMLCaption = AValeur;
  MajHtmlDepuisCaption();
}

template <class Base>
void TKzCaseHtml<Base>::SetWordWrap(bool AValeur) {
  FWordWrap = AValeur;
  Reajuster();
  this->Invalidate();
}

template <class Base>
void TKzCaseHtml<Base>::SetAlignment(TAlignment AValeur) {
  FAlignment = AValeur;
  Reajuster();
  this->Invalidate();
}

// A width of 200 given at 96 dpi reads as 300 at 144. Zero stays zero at any dpi and means that no
// target is set.
template <class Base>
int32_t TKzCaseHtml<Base>::GetTargetWidth() {
  return MulDiv(FTargetWidth, Dpi(), FDpiCible);
}

template <class Base>
int32_t TKzCaseHtml<Base>::GetTargetHeight() {
  return MulDiv(FTargetHeight, Dpi(), FDpiCible);
}

// Both sizes are kept at the dpi the last one was given at.
template <class Base>
void TKzCaseHtml<Base>::SetTargetWidth(int32_t AValeur) {
  // The height must be converted before FDpiCible changes, as both sizes share it: 40 stored at 96
  // dpi becomes 60 when the width is set at 144. Left at 40, it would then pass for a size given
  // at 144.
  FTargetHeight = GetTargetHeight();
  FTargetWidth = AValeur;
  FDpiCible = Dpi();
  Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::SetTargetHeight(int32_t AValeur) {
  FTargetWidth = GetTargetWidth();
  FTargetHeight = AValeur;
  FDpiCible = Dpi();
  Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::MajHtmlDepuisCaption() {
  FDocument.SetHTMLString(CaptionVersHtml(this->GetCaption(), FHTMLCaption));
  // The pointer led into the document just replaced and must not outlive it.
  FLienSouris = nullptr;
  Reajuster();
  this->Invalidate();
}

// Records the state and focus that the next drawing will use, and tells whether either changed. A
// control without a window counts as unfocused.
template <class Base>
bool TKzCaseHtml<Base>::MajEtatDessin() {
  const TypeEtatControle etat = EtatDessin();
  const bool focus = this->HandleAllocated() && this->Focused();
  const bool change = !(etat == FEtat) || focus != FFocus;
  FEtat = etat;
  FFocus = focus;
  return change;
}

template <class Base>
void TKzCaseHtml<Base>::Reajuster() {
  MajEtatDessin();
  if (this->GetComponentState() & csDestroying) return;
  // With autosize off this goes on to draw into the buffer at its last size; nothing shows until
  // Paint lays out again and copies it.
  DisposerEtDessinerCaption(*FTampon.GetCanvas(), FAutoSize);
}

// Works in two modes. Measuring finds the caption's size, resizes the control and stops before any
// drawing; otherwise the control's present size is taken as given and the glyph, caption and focus
// frame are drawn. Both modes update FRectCaption. Without a parent there is no room to measure
// against, so nothing is done.
template <class Base>
void TKzCaseHtml<Base>::DisposerEtDessinerCaption(TCanvas& ACanvas, bool AMesurer) {
  TWinControl* parent = this->GetParent();
  if (!parent || (this->GetComponentState() & csDestroying)) return;
  const int32_t dpi = Dpi();
  const auto v = [dpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, dpi); };
  constexpr bool radio = kRadio;
  const int32_t glyphe = v(radio ? kGlypheRadio : kGlypheCase);
  const int32_t retraitH = v(kRetraitHorizontal);
  const int32_t retraitV = v(kRetraitVertical);
  const int32_t hauteurLigne = v(kHauteurLigne);
  // The client size is asked only of a parent that already has its window; until then its outer
  // size stands in.
  const TSize etendue = parent->HandleAllocated()
                            ? TSize{parent->GetClientWidth(), parent->GetClientHeight()}
                            : TSize{parent->GetWidth(), parent->GetHeight()};
  const TPadding& marge = parent->GetPadding();
  const TAlign align = this->GetAlign();
  // Under top or bottom alignment the width is imposed: a parent 400 wide with paddings of 10 and
  // margins of 3 leaves 374 before the window exists. When measuring freely, the target width
  // wins, else the room up to the parent's right padding, never less than the present width.
  int32_t largeur;
  if (align == alTop || align == alBottom)
    largeur =
        this->HandleAllocated()
            ? this->GetWidth()
            : etendue.cx - marge.Left - marge.Right -
                  (this->GetAlignWithMargins() ? this->GetMargins().Left + this->GetMargins().Right
                                               : 0);
  else if (!AMesurer)
    largeur = this->GetWidth();
  else
    largeur = GetTargetWidth() != 0
                  ? GetTargetWidth()
                  : std::max(this->GetWidth(), etendue.cx - this->GetLeft() - marge.Right);
  // Mirrors the width, with left and right alignment imposing the height.
  int32_t hauteur;
  if (align == alLeft || align == alRight)
    hauteur =
        this->HandleAllocated()
            ? this->GetHeight()
            : etendue.cy - marge.Top - marge.Bottom -
                  (this->GetAlignWithMargins() ? this->GetMargins().Top + this->GetMargins().Bottom
                                               : 0);
  else if (!AMesurer)
    hauteur = this->GetHeight();
  else
    hauteur = GetTargetHeight() != 0
                  ? GetTargetHeight()
                  : std::max(this->GetHeight(), etendue.cy - this->GetTop() - marge.Bottom);
  TFont& police = *this->GetFont();
  // Without word wrap the line gets far more room than it can need, so that it does not break: 50
  // characters of HTML at a font height of 13 give 650 pixels. The font height may be negative,
  // hence the absolute value.
  TRect disposition =
      FWordWrap ? TRect{0, 0, largeur, hauteur}
                : TRect{0, 0,
                        std::max(largeur, static_cast<int32_t>(FDocument.GetHTMLString().size()) *
                                              std::abs(police.GetHeight())),
                        hauteurLigne};
  ACanvas.GetFont()->Assign(police);
  FDocument.SetColorFont(police.GetColor());
  FDocument.SetColorBack(this->GetColor());
  FDocument.SetDefaultFont(police.GetName(), police.GetSize(), police.GetStyle());
  FRectGlyphe = {0, 0, glyphe, 0};
  // At 96 dpi both kinds start their caption at 16, as 12 + 4 or 11 + 5, so mixed columns line up.
  disposition.Left = glyphe + v(radio ? 4 : 5);
  TDoc::TypeDrawErrors erreurs = 0;
  const TRect utilise = FDocument.Draw(ACanvas, disposition,
                                       kOptionsCommunes | TDoc::Option(TDoc::doCalcSize), erreurs);
  const bool vide = this->GetCaption().empty();
  // A measuring pass entered while a size is being set may lay out again but must not resize
  // again.
  if (AMesurer && !FEnAjustement) {
    const int32_t nouvelleLargeur = vide ? glyphe : utilise.Right + retraitH;
    // The inset is scaled a second time, as the forms were laid out with.
    const int32_t nouvelleHauteur =
        std::max(hauteurLigne, utilise.Bottom + 2 * ValeurSelonDPI(retraitV, dpi));
    FEnAjustement = true;
    // Only the dimension that the alignment leaves free is changed; a client-aligned control keeps
    // both.
    if (align == alTop || align == alBottom)
      this->SetHeight(nouvelleHauteur);
    else if (align == alLeft || align == alRight)
      this->SetWidth(nouvelleLargeur);
    else if (align != alClient)
      this->SetBounds(this->GetLeft(), this->GetTop(), nouvelleLargeur, nouvelleHauteur);
    FEnAjustement = false;
  }
  // An empty caption gives a rectangle without width, so it gets no focus frame and catches no
  // link clicks. Otherwise the text gains the inset on both sides.
  FRectCaption = vide ? TRect{utilise.Left, retraitV, utilise.Left, utilise.Bottom + retraitV}
                      : TRect{utilise.Left - retraitH, retraitV, utilise.Right + retraitH,
                              utilise.Bottom + retraitV};
  // Puts the glyph at the right edge and slides the caption to the left one. It relies on the
  // control's final width, so it must follow the resizing above.
  if (FAlignment == taLeftJustify) {
    FRectGlyphe.Left = this->GetWidth() - glyphe;
    FRectGlyphe.Right = this->GetWidth();
    FRectCaption = OffsetRect(FRectCaption, -FRectCaption.Left, 0);
  }
  if (AMesurer || !this->GetVisible()) return;
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(this->GetColor());
  // The buffer still holds the previous drawing and the engine is told not to erase the
  // background.
  ACanvas.FillRect(this->GetClientRect());
  // Centres the glyph on the first text line, not on the whole caption. With a caption top of 1, a
  // glyph of 12 and a text height of 16, the top is 1 + 2 = 3; a text height of 8 would give -1,
  // held at 0.
  FRectGlyphe.Top = std::max(0, FRectCaption.Top - (glyphe - ACanvas.TextHeight(u"0")) / 2);
  FRectGlyphe.Bottom = FRectGlyphe.Top + glyphe;
  {
    // The block releases the GDI+ object before the engine draws on the same canvas.
    const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsAntiAlias(ACanvas);
    if (radio)
      DessinerBoutonRadio(*graphics, ACanvas, FRectGlyphe, FEtat);
    else
      DessinerCaseACocher(*graphics, ACanvas, FRectGlyphe, FEtat);
  }
  FDocument.Reglages().VCLEnabled = FEtat.Actif;
  FDocument.Draw(ACanvas, FRectCaption, kOptionsCommunes, erreurs);
  if (FFocus && !IsRectEmpty(FRectCaption)) ACanvas.DrawFocusRect(FRectCaption);
}

template <class Base>
void TKzCaseHtml<Base>::Paint() {
  // Nothing is measured here, so painting never resizes the control.
  MajEtatDessin();
  FTampon.SetSize(this->GetWidth(), this->GetHeight());
  DisposerEtDessinerCaption(*FTampon.GetCanvas(), false);
  this->GetCanvas()->Draw(0, 0, &FTampon);
}

template <class Base>
void TKzCaseHtml<Base>::SetParent(TWinControl* AParent) {
  Base::SetParent(AParent);
  if (AParent) Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Compared before the base call, which overwrites the old size. A plain move needs no new
  // layout.
  const bool taille = AWidth != this->GetWidth() || AHeight != this->GetHeight();
  Base::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (taille && !FEnAjustement) Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::Loaded() {
  Base::Loaded();
  Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::ChangeScale(int32_t AM, int32_t AD) {
  Base::ChangeScale(AM, AD);
  Reajuster();
}

template <class Base>
void TKzCaseHtml<Base>::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONUP: {
      // A click that opened a link does not toggle the box.
      const TPoint point = PointMessage(AMessage);
      // Must run before the base class, which would turn the release into a click. The left button
      // is passed by hand because the message's key flags no longer hold it once it is released.
      if ((this->ControlState & csClicked) && PtInRect(this->GetClientRect(), point) &&
          TraiterClicLien(ssLeft, point)) {
        // The base class will not see this release, so the pressed state and the mouse capture are
        // undone here; otherwise the control would go on acting as pressed.
        this->ControlState &= ~(csClicked | csLButtonDown);
        if (this->GetMouseCapture()) this->SetMouseCapture(false);
        return;
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      FPointAppui = PointMessage(AMessage);
      break;
    default:
      break;
  }
  Base::WndProc(AMessage);
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      DeclencherHitNode(HitNodeMouseDown, EtatDepuisMK(AMessage.WParam), FPointAppui);
      break;
    case WM_MOUSEMOVE:
      SuivreSourisLien(EtatDepuisMK(AMessage.WParam), PointMessage(AMessage));
      break;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // With the left button up this cannot open a link and only reaches HitNodeMouseUp, whose
      // answer is ignored.
      TraiterClicLien(EtatDepuisMK(AMessage.WParam), PointMessage(AMessage));
      break;
    case CM_FONTCHANGED:
      MajHtmlDepuisCaption();
      break;
    case CM_TEXTCHANGED:
      MajHtmlDepuisCaption();
      break;
    case WM_DPICHANGED_AFTERPARENT:
      Reajuster();
      break;
    case CM_HINTSHOW:
      AfficherTitreBulle(AMessage);
      break;
    default:
      break;
  }
}

template <class Base>
void TKzCaseHtml<Base>::SuivreSourisLien(TShiftState AShift, TPoint APoint) {
  THtmlContent* noeud = nullptr;
  if (PtInRect(FRectCaption, APoint) && FDocument.HitTest(APoint.X, APoint.Y, noeud) && noeud) {
    if (!noeud->GetURL().empty()) {
      // The enclosing anchor is preferred to the inner node, so OnBeforeBrowse receives the link
      // element itself where there is one.
      THtmlContent* lien = GetAHrefParent(noeud);
      FLienSouris = lien ? lien : noeud;
      this->Cursor = crCurseurClic;
      return;
    }
    if (TestInLineType(noeud, TypeHtmlsInLine{hiInput})) {
      this->Cursor = crCurseurClic;
      return;
    }
  }
  FLienSouris = nullptr;
  this->Cursor = crDefault;
  // Reached only away from links and input fields, so the move event is not raised over those.
  DeclencherHitNode(HitNodeMouseMove, AShift, APoint);
}

template <class Base>
bool TKzCaseHtml<Base>::TraiterClicLien(TShiftState AShift, TPoint APoint) {
  if (!PtInRect(FRectCaption, APoint)) return false;
  // A release too far from the press is a drag, not a click. With a system metric of 4, a press at
  // x = 20 accepts a release at 24 and refuses one at 25.
  if (std::abs(APoint.X - FPointAppui.X) > GetSystemMetrics(SM_CXDOUBLECLK) ||
      std::abs(APoint.Y - FPointAppui.Y) > GetSystemMetrics(SM_CYDOUBLECLK))
    return false;
  if (FLienSouris && (AShift & ssLeft)) {
    // The handler may cancel the opening and, by setting cocher, let the click also toggle the
    // box. The result says whether the click is used up, so WndProc passes it on when cocher is
    // true.
    bool executer = true;
    bool cocher = false;
    if (OnBeforeBrowse) OnBeforeBrowse(this, FLienSouris, executer, cocher);
    if (executer) OuvrirLienWidget(FLienSouris->GetURL());
    return !cocher;
  }
  return DeclencherHitNode(HitNodeMouseUp, AShift, APoint);
}

template <class Base>
bool TKzCaseHtml<Base>::DeclencherHitNode(const THitNodeEvent& AEvenement, TShiftState AShift,
                                          TPoint APoint) {
  // With no handler, or nothing under the point, the event counts as unhandled and a click goes on
  // to the base class.
  if (!AEvenement) return false;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLigne;
  FDocument.GetContentsAt(APoint, blocs, enLigne);
  if (blocs.empty() && enLigne.empty()) return false;
  return AEvenement(this, AShift, blocs, enLigne);
}

template <class Base>
void TKzCaseHtml<Base>::AfficherTitreBulle(TMessage& AMessage) {
  auto* info = reinterpret_cast<THintInfo*>(AMessage.LParam);
  if (!info) return;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLigne;
  FDocument.GetContentsAt(info->CursorPos, blocs, enLigne);
  // Inline elements come before blocks, so the title of the narrower element wins over that of the
  // block around it.
  std::vector<THtmlContent*> noeuds(enLigne.begin(), enLigne.end());
  noeuds.insert(noeuds.end(), blocs.begin(), blocs.end());
  for (THtmlContent* noeud : noeuds)
    if (const String titre = noeud->GetTitle(); !titre.empty()) {
      info->HintStr = titre;
      break;
    }
  // Set with or without a title, so the hint is asked for again and can follow the pointer from
  // one element to another.
  info->ReshowTimeout = kDelaiBulle;
}

template <class Base>
TypeEtatControle TKzCaseHtml<Base>::EtatDessin() const {
  // A grayed box counts as checked here and is then flagged as indeterminate, which a radio button
  // never is.
  TypeEtatControle etat =
      TypeEtatControle::Creer(this->GetState() != cbUnchecked, this->GetEnabled());
  etat.Indetermine = !kRadio && this->GetState() == cbGrayed;
  etat.Rond = kRadio;
  return etat;
}

// The template's bodies live in this source file, so only the bases instantiated here can be used
// elsewhere.
template class TKzCaseHtml<TCheckBox>;
template class TKzCaseHtml<TRadioButton>;

// --- Radio button

void TKzRadioButton::Toggle() {
  // A radio button is never unchecked by toggling; only another choice in its group does that.
  if (!GetChecked()) SetChecked(true);
}

void TKzRadioButton::EtatModifie() {
  const bool coche = GetChecked();
  // The tab stop follows the check, so Tab lands on the chosen button of the group. The resulting
  // CM_TABSTOPCHANGED asks in WndProc for the state already held.
  SetTabStop(coche);
  if (!coche) return;
  // An explicit group wins; otherwise the siblings under the same parent are gathered. Either way
  // only buttons with the same GroupeIndex exclude one another, so one panel can hold several
  // groups.
  std::vector<TKzRadioButton*> groupe = Groupe;
  if (groupe.empty() && GetParent())
    for (int32_t i = 0; i < GetParent()->GetControlCount(); ++i)
      if (auto* bouton = dynamic_cast<TKzRadioButton*>(GetParent()->GetControls(i)))
        groupe.push_back(bouton);
  // The layer's controls carry no action to uncheck first.
  for (TKzRadioButton* autre : groupe)
    if (autre != this && autre->GroupeIndex == GroupeIndex) autre->SetChecked(false);
  Perform(CM_CHANGED);
  // Covers a check made by code. When Click itself does the checking, the flag is up and the event
  // is left to it.
  if (!FClicsDesactives) Click();
}

void TKzRadioButton::CocherSansEvenement(bool AValeur) {
  FClicsDesactives = true;
  try {
    SetChecked(AValeur);
  } catch (...) {
    // The flag must come down on an exception too, or later checks by code would raise no click.
    FClicsDesactives = false;
    throw;
  }
  FClicsDesactives = false;
}

void TKzRadioButton::Click() {
  // Checks silently first, so EtatModifie clears the group without calling Click again; the event
  // then comes once, from the base call.
  CocherSansEvenement(true);
  TKzCaseHtml::Click();
}

void TKzRadioButton::WndProc(TMessage& AMessage) {
  TKzCaseHtml::WndProc(AMessage);
  if (AMessage.Msg == CM_TABSTOPCHANGED) SetChecked(GetTabStop());
}

void CocherAvecEvenement(TCheckBox& AControle, TCheckBoxState AEtat) {
  const TCheckBoxState avant = AControle.GetState();
  AControle.SetState(AEtat);
  // Compares the state actually reached, so setting the same state raises nothing. Radio buttons
  // are left out because EtatModifie already raises their click.
  if (AControle.GetState() != avant && !dynamic_cast<TRadioButton*>(&AControle)) AControle.Click();
}

void CocherSansEvenement(TCheckBox& AControle, bool AValeur) {
  const TNotifyEvent evenement = AControle.OnClick;
  // Only OnClick is silenced; a radio button still unchecks its group and performs CM_CHANGED. The
  // handler is put back even when the change throws.
  AControle.OnClick = {};
  try {
    AControle.SetChecked(AValeur);
  } catch (...) {
    AControle.OnClick = evenement;
    throw;
  }
  AControle.OnClick = evenement;
}

void EnregistrerCrochetsCasesHtml() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.RegisterStyleHook(TKzCustomCheckBox::Classe(), THtmlCheckBoxStyleHook::Classe());
  moteur.RegisterStyleHook(TKzRadioButton::Classe(), THtmlRadioStyleHook::Classe());
}

// Must name the same pairs of control and hook as the registration.
void RetirerCrochetsCasesHtml() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.UnRegisterStyleHook(TKzCustomCheckBox::Classe(), THtmlCheckBoxStyleHook::Classe());
  moteur.UnRegisterStyleHook(TKzRadioButton::Classe(), THtmlRadioStyleHook::Classe());
}
