#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"

// The console's context menu: items drawn by the program (an icon-font glyph beside the caption),
// an event before each showing and one after it, and a search entry at its top once it holds more
// than 15 clickable entries. Main thread.

// The Tag that tells the search entry.
inline constexpr intptr_t kTagItemRecherche = INT32_MIN;
inline constexpr int32_t kMaxEntreesSansRecherche = 15;

class TDrawMenuItem : public TMenuItem {
 public:
  KZ_CLASSE(TDrawMenuItem, TMenuItem)
  using TMenuItem::TMenuItem;

  // The glyph drawn left of the caption, when initialized.
  TypeInfoChar InfoChar;
  TFontStyles StylePolice = 0;
  // The caption given at creation.
  String LibelleOrigine;
};

class TKzPopupMenu : public TPopupMenu {
 public:
  KZ_CLASSE(TKzPopupMenu, TPopupMenu)
  TKzPopupMenu(TCleComposant ACle, TComponent* AOwner);

  // OnInitBeforePopup first (it may fill the menu); an empty menu is not shown. With more than 15
  // clickable entries, the search entry and its separator go first (once), and a stray search
  // entry lower down goes away. PopupClosed runs after every showing, failed ones included.
  void Popup(int32_t AX, int32_t AY) override;
  virtual void PopupClosed();

  // A new item owned by the menu, appended at -1, else inserted at APosition.
  TDrawMenuItem* AjouterItem(StringView ACaption, const TNotifyEvent& AOnClick,
                             int32_t APosition = -1);
  // The same, drawn by the menu with AInfoChar beside its caption.
  TDrawMenuItem* AjouterItemPicto(StringView ACaption, const TypeInfoChar& AInfoChar,
                                  const TNotifyEvent& AOnClick, int32_t APosition = -1);
  TDrawMenuItem* ItemRecherche() const { return FItemRecherche; }
  // Where the menu was last shown, in screen coordinates.
  TPoint GetPointPopup() const { return FPointPopup; }

  // A square of the menu check-mark's height holding the glyph on the menu background, opaque;
  // the caller owns it.
  static std::unique_ptr<TBitmap> PictoMenuBitmap(const TypeInfoChar& AInfoChar);
  // The whole menu as an HTML table; "" for a menu without items.
  static String MenuEnHtml(const TMenu& AMenu);
  // The owner-draw handler of the items made by AjouterItemPicto: the item's background and
  // colours by state, its glyph and its caption, in the theme's item metrics at the canvas
  // font's dpi.
  void DessinerItem(TObject* ASender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState AEtat);

  // Pictures of items, freed with the menu.
  std::vector<std::unique_ptr<TBitmap>> Bitmaps;
  TNotifyEvent OnPopupClosed;
  TNotifyEvent OnInitBeforePopup;

 private:
  void AjouterRecherche();
  void Rechercher(TObject* ASender);

  TDrawMenuItem* FItemRecherche = nullptr;
  TPoint FPointPopup;
};

// The clickable entries of the menu: visible leaves with a click handler under visible items,
// counted until there are more than AArret.
int32_t CompterEntreesCliquables(const TMenuItem& ARacine, int32_t AArret);

// A caption as shown: its first "&" removed ("A&&B" gives "A&B").
String SansPremiereEsperluette(const String& ATexte);

// The tip-message service, when the program registered one.
bool GetMonsieurFiche(IPtr<IMonsieurFiche>& AService);
