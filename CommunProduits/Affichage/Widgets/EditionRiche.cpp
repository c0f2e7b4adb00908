#include "CommunProduits/Affichage/Widgets/EditionRiche.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr int32_t kPeriodeInfo = 100;
constexpr int32_t kDureeInfo = 3000;
constexpr UINT kDelaiHauteur = 50;
constexpr char16_t kGlypheParametres = 0xF013;
// Posted to itself: the limit applied after a change the widget is still telling.
constexpr UINT WM_LIMITE_TEXTE = 0x2410;

// The control characters typing lets through at the limit: Ctrl+A, C, V, X, Z and Backspace.
bool CaractereCommande(char16_t ACaractere) {
  return ACaractere == 1 || ACaractere == 3 || ACaractere == 22 || ACaractere == 24 ||
         ACaractere == 26 || ACaractere == VK_BACK;
}

// The first ALongueur characters, CR LF counting one, a pair's halves never parted.
String Couper(StringView ATexte, int32_t ALongueur) {
  size_t i = 0;
  for (int32_t compte = 0; i < ATexte.size() && compte < ALongueur; ++compte) {
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n')
      i += 2;
    else
      ++i;
  }
  if (i > 0 && i < ATexte.size() && ATexte[i - 1] >= 0xD800 && ATexte[i - 1] <= 0xDBFF) --i;
  return String(ATexte.substr(0, i));
}

}  // namespace

TKzSpellRichEdit::TKzSpellRichEdit(TCleComposant ACle, TComponent* AOwner)
    : TCustomRichEdit(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, GetStyleElements());
  SetScrollBars(ssVertical);
  SetWordWrap(true);
  SetTabStop(true);
  SetShowHint(true);
  TFont* police = PoliceA96(*this);
  InitialiserPolice(police, 0, 8, GetCouleurTexte(true));
  police->SetName(u"Segoe UI Emoji");
  SetParentFont(false);
  ActualiserCouleur();
  CreerMenus();
  IPtr<IVeskSpellChecker> service;
  if (TSpellVesk::TryGet(service)) service->Actualiser(0);
}

TKzSpellRichEdit::~TKzSpellRichEdit() = default;

void TKzSpellRichEdit::AvantDestruction() {
  FMinuterieInfo.Arreter();
  FMinuterieHauteur.Arreter();
  FMinuterieVerification.Arreter();
  TCustomRichEdit::AvantDestruction();
}

void TKzSpellRichEdit::CreateParams(TCreateParams& AParams) {
  TCustomRichEdit::CreateParams(AParams);
  AParams.Style &= ~WS_BORDER;  // the frame is drawn here
}

void TKzSpellRichEdit::CreateWnd() {
  TCustomRichEdit::CreateWnd();
  SetHideSelection(false);
  ActualiserCouleur();
  MesurerLigne();
  if (FTexteSauveDefini && GetText() != FTexteSauve) SetText(FTexteSauve);
  AppliquerLimite();
  FDernierTexte = GetText();
  ActualiserLiens();
  CalculerCompteur();
  ConstruireMenuParametres();
  IPtr<IVeskSpellChecker> service;
  if (TSpellVesk::TryGet(service) && service->GetCorrectionActive()) ProgrammerVerification();
}

void TKzSpellRichEdit::DestroyWnd() {
  if (HandleAllocated() && !(GetComponentState() & csDestroying)) {
    FTexteSauve = GetText();
    FTexteSauveDefini = true;
  }
  RetirerInfo();
  TCustomRichEdit::DestroyWnd();
}

// --- Text

String TKzSpellRichEdit::GetTexte() {
  const String texte = GetText();
  return FAutoTrim ? String(Rogner(texte)) : texte;
}

void TKzSpellRichEdit::SetTexte(StringView ATexte) {
  const String texte(FAutoTrim ? Rogner(ATexte) : ATexte);
  SetText(texte);
  FTexteSauve = texte;
  FTexteSauveDefini = true;
}

