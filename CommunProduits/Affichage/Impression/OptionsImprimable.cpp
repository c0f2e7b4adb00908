/*
 * Gives a printable's options their title defaults and moves the stored part of them to and from a
 * property tree. Both directions must use the same keys, or a setting would be written and never
 * found again.
 */
#include "CommunProduits/Affichage/Impression/OptionsImprimable.h"

#include "CommunProduits/Affichage/Impression/LectureProprietes.h"

TOptionsImprimable::TOptionsImprimable() {
  RenduTitre.Police = TPoliceImpression(12, 5);
  // Style, alignment and margins of the title have no key below, so reading settings leaves them
  // alone; only the title's font can be replaced.
  RenduTitre.StylePolice = fsBold;
  RenduTitre.Alignement = taCenter;
  RenduTitre.MargeTitre.SetVertical(0.1);
  RenduTitre.MargeSousTitre.SetVertical(0.1);
}

void TOptionsImprimable::LireProps(const TProprietes& AProps) {
  int32_t gestionRenvois = GestionRenvois;
  LirePropriete(AProps, u"GestionRenvois", gestionRenvois);
  GestionRenvois = static_cast<TypeGestionRenvoisImp>(gestionRenvois);
  LirePoliceSousArbre(AProps, u"Police", Police);
  LirePropriete(AProps, u"EstRenvoisParBloc", EstRenvoisParBloc);
  LirePoliceSousArbre(AProps, u"RenduTitre.Police", RenduTitre.Police);
  LirePoliceSousArbre(AProps, u"PoliceCommentaire", PoliceCommentaire);
  LirePropriete(AProps, u"Entete.IdentModeleEnteteEtablissement", IdentModeleEnteteEtab);
  const TypeValeurProp* pied = AProps.TrouverValeur(u"Pied.IdentModelePied");
  // The type is tested before the value is taken: an absent key or another type keeps the current
  // identifier. EcrireProps therefore has to store a Cardinal.
  if (pied && pied->TypeProp() == tvCardinal) IdentModelePied = pied->VCardinal();
}

void TOptionsImprimable::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"GestionRenvois", int32_t{GestionRenvois});
  EcrirePoliceSousArbre(AProps, u"Police", Police);
  AProps.Ajouter(u"EstRenvoisParBloc", EstRenvoisParBloc);
  AProps.Ajouter(u"RenduTitre", TProprietes());
  EcrirePoliceSousArbre(AProps, u"RenduTitre.Police", RenduTitre.Police);
  EcrirePoliceSousArbre(AProps, u"PoliceCommentaire", PoliceCommentaire);
  AProps.Ajouter(u"Entete.IdentModeleEnteteEtablissement", IdentModeleEnteteEtab);
  AProps.Ajouter(u"Pied.IdentModelePied", IdentModelePied);
}
