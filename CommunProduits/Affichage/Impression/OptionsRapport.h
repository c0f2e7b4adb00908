#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Impression/Marges.h"
#include "CommunProduits/Affichage/Impression/PoliceImpression.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// A preview zoom in percent.
using TypeZoom = int32_t;
inline constexpr TypeZoom kZoomMin = 20;
inline constexpr TypeZoom kZoomMax = 240;

// The options of one report: orientation, page header and footer, margins, preview zoom, job.
// Only the orientation, the header flags, the margins, the footer and the zooms are read and
// written. Main thread.
class TOptionsRapport {
 public:
  TOptionsRapport() = default;
  TOptionsRapport(const TOptionsRapport&) = delete;
  TOptionsRapport& operator=(const TOptionsRapport&) = delete;
  virtual ~TOptionsRapport() = default;

  // An orientation other than portrait (0) or landscape (1) raises ERangeError; a zoom
  // is brought into its range.
  virtual void LireProps(const TProprietes& AProps);
  virtual void EcrireProps(TProprietes& AProps) const;

  TypeZoom GetZoomApercu(TPrinterOrientation AOrientation) const {
    return FZoomApercu[AOrientation];
  }
  // Brought into kZoomMin..kZoomMax.
  void SetZoomApercu(TPrinterOrientation AOrientation, TypeZoom AZoom);
  // NomDuJob as a file name.
  String NomDuJobPourNomFichier() const;
  // Whether the page header has anything to show.
  bool EnTetePagePresente() const;

  bool DebugTrace = false;
  bool DebugRectCanvas = false;
  TPrinterOrientation Orientation = poLandscape;
  String NomDuJob;
  // Passed to the postal-mail recipient lookup.
  int32_t _CategorieImpression = 0;
  bool AvecDate = true;
  bool AvecPage = true;
  bool AvecBase = false;
  bool AvecPhoto = false;
  uint32_t NumeroPhoto = 0;
  bool AvecNomEtab = true;
  // The establishment name.
  String EnteteGauche;
  bool AvecPied = true;
  TStringList Pied;
  TMarges MargesPage{1, 1, 1, 1};
  TMargesHautEtBas TaillesEnteteEtPied{0.5, 0.5};
  TPoliceImpression PoliceEntete;
  TPoliceImpression PolicePied;
  // Distance above the footer.
  TMargeVerticale MargePiedPage{0.3};
  String NomBase;
  String NomProduit;
  // Copies of each page on one sheet, to be cut apart, and the gutters between them.
  int32_t NbRepetitionsPourMassicotage = 1;
  TGouttieres GouttieresMassicotage{1, 1};
  // The preview disables its print and output buttons.
  bool InterdireSortie = false;
  bool VersionTemporaireOrigineClientServeur = false;
  bool AvecCopyright = true;
  bool IgnorerKzMessages = false;
  // Image pages are drawn in the advanced graphics mode.
  bool GraphicModeAdvanced = false;
  bool GestionRectoVerso = false;

 private:
  std::array<TypeZoom, 2> FZoomApercu{100, 100};
};