void TKzSpellRichEdit::SetTexteSansEvenement(StringView ATexte) {
  const TNotifyEvent change = std::exchange(OnChange, TNotifyEvent());
  SetTexte(ATexte);
  OnChange = change;
  FEtatEdition = 0;
}

String TKzSpellRichEdit::GetTexteLimite() {
  const String texte = GetTexte();
  return LongueurMaxSouple > 0 ? Couper(texte, LongueurMaxSouple) : texte;
}

void TKzSpellRichEdit::SetCaption(StringView ACaption) {
  if (GetMaxLength() <= 0) return TCustomRichEdit::SetCaption(ACaption);
  const String texte = Couper(ACaption, GetMaxLength());
  if (texte.size() == ACaption.size()) return TCustomRichEdit::SetCaption(ACaption);
  // The cut text goes in as one change.
  const int32_t curseur = HandleAllocated() ? GetSelStart() : 0;
  TCustomRichEdit::SetCaption(texte);
  if (!HandleAllocated()) return;
  AfficherInfo(Format(u"Le nombre de caractères est limité à %d", {GetMaxLength()}));
  SetSelStart(std::min(GetMaxLength(), curseur));
}

void TKzSpellRichEdit::SetMaxLength(int32_t AMaxLength) {
  TCustomRichEdit::SetMaxLength(AMaxLength);
  if (!HandleAllocated()) return;
  CalculerCompteur();
  RepeindreCadre();
}

int32_t TKzSpellRichEdit::NombreCaracteres() {
  return HandleAllocated() ? static_cast<int32_t>(Perform(WM_GETTEXTLENGTH))
                           : static_cast<int32_t>(GetText().size());
}

int32_t TKzSpellRichEdit::Limite() const {
  return GetMaxLength() > 0 ? GetMaxLength() : LongueurMaxSouple;
}

void TKzSpellRichEdit::SetAutoTrim(bool AValeur) {
  FAutoTrim = AValeur;
  if (AValeur) SetTexte(GetText());
}

// --- Properties that change the frame

void TKzSpellRichEdit::SetCaptionBande(StringView ACaption) {
  FCaption = String(ACaption);
  ChangerCadre();
}

void TKzSpellRichEdit::SetShowCaption(bool AValeur) {
  FShowCaption = AValeur;
  ChangerCadre();
  AjusterHauteur();
}

void TKzSpellRichEdit::SetShowCharCount(bool AValeur) {
  FShowCharCount = AValeur;
  if (AValeur) SetShowHint(true);
  ChangerCadre();
  AjusterHauteur();
}

void TKzSpellRichEdit::SetShowBorder(bool AValeur) {
  FShowBorder = AValeur;
  ChangerCadre();
  AjusterHauteur();
}

void TKzSpellRichEdit::SetMaxVisibleLines(int32_t AValeur) {
  FMaxVisibleLines = std::max(AValeur, 0);
  ChangerCadre();
  AjusterHauteur();
}

void TKzSpellRichEdit::SetAutoSize(bool AValeur) {
  FAutoSize = AValeur;
  if (AValeur && Showing()) AjusterHauteur();
}

void TKzSpellRichEdit::SetReadOnly(bool AValeur) {
  TCustomRichEdit::SetReadOnly(AValeur);
  ActualiserCouleur();
}

void TKzSpellRichEdit::SetTexteIndicatif(StringView ATexte) {
  FTexteIndicatif = String(ATexte);
  if (!HandleAllocated()) return;
  MontrerZone(FTexteIndicatif.empty() || !GetText().empty());
  Invalidate();
}

void TKzSpellRichEdit::ActualiserCouleur() {
  SetColor(GetCouleurFondSaisie(GetReadOnly() || !GetEnabled()));
}

