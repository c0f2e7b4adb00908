/*
 * Runs the showing of a popup menu, paints its owner-drawn items and can write a whole menu out as
 * HTML. Popup lets OnInitBeforePopup fill the menu, counts the clickable entries, adds the search
 * entry when there are too many, shows the menu and then calls PopupClosed. Items made by
 * AjouterItemPicto carry a glyph and point their drawing event at DessinerItem. The search entry
 * is such an item, recognised by its Tag, and its click goes to Rechercher.
 */
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

constexpr const char16_t* kLibelleRecherche = u"Chercher dans ce menu...";
// A TColor holds blue, green and red from the high byte down, so this is a light blue: red 0x91,
// green 0xC8, blue 0xF7.
constexpr TColor kFondSelection = 0xF7C891;
constexpr TColor kFondSelectionInactif = 0xFBCB95;

bool EstItemRecherche(const TMenuItem* AItem) { return AItem && AItem->Tag == kTagItemRecherche; }

// ACompte is carried through the recursion so that the limit holds across all levels. With AArret
// 15, a menu of 40 entries gives 16: a result above the limit only means "more than".
int32_t Compter(const TMenuItem& AParent, int32_t AArret, int32_t ACompte) {
  for (int32_t i = 0; i < AParent.GetCount() && ACompte <= AArret; ++i) {
    const TMenuItem& item = *AParent.GetItems(i);
    if (!item.Visible) continue;
    // An item with sub-items counts through them alone, even if it has a click handler of its own.
    // Disabled entries count too.
    if (item.GetCount() > 0)
      ACompte = Compter(item, AArret, ACompte);
    else if (item.OnClick)
      ++ACompte;
  }
  return ACompte;
}

bool CacheOuSousCache(const TMenuItem& AItem) {
  for (const TMenuItem* item = &AItem; item; item = item->GetParent())
    if (!item->Visible) return true;
  return false;
}

// Writes one row per item, each parent before its sub-items. AHtml and APremiere are shared by all
// levels, so the top border goes to the first row of the whole table only. Indentation is 20
// pixels a level: 40 at level 2.
void LignesHtml(const TMenuItem& AParent, int32_t ANiveau, String& AHtml, bool& APremiere) {
  for (int32_t i = 0; i < AParent.GetCount(); ++i) {
    const TMenuItem& item = *AParent.GetItems(i);
    String cellule = Format(u"padding-left: %dpx;", {ANiveau * 20});
    if (!item.OnClick && item.GetCount() == 0)
      cellule += u" text-align: center; font-weight: bold;";
    // Tested before Enabled, so an item both hidden and disabled comes out red. The whole parent
    // chain counts, which marks the items under a hidden parent as well.
    if (CacheOuSousCache(item))
      cellule += u" color: red;";
    else if (!item.Enabled)
      cellule += u" color: gray;";
    if (APremiere) cellule += u" border-top: 1px;";
    APremiere = false;
    const bool bordBas = (ANiveau > 0 && i == AParent.GetCount() - 1) || item.GetCount() > 0;
    const String interieur =
        String(u"border-color: gray; padding-left: 5px; padding-right: 5px;") +
        (bordBas ? u" border-width: 0 1 1 1px;" : u" border-width: 0 1 0 1px;");
    // The ampersand goes before escaping: done the other way round, the erased character could be
    // the one that opens an entity such as "&amp;".
    const String contenu = item.IsLine() ? String(u"-----------------")
                                         : EchapperHtml(SansPremiereEsperluette(item.Caption));
    AHtml += u"<tr><td style=\"" + cellule + u"\"><div style=\"" + interieur + u"\">" + contenu +
             u"</div></td>";
    if (item.ShortCut != scNone) AHtml += u"<td>" + ShortCutToText(item.ShortCut) + u"</td>";
    AHtml += u"</tr>";
    LignesHtml(item, ANiveau + 1, AHtml, APremiere);
  }
}

}  // namespace

