/*
 * Holds the report options' rules: preview zooms kept in range, the test for a header worth
 * drawing, and the exchange with a property tree. Stored values pass through the same checks as
 * values set in code, since LireProps goes through SetZoomApercu and refuses an unknown
 * orientation.
 */
#include "CommunProduits/Affichage/Impression/OptionsRapport.h"

#include <algorithm>

#include "CommunProduits/Affichage/Impression/LectureProprietes.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

void TOptionsRapport::SetZoomApercu(TPrinterOrientation AOrientation, TypeZoom AZoom) {
  // The orientation is used directly as an index, so it must be one of the two that LireProps
  // accepts. A zoom outside the range becomes the nearest bound.
  FZoomApercu[AOrientation] = std::clamp(AZoom, kZoomMin, kZoomMax);
}

String TOptionsRapport::NomDuJobPourNomFichier() const { return NormaliserNomFichier(NomDuJob); }

// A flag whose text is blank does not count: with only AvecBase set and a base name made of
// spaces, the answer is false. AvecPhoto alone does not bring a header either. TerminerPage skips
// the header when this is false.
bool TOptionsRapport::EnTetePagePresente() const {
  return AvecDate || AvecPage || (AvecBase && !Rogner(NomBase).empty()) ||
         (AvecNomEtab && !Rogner(EnteteGauche).empty()) || VersionTemporaireOrigineClientServeur;
}

void TOptionsRapport::LireProps(const TProprietes& AProps) {
  int32_t orientation = Orientation;
  LirePropriete(AProps, u"Orientation", orientation);
  // Checked before the first assignment, so a bad orientation leaves these options unchanged.
  if (orientation != poPortrait && orientation != poLandscape)
    throw ERangeError(Format(u"Orientation invalide : %d", {orientation}));
  Orientation = static_cast<TPrinterOrientation>(orientation);
  LirePropriete(AProps, u"Page.Entete.NomBase", AvecBase);
  LirePropriete(AProps, u"Page.Entete.Photo", AvecPhoto);
  LirePropriete(AProps, u"Page.Entete.NomEtablissement", AvecNomEtab);
  LirePropriete(AProps, u"Page.Entete.NumPage", AvecPage);
  LirePropriete(AProps, u"Page.Entete.Date", AvecDate);
  // Vals runs left, top, right, bottom, while the keys come top, bottom, left, right: each index
  // has to match its key, not its place in this list.
  LirePropriete(AProps, u"Page.Marges.Haut", MargesPage.Vals[1]);
  LirePropriete(AProps, u"Page.Marges.Bas", MargesPage.Vals[3]);
  LirePropriete(AProps, u"Page.Marges.Gauche", MargesPage.Vals[0]);
  LirePropriete(AProps, u"Page.Marges.Droite", MargesPage.Vals[2]);
  String pied = Pied.GetText();
  LirePropriete(AProps, u"Page.Pied", pied);
  Pied.SetText(pied);
  LirePropriete(AProps, u"Page.AvecPied", AvecPied);
  LirePoliceSousArbre(AProps, u"PolicePied", PolicePied);
  for (const auto& [orientationZoom, cle] :
       {std::pair{poPortrait, u"ZoomApercu.Portrait"}, {poLandscape, u"ZoomApercu.Paysage"}}) {
    // Starts from the current zoom and goes back through the setter, which brings an out-of-range
    // stored value within bounds.
    TypeZoom zoom = FZoomApercu[orientationZoom];
    LirePropriete(AProps, cle, zoom);
    SetZoomApercu(orientationZoom, zoom);
  }
}

void TOptionsRapport::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"Orientation", int32_t{Orientation});
  AProps.Ajouter(u"Page", TProprietes());
  AProps.Ajouter(u"Page.AvecPied", AvecPied);
  AProps.Ajouter(u"Page.Pied", Pied.GetText());
  AProps.Ajouter(u"Page.Entete", TProprietes());
  // Only the flags are stored; the base name and the left-hand header text they govern have no key
  // here.
  AProps.Ajouter(u"Page.Entete.NomBase", AvecBase);
  AProps.Ajouter(u"Page.Entete.Photo", AvecPhoto);
  AProps.Ajouter(u"Page.Entete.NomEtablissement", AvecNomEtab);
  AProps.Ajouter(u"Page.Entete.NumPage", AvecPage);
  AProps.Ajouter(u"Page.Entete.Date", AvecDate);
  AProps.Ajouter(u"Page.Marges", TProprietes());
  AProps.Ajouter(u"Page.Marges.Haut", MargesPage.Haut());
  AProps.Ajouter(u"Page.Marges.Bas", MargesPage.Bas());
  AProps.Ajouter(u"Page.Marges.Gauche", MargesPage.Gauche());
  AProps.Ajouter(u"Page.Marges.Droite", MargesPage.Droite());
  EcrirePoliceSousArbre(AProps, u"PolicePied", PolicePied);
  AProps.Ajouter(u"ZoomApercu", TProprietes());
  AProps.Ajouter(u"ZoomApercu.Portrait", FZoomApercu[poPortrait]);
  AProps.Ajouter(u"ZoomApercu.Paysage", FZoomApercu[poLandscape]);
}