// The frame computed again at once (the text widget follows the client area).
void TKzSpellRichEdit::ChangerCadre() {
  if ((GetComponentState() & (csLoading | csDestroying)) || !HandleAllocated()) return;
  FCadreAChanger = true;
  SetWindowPos(GetHandle(), 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  PlacerZone();
  FCadreAChanger = false;
}

// --- Measures

int32_t TKzSpellRichEdit::HauteurBande() { return std::abs(GetFont()->GetHeight()) + 4; }

void TKzSpellRichEdit::MesurerLigne() {
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*GetFont());
  FHauteurLigne = mesure.GetCanvas()->TextHeight(u"0");
}

int32_t TKzSpellRichEdit::HauteurLigne() {
  if (FHauteurLigne == 0) MesurerLigne();
  return FHauteurLigne;
}

bool TKzSpellRichEdit::PiedVisible() {
  return FShowCharCount && 3 * HauteurLigne() < GetHeight() + (FShowBorder ? 4 : 0);
}

void TKzSpellRichEdit::CalculerCadre(TRect& AClient) {
  const int32_t hauteur = AClient.Height() + (FShowBorder ? 4 : 0);
  if (FShowBorder)
    AClient = {AClient.Left + 1, AClient.Top + 1, AClient.Right - 1, AClient.Bottom - 1};
  const int32_t bande = HauteurBande();
  if (FShowCharCount && 3 * HauteurLigne() < hauteur)
    AClient.Bottom = std::max(AClient.Top, AClient.Bottom - bande);
  if (FShowCaption) AClient.Top = std::min(AClient.Bottom, AClient.Top + bande);
}

TRect TKzSpellRichEdit::RectangleBoutonParametres() {
  if (!SpellCheckingVesk || !PiedVisible()) return {};
  const int32_t bande = HauteurBande();
  const int32_t droite = GetWidth() - (FShowBorder ? 4 : 2);
  const int32_t cote = bande - 1;
  const int32_t haut = GetHeight() - bande;
  return {droite - cote, haut, droite, haut + cote};
}

// --- Counter

void TKzSpellRichEdit::CalculerCompteur() {
  FCompteur.FTxtLength = NombreCaracteres();
  FCompteur.FCaptionClr = mfcGrayed;
  const int32_t limite = Limite();
  if (limite <= 0) {
    FCompteur.FCaption = Format(u"%d", {FCompteur.FTxtLength});
  } else {
    FCompteur.FCaption = Format(u"%d/%d", {FCompteur.FTxtLength, limite});
    if (FCompteur.FTxtLength > 0.9 * limite) FCompteur.FCaptionClr = mfcRed;
  }
  FCompteurLongueurChangee = false;
  if (OnCountChar) {
    const int32_t avant = FCompteur.FTxtLength;
    OnCountChar(this, GetTexte(), FCompteur);
    FCompteurLongueurChangee = FCompteur.FTxtLength != avant;
  }
}

TColor TKzSpellRichEdit::CouleurCompteur(TypeMemoFontColor ACouleur) {
  switch (ACouleur) {
    case mfcRed:
      return GetCouleurRouge(false);
    case mfcGreen:
      return GetCouleurVerte(false);
    case mfcBlue:
      return GetCouleurBleue(false);
    case mfcOrange:
      return GetCouleurOrange(false);
    case mfcGrayed:
      return GetCouleurTexte(false);
    default:
      return GetCouleurTexte(true);
  }
}

// --- Painting