String SansPremiereEsperluette(const String& ATexte) {
  String texte = ATexte;
  if (const size_t position = texte.find(u'&'); position != String::npos) texte.erase(position, 1);
  return texte;
}

int32_t CompterEntreesCliquables(const TMenuItem& ARacine, int32_t AArret) {
  return Compter(ARacine, AArret, 0);
}

bool GetMonsieurFiche(IPtr<IMonsieurFiche>& AService) {
  return TSingletonDictionnaireExtensions::TryGet<IMonsieurFiche>(AService);
}

TKzPopupMenu::TKzPopupMenu(TCleComposant ACle, TComponent* AOwner) : TPopupMenu(ACle, AOwner) {
  // Owner drawing lets DessinerItem paint the items through their OnAdvancedDrawItem.
  OwnerDraw = true;
}

void TKzPopupMenu::Popup(int32_t AX, int32_t AY) {
  // Stored before the event, so that its handler can already read GetPointPopup.
  FPointPopup = {AX, AY};
  // Outside the try block: if this handler throws, nothing has been shown and PopupClosed does not
  // run.
  if (OnInitBeforePopup) OnInitBeforePopup(this);
  try {
    if (GetItems()->GetCount() > 0) {
      if (CompterEntreesCliquables(*GetItems(), kMaxEntreesSansRecherche) >
          kMaxEntreesSansRecherche)
        AjouterRecherche();
      TPopupMenu::Popup(AX, AY);
    }
  } catch (...) {
    PopupClosed();
    throw;
  }
  // Reached for an empty menu too, so PopupClosed follows every OnInitBeforePopup that returned
  // normally.
  PopupClosed();
}

void TKzPopupMenu::PopupClosed() {
  if (OnPopupClosed) OnPopupClosed(this);
}

void TKzPopupMenu::AjouterRecherche() {
  TMenuItem* racine = GetItems();
  // Needs at least one item, which Popup's count guarantees. The Tag check keeps a menu that is
  // not rebuilt between showings from getting a second search entry at its top.
  if (!EstItemRecherche(racine->GetItems(0))) {
    FItemRecherche = AjouterItemPicto(
        kLibelleRecherche, TypeInfoChar::CreateBasic(C_icon_search, clNone, efsNormal, rNormal),
        TNotifyEvent(this, &TKzPopupMenu::Rechercher), 0);
    FItemRecherche->Tag = kTagItemRecherche;
    FItemRecherche->StylePolice = fsItalic;
    FItemRecherche->AutoHotkeys = maManual;
    // The search entry now sits at 0, so position 1 holds the former first item. If that is
    // already a line it is shown and reused, which avoids two lines in a row.
    TMenuItem* suivant = racine->GetCount() > 1 ? racine->GetItems(1) : nullptr;
    if (suivant && suivant->IsLine()) {
      suivant->Visible = true;
    } else {
      TMenuItem* separateur = CreerComposant<TMenuItem>(this);
      separateur->Caption = u"-";
      racine->Insert(1, separateur);
    }
  }
  // Positions 0 and 1 are the search entry and its line, so the hunt for a stray one starts at 2.
  for (int32_t i = 2; i < racine->GetCount(); ++i) {
    TMenuItem* egare = racine->GetItems(i);
    if (!EstItemRecherche(egare)) continue;
    // Fetched before the stray entry is destroyed, because its removal shifts the positions after
    // it.
    TMenuItem* separateur = i + 1 < racine->GetCount() ? racine->GetItems(i + 1) : nullptr;
    Detruire(egare);
    if (separateur && separateur->IsLine()) Detruire(separateur);
    break;
  }
}

void TKzPopupMenu::Rechercher(TObject*) {
  if (const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants())
    services->GetInstanciateurSearchPopupMenuItem()->Chercher(this);
}

