/*
 * Gives a label its look, its caption-following hint and its link behaviour. AppliquerStyle turns
 * FLblStyle into font, colours, cursor and transparency; it runs from the constructor and
 * SetLblStyle, and for links again when the font changes or the pointer enters or leaves. WndProc
 * copies the caption into the hint until SetHint is called, and MontrerIndication empties the hint
 * text when the caption fits.
 */
#include "CommunProduits/Affichage/Controles/Libelle.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"

namespace {

TOuvreurUrl& OuvreurUrl() {
  static TOuvreurUrl ouvreur;
  return ouvreur;
}

}  // namespace

void DefinirOuvreurUrlLibelles(TOuvreurUrl AOuvreur) { OuvreurUrl() = std::move(AOuvreur); }

TKzCustomLabel::TKzCustomLabel(TCleComposant ACle, TComponent* AOwner) : TLabel(ACle, AOwner) {
  Transparent = true;
  SetParentColor(false);
  SetParentFont(false);
  SetParentShowHint(false);
  SetWidth(20);
  PoliceA96(*this);
  ShowAccelChar = false;
  AppliquerStyle(false);
  SetStyleElements(seBorder);
}

void TKzCustomLabel::SetHint(StringView AValeur) {
  TLabel::SetHint(AValeur);
  FHintSuitCaption = false;
}

void TKzCustomLabel::SetLblStyle(TypeLblStyle AValeur) {
  FLblStyle = AValeur;
  AppliquerStyle(false);
}

void TKzCustomLabel::AppliquerStyle(bool ASurvol) {
  // Font changes below can come back as CM_FONTCHANGED, which for a link calls this method again;
  // the flag stops that recursion.
  if (FStyleEnCours) return;
  FStyleEnCours = true;
  TFont& police = *GetFont();
  const bool survolActif = ASurvol && GetEnabled();
  switch (FLblStyle) {
    case lDefault:
      InitialiserPolice(&police, 0, 8, GetCouleurTexte(GetEnabled()));
      break;
    case lHyperText:
      // Just the default text colour is replaced, so a colour set by the screen stays.
      if (police.GetColor() == clWindowText) police.SetColor(GetCouleurLien());
      police.SetStyle(survolActif ? police.GetStyle() | fsUnderline
                                  : police.GetStyle() & ~fsUnderline);
      Cursor = crCurseurClic;
      break;
    case lBaseConnaissance:
      police.SetColor(GetCouleurLien());
      police.SetStyle(police.GetStyle() | fsUnderline);
      Transparent = !survolActif;
      if (survolActif) SetColor(GetCouleurCadre());
      Cursor = crCurseurClic;
      break;
    case LMainInformation:
      InitialiserPolice(&police, fsBold, 8, GetCouleurTexte(GetEnabled()));
      break;
    case lDark:
      InitialiserPolice(&police, 0, 8, GetCouleurTexte(true));
      SetColor(GetCouleurCadre());
      break;
    case lWarning:
      InitialiserPolice(&police, fsBold | fsItalic, 8, GetCouleurRouge(false));
      break;
  }
  // lBaseConnaissance is left out because it chose its transparency above: opaque under the
  // pointer, to show the frame colour.
  if (FLblStyle != lBaseConnaissance) Transparent = FLblStyle != lDark;
  Invalidate();
  FStyleEnCours = false;
}

void TKzCustomLabel::MesurerLibelle(TRect& ARect, int32_t ALargeur, bool AIgnorerAlign) {
  const bool autoSize = GetAutoSize();
  const TAlign alignement = GetAlign();
  // AutoSize is off while the width is set, then turned on so that the label sizes itself to its
  // caption; the rectangle is read before alignment and AutoSize are restored. With alTop, a width
  // of 200 counts when AIgnorerAlign lifts the alignment, and is skipped otherwise.
  SetAutoSize(false);
  if (AIgnorerAlign) SetAlign(alNone);
  if ((GetAlign() == alNone || GetAlign() == alLeft || GetAlign() == alRight) && ALargeur != 0)
    SetWidth(ALargeur);
  SetAutoSize(true);
  ARect = GetClientRect();
  if (AIgnorerAlign) SetAlign(alignement);
  if (GetAutoSize() != autoSize) SetAutoSize(autoSize);
}

void TKzCustomLabel::Click() {
  TLabel::Click();
  if (!EstLien() || Url.empty()) return;
  if (OuvreurUrl())
    OuvreurUrl()(Url);
  else
    OuvrirUrl(Url);
}

void TKzCustomLabel::ChangeScale(int32_t AM, int32_t AD) {
  TLabel::ChangeScale(AM, AD);
  if (AM != AD) AdjustBounds();
}

void TKzCustomLabel::MontrerIndication(THintInfo& AInfo) {
  const bool conception = (GetComponentState() & csDesigning) != 0;
  if (FHintSuitCaption && GetHint() == GetCaption() && !conception) {
    TCanvas& canevas = *GetCanvas();
    canevas.SetFont(*GetFont());
    TRect mesure = GetClientRect();
    DrawTextW(canevas.GetHandle(), GetCaption(), mesure,
              DT_CALCRECT | (GetWordWrap() ? DT_WORDBREAK : 0));
    const int32_t hauteurZero = canevas.TextHeight(u"0");
    // A single line is judged on width alone: a caption 80 by 13 in a label 100 by 10 counts as
    // fitting when a "0" is 13 high. Two wrapped lines, 26 high, need a label at least 26 high.
    if (GetWidth() >= mesure.Width() &&
        (GetHeight() >= mesure.Height() || mesure.Height() <= hauteurZero))
      AInfo.HintStr.clear();
  }
  if (OnHint) OnHint(AInfo);
}

void TKzCustomLabel::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_FONTCHANGED:
      if (EstLien()) return AppliquerStyle(false);
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TLabel::WndProc(AMessage);
      if (EstLien()) AppliquerStyle(AMessage.Msg == CM_MOUSEENTER);
      return;
    case CM_TEXTCHANGED:
      // The base SetHint is called so that FHintSuitCaption stays true; this class's own would end
      // the following.
      if (FHintSuitCaption && !(GetComponentState() & csDesigning))
        TLabel::SetHint(GetCaption());
      break;
    case CM_HINTSHOW:
      MontrerIndication(*reinterpret_cast<THintInfo*>(AMessage.LParam));
      break;
    default:
      break;
  }
  TLabel::WndProc(AMessage);
}