void TKzSpellRichEdit::RepeindreCadre() {
  if (HandleAllocated() && Showing())
    RedrawWindow(GetHandle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TKzSpellRichEdit::PeindreCadre(HDC ADc, bool AFondSeul) {
  TCanvas& canevas = *ADc;
  const int32_t largeur = GetWidth();
  const int32_t hauteur = GetHeight();
  const int32_t bande = HauteurBande();
  const int etat = SaveDC(&canevas);
  const TRect client = RectangleClientFenetre();
  ExcludeClipRect(&canevas, client.Left, client.Top, client.Right, client.Bottom);
  canevas.GetBrush()->SetStyle(bsSolid);
  // What no band covers takes the control's colour.
  canevas.GetBrush()->SetColor(GetColor());
  canevas.FillRect({0, 0, largeur, hauteur});
  int32_t hautCadre = 0;
  if (FShowCaption) {
    TRect sortie;
    canevas.GetBrush()->SetColor(GetCouleurFond());
    canevas.FillRect({0, 0, largeur, bande});
    DessinerTexteSurFond(canevas, GetCouleurFond(), {0, 0, largeur, bande}, FCaption, taLeftJustify,
                         taVerticalCenter, 0, sortie);
    hautCadre = bande;
  }
  const bool pied = PiedVisible();
  if (pied) {
    canevas.GetBrush()->SetColor(GetCouleurCadre());
    canevas.FillRect({0, hauteur - bande, largeur, hauteur});
    canevas.GetPen()->SetColor(GetCouleurTrait());
    canevas.MoveTo(1, hauteur - bande - 1);
    canevas.LineTo(largeur - 1, hauteur - bande - 1);
  }
  if (FShowBorder) {
    canevas.GetBrush()->SetColor(GetCouleurBordureSaisie());
    canevas.FrameRect({0, hautCadre, largeur, hauteur});
  }
  if (pied && !AFondSeul) PeindrePied(canevas);
  RestoreDC(&canevas, etat);
}

void TKzSpellRichEdit::PeindrePied(TCanvas& ACanvas) {
  const int32_t largeur = GetWidth();
  const int32_t hauteur = GetHeight();
  const int32_t bande = HauteurBande();
  const int32_t haut = hauteur - bande;
  ACanvas.SetFont(*GetFont());
  ACanvas.GetFont()->SetName(u"Arial");
  ACanvas.GetBrush()->SetStyle(bsClear);
  int32_t x = largeur - (FShowBorder ? 4 : 2);
  const auto ecrire = [&](StringView ATexte, TColor ACouleur, int32_t ADroite) {
    ACanvas.GetFont()->SetColor(ACouleur);
    const TSize taille = ACanvas.TextExtent(ATexte);
    ACanvas.TextOut(ADroite - taille.cx, haut + (bande - taille.cy) / 2, ATexte);
    return taille.cx;
  };
  if (const TRect bouton = RectangleBoutonParametres(); !IsRectEmpty(bouton)) {
    const int etat = SaveDC(&ACanvas);
    ACanvas.GetFont()->SetColor(FBoutonSurvole || FBoutonEnfonce ? GetCouleurTexte(true)
                                                                 : GetCouleurTexte(false));
    DessinerTextePicto(ACanvas, bouton, String(1, kGlypheParametres), taCenter, taVerticalCenter,
                       clNone, clNone);
    RestoreDC(&ACanvas, etat);
    ACanvas.GetBrush()->SetStyle(bsClear);
    x = bouton.Left - 2;
  }
  static constexpr char16_t kRappel[] = u"Saut de ligne : Maj+Entrée";
  const int32_t largeurCompteur = ACanvas.TextWidth(FCompteur.FCaption);
  if (!WantReturns && ACanvas.TextWidth(kRappel) + largeurCompteur + 8 <= largeur)
    x -= ecrire(kRappel, GetCouleurTexte(false), x) + 4;
  x -= ecrire(FCompteur.FCaption, CouleurCompteur(FCompteur.FCaptionClr), x) + 4;
  const int32_t curseur = HandleAllocated() ? GetSelStart() : 0;
  if (!FCompteurLongueurChangee && Limite() > 0 && curseur > 0) {
    const String position = Format(u"%d -", {curseur});
    if (LongueurMaxSouple > 0 && curseur > LongueurMaxSouple) {
      const TSize taille = ACanvas.TextExtent(position);
      ACanvas.GetBrush()->SetStyle(bsSolid);
      ACanvas.GetBrush()->SetColor(GetCouleurRouge(false));
      ACanvas.FillRect({x - taille.cx, haut + 1, x, hauteur - 1});
      ACanvas.GetBrush()->SetStyle(bsClear);
      x -= ecrire(position, clWhite, x);
    } else {
      x -= ecrire(position, GetCouleurTexte(false), x);
    }
  }
  if (FRemplacement) {
    ACanvas.GetFont()->SetColor(GetCouleurTexte(true));
    const TRect reste{2, haut, std::max(2, x), hauteur};
    const int etat = SaveDC(&ACanvas);
    IntersectClipRect(&ACanvas, reste.Left, reste.Top, reste.Right, reste.Bottom);
    ACanvas.TextOut(2, haut + (bande - ACanvas.TextHeight(u"R")) / 2, u"Remplacement");
    RestoreDC(&ACanvas, etat);
  }
  ACanvas.GetBrush()->SetStyle(bsSolid);
}

// Painted instead of the text widget while the text is empty and the focus elsewhere.
bool TKzSpellRichEdit::PeindreIndicatif(HDC ADc) {
  if (FTexteIndicatif.empty() || !GetText().empty() || Focused()) return false;
  MontrerZone(false);
  TCanvas& canevas = *ADc;
  const TRect client = GetClientRect();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetColor());
  canevas.FillRect(client);
  canevas.SetFont(*GetFont());
  InitialiserPolice(canevas.GetFont(), fsItalic, 8, GetFont()->GetColor());
  canevas.GetBrush()->SetStyle(bsClear);
  const TRect zone{client.Left + 2, client.Top, client.Right - 2, client.Bottom};
  const int32_t largeur = canevas.TextWidth(FTexteIndicatif);
  int32_t x = zone.Left;
  const TAlignment alignement = GetParagraph()->GetAlignment();
  if (alignement == taRightJustify) x = zone.Right - largeur;
  if (alignement == taCenter) x = zone.Left + (zone.Width() - largeur) / 2;
  canevas.TextRect(zone, x, zone.Top + 1, FTexteIndicatif);
  canevas.GetBrush()->SetStyle(bsSolid);
  FIndicatifPeint = true;
  return true;
}

// --- Height

void TKzSpellRichEdit::DemanderHauteur() {
  if ((GetComponentState() & (csLoading | csDestroying)) || FCadreAChanger || FAjustementEnCours ||
      !HandleAllocated() || !FAutoSize)
    return;
  FMinuterieHauteur.Demarrer(kDelaiHauteur);
}

void TKzSpellRichEdit::AjusterHauteur(bool ALignePlus) {
  if (FAjustementEnCours || !FAutoSize) return;
  FAjustementEnCours = true;
  int32_t lignes = HandleAllocated() ? static_cast<int32_t>(Perform(EM_GETLINECOUNT))
                                     : std::max(GetLines()->GetCount(), 1);
  if (FMaxVisibleLines > 0) lignes = std::min(lignes, FMaxVisibleLines);
  if (ALignePlus && !GetReadOnly()) ++lignes;
  if (FMaxVisibleLines > 0) lignes = std::min(lignes, FMaxVisibleLines);
  const int32_t hauteur = std::max(3, lignes) * HauteurLigne() + (FShowBorder ? 4 : 0) +
                          (FShowCharCount ? HauteurBande() : 0) +
                          (FCaption.empty() ? 0 : HauteurBande());
  if (hauteur != GetHeight()) SetBounds(GetLeft(), GetTop(), GetWidth(), hauteur);
  FAjustementEnCours = false;
}

// --- Limits

bool TKzSpellRichEdit::LimiteAtteinte() {
  const bool atteinte =
      GetSelLength() == 0 && GetMaxLength() > 0 && NombreCaracteres() >= GetMaxLength();
  if (atteinte)
    AfficherInfo(Format(u"Le nombre de caractères est limité à %d", {GetMaxLength()}));
  else
    RetirerInfo();
  return atteinte;
}

void TKzSpellRichEdit::AfficherInfo(StringView ATexte) {
  const String texte(Rogner(ATexte));
  if (texte.empty()) return RetirerInfo();
  if (!Focused() || (GetComponentState() & (csLoading | csDestroying | csDesigning))) return;
  TCustomForm* fiche = GetParentForm(this);
  if (!fiche || !fiche->Showing()) return;
  TPoint caret;
  Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), GetSelStart() + GetSelLength());
  const TPoint ecran = ClientToScreen(caret);
  const int32_t hauteurTexte = HauteurLigne();
  const TPoint position{ecran.X + hauteurTexte / 2, ecran.Y - 2 * hauteurTexte};
  const TMonitor* moniteur =
      Screen()->MonitorFromPoint(ClientToScreen({GetWidth() / 2, GetHeight() / 2}));
  const TRect bornes = moniteur ? moniteur->BoundsRect() : Screen()->GetWorkAreaRect();
  if (!FFenetreInfo) FFenetreInfo = CreerComposant<TInfoTipWindow>(this);
  FFenetreInfo->DisplayHint(texte, bornes, position);
  const TPoint origine = GetClientOrigin();
  FDecalageInfo = {FFenetreInfo->GetLeft() - origine.X, FFenetreInfo->GetTop() - origine.Y};
  FEcouleInfo = 0;
  FMinuterieInfo.Demarrer(kPeriodeInfo);
}

