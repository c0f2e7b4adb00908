/*
 * Passes a page's reads and writes of one counter label on to that label, while the autosize flag
 * and the two custom colours are kept here. Writes that affect the layout or the counters also
 * tell the horizontal bar or the host to update.
 */
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"

#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

TInfosLibelle::TInfosLibelle(TKzCustomSkinListe& ASkinListe, TKzLabel& ALabel)
    : FSkinListe(ASkinListe), FLabel(ALabel) {}

const String& TInfosLibelle::GetCaption() const { return FLabel.GetCaption(); }

void TInfosLibelle::SetCaption(StringView ACaption) {
  FLabel.SetCaption(ACaption);
  FSkinListe.GetAscenseurH()->Disposer();
}

bool TInfosLibelle::GetVisible() const { return FLabel.GetVisible(); }

void TInfosLibelle::SetVisible(bool AValeur) {
  FLabel.SetVisible(AValeur);
  FSkinListe.GetAscenseurH()->MettreAJourVisibilite();
}

TAlignment TInfosLibelle::GetAlignment() const { return FLabel.Alignment; }

void TInfosLibelle::SetAlignment(TAlignment AValeur) {
  FLabel.Alignment = AValeur;
  // Alignment is assigned directly on the label, so the repaint is requested here.
  FLabel.Invalidate();
}

const String& TInfosLibelle::GetHint() const { return FLabel.GetHint(); }

void TInfosLibelle::SetHint(StringView AHint) {
  FLabel.SetHint(AHint);
  FLabel.SetShowHint(true);
}

void TInfosLibelle::SetAutosize(bool AValeur) {
  FAutosize = AValeur;
  FSkinListe.GetAscenseurH()->Disposer();
}

void TInfosLibelle::SetCustomColor(TColor AValeur) {
  // An unchanged colour returns early, so a page may set it repeatedly without refreshing the
  // counters each time.
  if (AValeur == FCustomColor) return;
  FCustomColor = AValeur;
  FSkinListe.AfficherInfos();
}

void TInfosLibelle::SetFontColor(TColor AValeur) {
  if (AValeur == FCustomFontColor) return;
  FCustomFontColor = AValeur;
  FSkinListe.AfficherInfos();
}