TDrawMenuItem* TKzPopupMenu::AjouterItem(StringView ACaption, const TNotifyEvent& AOnClick,
                                         int32_t APosition) {
  TDrawMenuItem* item = CreerComposant<TDrawMenuItem>(this);
  item->Caption = String(ACaption);
  item->LibelleOrigine = item->Caption;
  item->OnClick = AOnClick;
  if (APosition == -1)
    GetItems()->Add(item);
  else
    GetItems()->Insert(APosition, item);
  return item;
}

TDrawMenuItem* TKzPopupMenu::AjouterItemPicto(StringView ACaption, const TypeInfoChar& AInfoChar,
                                              const TNotifyEvent& AOnClick, int32_t APosition) {
  TDrawMenuItem* item = AjouterItem(ACaption, AOnClick, APosition);
  item->InfoChar = AInfoChar;
  item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TKzPopupMenu::DessinerItem);
  return item;
}

std::unique_ptr<TBitmap> TKzPopupMenu::PictoMenuBitmap(const TypeInfoChar& AInfoChar) {
  const int32_t cote = HauteurCocheMenu();
  std::unique_ptr<TBitmap> image = PictoVersBitmap(AInfoChar, {cote, cote}, GetCouleurFondMenu());
  // The glyph already lies on the menu's background colour, so no colour needs to be treated as
  // see-through.
  image->SetTransparent(false);
  return image;
}

String TKzPopupMenu::MenuEnHtml(const TMenu& AMenu) {
  if (AMenu.GetItems()->GetCount() == 0) return {};
  String html = u"<table cellpadding=\"0\">";
  bool premiere = true;
  LignesHtml(*AMenu.GetItems(), 0, html, premiere);
  return html + u"</table>";
}

void TKzPopupMenu::DessinerItem(TObject* ASender, TCanvas* ACanvas, TRect ARect,
                                TOwnerDrawState AEtat) {
  const bool inactif = (AEtat & (odGrayed | odDisabled | odInactive)) != 0;
  ACanvas->GetFont()->SetColor(inactif ? clGrayText : clBlack);
  // The glyph step below leaves the brush clear; a canvas used again for another item must be
  // solid to be filled.
  ACanvas->GetBrush()->SetStyle(bsSolid);
  ACanvas->GetBrush()->SetColor(!(AEtat & odSelected) ? GetCouleurFondMenu()
                                : inactif             ? kFondSelectionInactif
                                                      : kFondSelection);
  ACanvas->FillRect(ARect);

  const int32_t dpi = ACanvas->GetFont()->GetPixelsPerInch();
  const TCustomStyleServices& style = StyleServices();
  const int32_t marge = style.GetElementMargins(tmPopupItemNormal, dpi);
  const int32_t cote = style.GetElementSize(tmPopupItemNormal, dpi).cy;
  TRect legende = ARect;
  // With a margin of 3 and a size of 16, the caption starts 22 pixels from the left edge, just
  // where the glyph's box ends.
  legende.Left += marge + cote + marge;

  // A sender that is no menu item gives null here and in the next cast, and only the background is
  // painted.
  auto* item = dynamic_cast<TMenuItem*>(ASender);
  if (auto* dessine = dynamic_cast<TDrawMenuItem*>(item)) {
    if (dessine->InfoChar.Initialized()) {
      const TRect glyphe{ARect.Left + marge, legende.Top + marge, ARect.Left + marge + cote + marge,
                         legende.Bottom - marge};
      ACanvas->GetBrush()->SetStyle(bsClear);
      DessinerPicto(*ACanvas, glyphe, dessine->InfoChar, taLeftJustify, taVerticalCenter, clNone);
    }
    // Set for each such item, plain ones included, so the search entry's italic does not carry
    // over to the next.
    ACanvas->GetFont()->SetStyle(dessine->StylePolice);
  }
  if (item)
    DessinerTexteCentreVerticalement(*ACanvas, legende, item->Caption, taLeftJustify,
                                     dtoSingleLine | dtoKeepPrefix, clNone);
}