void TKzSpellRichEdit::RetirerInfo() {
  FMinuterieInfo.Arreter();
  if (FFenetreInfo) Detruire(std::exchange(FFenetreInfo, nullptr));
}

void TKzSpellRichEdit::SurTimerInfo() {
  FEcouleInfo += kPeriodeInfo;
  const TPoint origine = GetClientOrigin();
  const bool deplacee = !FFenetreInfo || !FFenetreInfo->Showing() ||
                        FFenetreInfo->GetLeft() - origine.X != FDecalageInfo.X ||
                        FFenetreInfo->GetTop() - origine.Y != FDecalageInfo.Y;
  if (FEcouleInfo >= kDureeInfo || deplacee || !Showing()) RetirerInfo();
}

void TKzSpellRichEdit::AppliquerLimite() {
  if (GetMaxLength() <= 0 || NombreCaracteres() <= GetMaxLength()) return;
  const int32_t curseur = GetSelStart();
  SetTexteSansEvenement(Couper(GetText(), GetMaxLength()));
  AfficherInfo(Format(u"Le nombre de caractères est limité à %d", {GetMaxLength()}));
  SetSelStart(std::min(GetMaxLength(), curseur));
  CalculerCompteur();
}

// The clipboard's text, CR LF as one break, as much as the limit leaves room for.
void TKzSpellRichEdit::CollerPressePapiers() {
  if (GetReadOnly()) return;
  String texte = Clipboard()->GetAsText();
  for (size_t i = texte.find(u"\r\n"); i != String::npos; i = texte.find(u"\r\n", i))
    texte.erase(i + 1, 1);
  if (GetMaxLength() > 0) {
    const int32_t place = GetMaxLength() - NombreCaracteres() + GetSelLength();
    const String limite = Format(u"Le nombre de caractères est limité à %d", {GetMaxLength()});
    if (place <= 0) return AfficherInfo(limite);
    if (place < static_cast<int32_t>(texte.size())) {
      AfficherInfo(limite);
      texte = Couper(texte, place);
    }
  }
  TCustomEditionTexte::RemplacerSelection(texte);
}

