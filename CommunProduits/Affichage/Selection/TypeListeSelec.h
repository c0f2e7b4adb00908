#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Affichage/Listes/TypesListeSelec.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// The vocabulary of the selection lists: check states, validation states, edit modes, the frame's
// options, the buttons drawn inside a cell or a title, and the interfaces between a frame and its
// container. Main thread.

class TListeSelec;
class TPopupMenu;

enum TypeEtatCoche : uint8_t {
  cEtatDecoche,
  cEtatCoche,
  cEtatMixte,        // a cumul line some of whose lines are checked
  cEtatPseudoCoche,  // shown checked, not a real choice
  cEtatPseudoMixte
};
KZ_DECRIRE_ENUMERATION(TypeEtatCoche, cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche,
                       cEtatPseudoMixte)
using TypeEtatsCoche = TEnsembleDe<TypeEtatCoche>;
inline constexpr TypeEtatsCoche kEtatsCochesApparents{cEtatCoche, cEtatMixte, cEtatPseudoCoche,
                                                      cEtatPseudoMixte};

enum TypeEtatValidation : uint8_t {
  cValidationDebut,
  cValidationEnAttente,
  cValidationAbort,
  cValidationOk
};

enum TypeModeEditionSelec : uint8_t { cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau };

enum TypeOptionListeSelec : uint8_t {
  cSelecAvecMultiSelection,
  cSelecAvecCheck,
  cSelecAvecLigneNouveau,
  cSelecCentrer,
  cSelecSansSeparateurColonne,
  cSelecSansParseur,
  cSelecEditableDoubleClic,
  cSelecEditableCrayon,
  cSelecEditionPure,
  cSelecSupprPoubelle,
  cSelecSupprAvecInfoFantome,
  cSelecSupprSansInfoFantome,
  cSelecDropAvecInfoFantome,
  cSelecSansColorierSelection,
  cSelecSelectionCellule,
  cSelecToujoursValidable,
  cSelecSelectionVideNonValidable,
  cSelecItererCreation,
  cSansAjusterLargeurAuto,
  cSelecLectureSeule,
  cSelecSansScrollBars,
  cSelecAvecBoutonsFleches,
  cSelecSansBoutonRecherche,
  cSelecAvecColonnesManuelles,
  cSelecAdapterHauteurLignes,
  cSelecSansCocheGenerale,
  cSelecAvecDocumentHtml,
  cSelecParseurSurColonneDeTri
};
KZ_DECRIRE_ENUMERATION(TypeOptionListeSelec, cSelecAvecMultiSelection, cSelecAvecCheck,
                       cSelecAvecLigneNouveau, cSelecCentrer, cSelecSansSeparateurColonne,
                       cSelecSansParseur, cSelecEditableDoubleClic, cSelecEditableCrayon,
                       cSelecEditionPure, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
                       cSelecSupprSansInfoFantome, cSelecDropAvecInfoFantome,
                       cSelecSansColorierSelection, cSelecSelectionCellule, cSelecToujoursValidable,
                       cSelecSelectionVideNonValidable, cSelecItererCreation,
                       cSansAjusterLargeurAuto, cSelecLectureSeule, cSelecSansScrollBars,
                       cSelecAvecBoutonsFleches, cSelecSansBoutonRecherche,
                       cSelecAvecColonnesManuelles, cSelecAdapterHauteurLignes,
                       cSelecSansCocheGenerale, cSelecAvecDocumentHtml,
                       cSelecParseurSurColonneDeTri)
using TypeOptionsListeSelec = TEnsembleDe<TypeOptionListeSelec>;

// A title row number: negative.
using TypeLigneTitre = int32_t;

enum TypeGenreBoutonCellule : uint8_t { GB_Action, GB_Parametre, GB_Popup, GB_Autre };

// A button drawn inside a cell or a title. The menu is not owned.
struct TypeBoutonCellule {
  String Nom;
  String Image5Etats;  // a five-state image
  TypeGenreBoutonCellule GenreBouton = GB_Action;
  TypeInfoChar InfoChar;
  String PlimFont;
  TPopupMenu* PopupMenu = nullptr;
  bool Btn3Pts = false;
  String Hint;
  TNotifyEvent OnClick;
  TPicTextPosition Pos = ptpCenterPicRightTxt;
};

// The look of a cell of a selection list.
enum TypeAffichageCellule : uint8_t {
  caa_Standard,
  caa_Shade,
  caa_Total,
  caa_Deactivated,
  caa_Cumul,
  caa_Couleur
};

// A selection frame as its container sees it. Lines are the content's, from 0. Slots in this
// order.
class IListeSelec : public IInterface {
 public:
  static constexpr TGUID IID{"{B3956FC4-6E94-41CB-AEAC-12AEC2F420EA}"};
  using Parent = IInterface;

  virtual std::vector<int32_t> GetLignesCochees() = 0;
  virtual void SetLignesCochees(const std::vector<int32_t>& ALignes) = 0;
  virtual std::vector<int32_t> GetLignesSelectionnees() = 0;
  virtual bool AuMoinsUneCoche() = 0;
  virtual std::vector<int32_t> GetLignesSelectionnables() = 0;
  virtual std::vector<int32_t> GetEnsembleCochees() = 0;
  virtual std::vector<int32_t> GetEnsembleDecochees() = 0;
  virtual std::vector<TypeCoordListeSelec> GetCellulesSelectionnees() = 0;
  virtual void SelectionnerLignes(const std::vector<int32_t>& ALignes) = 0;
  virtual bool EstValidable() = 0;
  virtual TListeSelec* GetListeSelec() = 0;
};

// What a selection frame tells its container. Slots in this order.
class IContainerListeSelec : public IInterface {
 public:
  static constexpr TGUID IID{"{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}"};
  using Parent = IInterface;

  virtual void NotifierChangementSelection(IListeSelec* AListe) = 0;
  virtual void NotifierValidation(IListeSelec* AListe, TypeEtatValidation AEtat) = 0;
  // AGenre: 0 created (line -1), 1 modified (the line before the edit), 2 deleted, 3 moved (both
  // with INT32_MIN as line).
  virtual void NotifierModification(IListeSelec* AListe, int32_t AGenre, int32_t ALigne) = 0;
  virtual void NotifierEdition(IListeSelec* AListe, bool AEnEdition) = 0;
  virtual void DemanderTaille(IListeSelec* AListe, int32_t ALargeur, int32_t AHauteur) = 0;
};
