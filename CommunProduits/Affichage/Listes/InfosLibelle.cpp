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

void TInfosLibelle::SetCustomColor(TColor AValeur) {
  if (AValeur == FCustomColor) return;
  FCustomColor = AValeur;
  FSkinListe.AfficherInfos();
}

void TInfosLibelle::SetFontColor(TColor AValeur) {
  if (AValeur == FCustomFontColor) return;
  FCustomFontColor = AValeur;
  FSkinListe.AfficherInfos();
}