void TKzSpellRichEdit::QuitterEdition(bool AAvecKillFocus) {
  if (AAvecKillFocus && OnKillFocus) OnKillFocus(this);
  RetirerInfo();
  if (FEtatEdition == 1) {
    FEtatEdition = 2;
    if (OnEndEdit) OnEndEdit(this);
  }
}

// --- Keys and changes

void TKzSpellRichEdit::Change() {
  TCustomRichEdit::Change();
  if (FMarquage) return;
  // The widget's text cannot change while it tells of a change.
  if (GetMaxLength() > 0 && NombreCaracteres() > GetMaxLength())
    PostMessage(GetHandle(), WM_LIMITE_TEXTE, 0, 0);
  const String texte = GetText();
  if (texte != FDernierTexte) {
    if (GetParent() && GetParent()->HandleAllocated()) DemanderHauteur();
    FEtatEdition = 1;
    FDernierTexte = texte;
    ActualiserLiens();
    ProgrammerVerification();
    CalculerCompteur();
    RepeindreCadre();
  }
  if (FIndicatifPeint && !texte.empty()) {
    FIndicatifPeint = false;
    MontrerZone(true);
    Invalidate();
  }
}

void TKzSpellRichEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TCustomRichEdit::KeyDown(AKey, AShift);
  if (AKey == VK_INSERT && !(AShift & (ssShift | ssCtrl | ssAlt))) {
    FRemplacement = !FRemplacement;
    RepeindreCadre();
  }
}

