/*
 * Copies a list as tab-separated text, taken from its own grid or, when a multi-list export
 * manager is set, from the text that manager builds.
 */
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/FournisseurHintImage.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

void TKzCustomSkinListe::CopierListe(std::vector<String>* AColonnesImages, int32_t ANiveau) {
  if (!ListeAvecLignes() || FVeskListe->GetColCount() == 0) return;
  if (FGestionExportCSVMultiListes) {
    CopierListesJointes();
    return;
  }
  // The first false sits where CopierPressePapiers passes its selection flag, so the export is not
  // limited to the selected rows.
  FVeskListe->ExporterTexte(u'\t', this, FournisseurHintImage(), SurAccederHint, AColonnesImages,
                            ANiveau, false, true);
}

void TKzCustomSkinListe::CopierPressePapiers(bool ASelection) {
  // An enabled export button takes precedence over the multi-list manager here, the reverse of the
  // order in CopierListe.
  if (GetAvecBouton(bExport) && GetBoutonInterne(bExport)->GetEnabled()) {
    // An empty list copies nothing, not even its titles.
    if (!ListeAvecLignes() || FVeskListe->GetColCount() == 0) return;
    FVeskListe->ExporterTexte(u'\t', this, FournisseurHintImage(), SurAccederHint, nullptr, -1,
                              ASelection, true);
  } else if (FGestionExportCSVMultiListes) {
    CopierListesJointes();
  }
}

void TKzCustomSkinListe::CopierListesJointes() {
  String texte;
  FGestionExportCSVMultiListes->ConstruireTexte(u'\t', texte);
  FVeskListe->CopierDansPressePapiers(texte, u"La liste a été copiée dans le presse-papiers");
}
