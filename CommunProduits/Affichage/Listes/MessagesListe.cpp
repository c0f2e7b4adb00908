// The list's transient messages, shown by its host panel, and the copy to the clipboard that
// announces itself with one.
#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"

void TVeskListe::CopierDansPressePapiers(const String& ATexte, const String& AMessage) {
  if (ATexte.empty()) return;
  Clipboard()->SetAsText(ATexte);
  AfficherMessageListe(0, AMessage);
}

void TVeskListe::AfficherMessageListe(uint8_t AGenre, const String& AMessage) {
  FListeHote->AfficherMessageTemporaire(AGenre, AMessage, kDureeMessageListe);
}

void TVeskListe::FermerMessageListe() {
  if (!FListeHote->MessageTemporaireAffiche()) return;
  FListeHote->MasquerMessageTemporaire();
  if (HandleAllocated()) Presenter();
  FocaliserControle(this);
}