void TKzSpellRichEdit::KeyPress(char16_t& AKey) {
  TCustomRichEdit::KeyPress(AKey);
  if (AKey == 0 || CaractereCommande(AKey) || AKey == u'\r' || AKey == u'\t') return;
  if (!LimiteAtteinte()) return;
  if (FRemplacement) {
    // Overwriting keeps the count, but not at a line's end.
    const int32_t curseur = GetSelStart();
    const auto ligne = static_cast<int32_t>(Perform(EM_LINEFROMCHAR, curseur));
    const auto debut = static_cast<int32_t>(Perform(EM_LINEINDEX, ligne));
    const auto longueur = static_cast<int32_t>(Perform(EM_LINELENGTH, curseur));
    if (curseur < debut + longueur) return;
  }
  AKey = 0;
}

void TKzSpellRichEdit::TaperControle(char16_t ACaractere) {
  const bool maj = EtatModificateurs() & ssShift;
  if (ACaractere == u'\r' && (WantReturns || maj)) {
    if (LimiteAtteinte()) return;
    AjusterHauteur(true);
    TCustomEditionTexte::RemplacerSelection(u"\n");
  } else if (ACaractere == u'\t' && WantTabs) {
    if (!LimiteAtteinte()) TCustomEditionTexte::RemplacerSelection(u"\t");
  }
}

void TKzSpellRichEdit::Saisir(StringView ATexte) {
  if (FRemplacement && GetSelLength() == 0) {
    const int32_t curseur = GetSelStart();
    const auto ligne = static_cast<int32_t>(Perform(EM_LINEFROMCHAR, curseur));
    const auto debut = static_cast<int32_t>(Perform(EM_LINEINDEX, ligne));
    const auto longueur = static_cast<int32_t>(Perform(EM_LINELENGTH, curseur));
    if (curseur < debut + longueur) Perform(EM_SETSEL, curseur, curseur + 1);
  }
  TCustomRichEdit::Saisir(ATexte);
}

// Shift+Enter breaks the line even when Enter belongs to the form.
LRESULT TKzSpellRichEdit::CodeDialogue() {
  return TCustomRichEdit::CodeDialogue() | ((EtatModificateurs() & ssShift) ? DLGC_WANTALLKEYS : 0);
}

// --- Window procedure

