#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Impression/Marges.h"
#include "CommunProduits/Affichage/Impression/PoliceImpression.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// Footnotes: none, under the block, after the page, gathered at the end.
enum TypeGestionRenvoisImp : int32_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin
};

// How a printable's title is drawn; TOptionsImprimable gives the values.
struct TRenduTitre {
  TPoliceImpression Police;
  TFontStyles StylePolice = 0;
  TAlignment Alignement = taLeftJustify;
  TMargeVerticale MargeTitre;
  TMargeVerticale MargeSousTitre;
};

// The options of one printable: title, fonts, footnotes, text margins and the identifiers of the
// header and footer models. Only the fonts, the footnote settings and the model identifiers are
// read and written. Main thread.
class TOptionsImprimable {
 public:
  TOptionsImprimable();
  TOptionsImprimable(const TOptionsImprimable&) = delete;
  TOptionsImprimable& operator=(const TOptionsImprimable&) = delete;
  virtual ~TOptionsImprimable() = default;

  // "Pied.IdentModelePied" is taken only when stored as a Cardinal.
  virtual void LireProps(const TProprietes& AProps);
  virtual void EcrireProps(TProprietes& AProps) const;

  // Footnotes are left to the caller.
  bool RenvoisSontDelegues = false;
  TRenduTitre RenduTitre;
  String Titre = u"Titre non précisé";
  TGouttieres GouttieresBlocs{1, 1};
  // Inside cells.
  TMarges MargesTexte{0.04, 0.05, 0.04, 0.05};
  TPoliceImpression Police{8, 3};
  bool EstRenvoisParBloc = false;
  TypeGestionRenvoisImp GestionRenvois = impRenvoisAucun;
  TPoliceImpression PoliceCommentaire{8, 3};
  TMargeVerticale MargeCommentaire{0.05};
  uint32_t IdentModeleEnteteEtab = 0;
  uint32_t IdentModelePied = 0;
};