void TKzSpellRichEdit::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_NCCALCSIZE:
      CalculerCadre(*reinterpret_cast<TRect*>(AMessage.LParam));
      return;
    case WM_NCPAINT:
      if (AMessage.WParam) PeindreCadre(EnHdc(AMessage.WParam), false);
      return;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP: {
      const TRect client = RectangleClientFenetre();
      const TPoint point =
          ScreenToClient({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      const TPoint fenetre{point.X + client.Left, point.Y + client.Top};
      const bool surBouton = PtInRect(RectangleBoutonParametres(), fenetre);
      const bool survole = FBoutonSurvole;
      const bool enfonce = FBoutonEnfonce;
      FBoutonSurvole = surBouton;
      if (AMessage.Msg == WM_NCLBUTTONDOWN) {
        RetirerInfo();
        FBoutonEnfonce = surBouton;
      } else if (AMessage.Msg == WM_NCLBUTTONUP) {
        FBoutonEnfonce = false;
        if (enfonce && surBouton) CliquerBoutonParametres();
      }
      if (survole != FBoutonSurvole || enfonce != FBoutonEnfonce) RepeindreCadre();
      return;
    }
    case WM_PAINT:
      if (AMessage.WParam && PeindreIndicatif(EnHdc(AMessage.WParam))) {
        PaintControls(EnHdc(AMessage.WParam));
        return;
      }
      break;
    case WM_TIMER:
      if (AMessage.WParam == kTimerInfo) return SurTimerInfo();
      if (AMessage.WParam == kTimerHauteur) {
        FMinuterieHauteur.Arreter();
        return AjusterHauteur();
      }
      if (AMessage.WParam == kTimerVerification) {
        FMinuterieVerification.Arreter();
        VerifierOrthographe();
        return;
      }
      break;
    case WM_PASTE:
      CollerPressePapiers();
      return;
    case WM_LIMITE_TEXTE:
      AppliquerLimite();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FDoubleClic = AMessage.Msg == WM_LBUTTONDBLCLK;
      // Under the hint the hidden text widget takes no click: the focus shows it first.
      if (CanFocus() && !Focused()) SetFocus();
      break;
    case WM_KEYUP: {
      TCustomRichEdit::WndProc(AMessage);
      uint16_t touche = static_cast<uint16_t>(AMessage.WParam);
      if (OnKeyUp) OnKeyUp(this, touche, EtatModificateurs());
      RepeindreCadre();
      return;
    }
    case WM_LBUTTONUP:
      TCustomRichEdit::WndProc(AMessage);
      SourisLien(AMessage);
      if (OnRelachementSouris) OnRelachementSouris(this, std::exchange(FDoubleClic, false));
      RepeindreCadre();
      return;
    case WM_MOUSEMOVE:
      TCustomRichEdit::WndProc(AMessage);
      SourisLien(AMessage);
      return;
    case WM_CONTEXTMENU:
      MontrerMenuContextuel(AMessage.LParam);
      AMessage.Result = 1;
      return;
    case WM_SIZE:
      TCustomRichEdit::WndProc(AMessage);
      if (Showing()) DemanderHauteur();
      return;
    case WM_SETFOCUS:
      // The hidden text widget could not take the keys: it shows again under the focus.
      if (!FTexteIndicatif.empty()) {
        FIndicatifPeint = false;
        MontrerZone(true);
        Invalidate();
      }
      break;
    case WM_KILLFOCUS:
      TCustomRichEdit::WndProc(AMessage);
      QuitterEdition(true);
      RepeindreCadre();
      // The hint again, if the text is still empty.
      if (!FTexteIndicatif.empty()) Invalidate();
      return;
    case CM_CANCELMODE:
      TCustomRichEdit::WndProc(AMessage);
      if (reinterpret_cast<TControl*>(AMessage.LParam) != this) QuitterEdition(false);
      return;
    case CM_SHOWINGCHANGED:
      TCustomRichEdit::WndProc(AMessage);
      if (Showing() && HandleAllocated()) Perform(EM_SETSEL, 0, 0);
      return;
    case CM_ENABLEDCHANGED:
      TCustomRichEdit::WndProc(AMessage);
      ActualiserCouleur();
      return;
    case CM_FONTCHANGED:
      TCustomRichEdit::WndProc(AMessage);
      MesurerLigne();
      return;
    case WM_DESTROY:
      RetirerInfo();
      break;
    default:
      break;
  }
  TCustomRichEdit::WndProc(AMessage);
}
