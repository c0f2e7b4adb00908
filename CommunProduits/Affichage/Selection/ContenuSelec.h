#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Listes/TypesListeSelec.h"
#include "CommunProduits/Affichage/Selection/OptionsAffichageSelec.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// What a selection list shows and every decision its frame cannot take alone. A screen derives
// from it, overrides the questions it cares about and lends an instance to the frame, which never
// frees it. Lines are the content's, from 0; a negative line is a title row, -1 also the creation
// line and the title check box; column -1 is the check column. Main thread.

class IInterfaceurListe;
class TCanvas;
class TDragControlVesk;
class TGraphic;
class THtmlBlock;
class THtmlDocument;
class THtmlInLine;
class TListeSelec;

using TypeLignesSelec = std::vector<int32_t>;

class TContenuSelec : public TObjetInterfacable {
 public:
  KZ_CLASSE(TContenuSelec, TObjetInterfacable)

  // Providers of the counters' captions, in place of the frame's own.
  std::function<String()> FTexteCompteurSelection;
  std::function<String()> FTexteCompteurExtraction;

  explicit TContenuSelec(bool ALibererAZero) : TObjetInterfacable(ALibererAZero) {}

  virtual IInterfaceurListe* GetInterfaceurListe() { return nullptr; }
  virtual void AvantChangementRegroupement(TListeSelec*) {}
  virtual void ApresChangementRegroupement(TListeSelec*) {}
  // True accepts the choice; false makes the frame reload.
  virtual bool Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
                       const TypeLignesSelec& ALignesDecochees) = 0;
  // False: loaded, the frame applies both sets; true: abandoned, the frame keeps what it had.
  virtual bool Charger(TListeSelec* AListe, TypeLignesSelec& ALignesCochees,
                       TypeLignesSelec& ALignesDecochees, int32_t& ANombreLignes,
                       bool AConserverSelection) = 0;
  virtual bool EstLigneCumul(TListeSelec*, int32_t) { return false; }
  virtual void GetGenreSelection(TListeSelec*, int32_t, int32_t, TypeCellSelectKind& AGenre) {
    AGenre = ctkRow;
  }
  virtual int32_t GetNombreLignes(TListeSelec* AListe);
  virtual void SurAffectation(TListeSelec*) {}
  virtual void SurDemandeSelection(TListeSelec*, int32_t, int32_t, bool&) {}
  // With column -1: may the line's check change.
  virtual bool AutoriserSelection(TListeSelec*, int32_t, int32_t) { return true; }
  virtual void CocherLignes(TListeSelec* AListe, TypeEtatCoche AEtat,
                            const TypeLignesSelec& ALignes);
  virtual bool GetLigneDeNumero(uint32_t, int32_t& ALigne) {
    ALigne = 0;
    return false;
  }
  virtual bool GetNumeroDeLigne(int32_t, int32_t& ANumero) {
    ANumero = 0;
    return false;
  }
  // True when the content rewrote the sets.
  virtual bool SurModificationCoches(TListeSelec*, bool, bool, TypeLignesSelec&, TypeLignesSelec&) {
    return false;
  }
  virtual TypeLignesSelec GetLignesLiees(int32_t ALigne) { return {ALigne}; }
  virtual void ApresInitialisation(TListeSelec*) {}
  virtual bool ControlerCoches(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&) { return false; }
  virtual TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t) { return cEtatDecoche; }
  virtual TypeEtatCoche GetEtatCocheTitre(TListeSelec* AListe);
  // Line -1: the title box.
  virtual bool AvecCoche(int32_t) { return true; }
  virtual bool AvecGrandeCoche(int32_t) { return false; }
  virtual bool EstCocheModifiable(int32_t ALigne) {
    return AvecCoche(ALigne) && !EstCocheBloquee(ALigne);
  }
  // False: the title box does nothing.
  virtual bool GetLignesCocheTitre(TListeSelec* AListe, TypeEtatCoche AEtatTitre,
                                   TypeLignesSelec& ALignes);
  // True lets the standard box be drawn.
  virtual bool DessinerCochePerso(TListeSelec*, int32_t, const TRect&, TypeEtatCoche, TCanvas*) {
    return true;
  }
  virtual void SurDecochageIncompatible(TListeSelec*, int32_t) {}
  virtual void SurDeploiement(TListeSelec* AListe, int32_t ANumero, bool ADeployer);
  virtual void SurClicBoutonDeploiement(TListeSelec*, int32_t) {}
  virtual void SurClicBoutonCumul(TListeSelec*, int32_t, TypeBoutonCumul, const TRect&) {}
  virtual String GetHintBoutonCumul(TListeSelec*, int32_t, TypeBoutonCumul) { return {}; }
  virtual void SurClicTitre(TListeSelec*, TypeLigneTitre, int32_t, TPoint) {}
  virtual void SurChangementSelection(TListeSelec*) {}
  virtual void SurClicCellule(TListeSelec*, int32_t, int32_t, TShiftState, TPoint) {}
  virtual void SurTouche(TListeSelec*, uint16_t&, TShiftState) {}
  // ALigne: -1 on entry for a new line, the line's number after the change on return. False:
  // abandoned.
  virtual bool EditerCellule(TListeSelec*, TypeModeEditionSelec, int32_t, int32_t&) {
    return false;
  }
  virtual bool SurEditionLigne(TListeSelec*, TypeEtatValidation, int32_t&) { return false; }
  virtual bool AutoriserCreation(TListeSelec*) { return true; }
  virtual void SurEtatCreation(TListeSelec*, TypeEtatValidation) {}
  // AOperation: 0 an edit, 2 a creation, 3 a deletion. True swallows the exception.
  virtual bool GererException(int32_t, const Exception&) { return false; }
  virtual void SurSuppressionRefusee(TListeSelec* AListe, const TypeLignesSelec& ALignes);
  virtual bool ValiderSurDoubleClic(TListeSelec* AListe);
  virtual bool Supprimer(TListeSelec*, const TypeLignesSelec&) { return false; }
  virtual void ApresSuppression(TListeSelec*, const TypeLignesSelec&) {}
  virtual bool AutoriserSuppression(TListeSelec* AListe, const TypeLignesSelec& ALignes,
                                    String& AMessage);
  virtual bool AutoriserGlisser(TListeSelec* AListe, TDragControlVesk* ADragCtrl,
                                const TypeCoordListeSelec& AOrigine);
  virtual void SurInfosGlisser(TListeSelec*, TDragControlVesk*, TDragState,
                               const TypeCoordListeSelec&, const TypeCoordListeSelec&) {}
  virtual String GetTitreGlisser(TListeSelec*, const TypeCoordListeSelec&) { return {}; }
  virtual void SurDeposer(TListeSelec*, TDragControlVesk*, TDropTargetInfo,
                          const TypeCoordListeSelec&, const TypeCoordListeSelec&) {}
  virtual bool AutoriserDeposer(TListeSelec*, const TypeCoordListeSelec&,
                                const TypeCoordListeSelec&, bool) {
    return true;
  }
  // The line's new number; -1: refused.
  virtual int32_t Deplacer(TListeSelec*, const TypeCoordListeSelec&, const TypeCoordListeSelec&) {
    return -1;
  }
  // -1 disables that arrow.
  virtual void GetBornesDeplacement(TListeSelec*, int32_t ALigne, int32_t& APrecedente,
                                    int32_t& ASuivante) {
    APrecedente = ALigne - 1;
    ASuivante = ALigne + 1;
  }
  // -1: no line; -2: the frame searches itself.
  virtual int32_t RechercherTexte(TListeSelec*, const String&) { return -2; }
  virtual String GetTexteRecherche(TListeSelec* AListe, int32_t ACol, int32_t ALigne) {
    return GetTexteCellule(AListe, ACol, ALigne);
  }
  // -1: no criterion; ASender is null when the sort was set by program.
  virtual void SurChangementTri(TObject*, int32_t, int32_t) {}
  virtual bool AutoriserTri(TListeSelec*, int32_t, TPoint) { return true; }
  virtual bool SontCompatibles(TListeSelec*, int32_t, int32_t) { return true; }
  virtual String GetTexteCellule(TListeSelec*, int32_t, int32_t) { return {}; }
  // False paints the cell without text.
  virtual bool GetOptionsAffichageCellule(TListeSelec*, int32_t, int32_t,
                                          TypeOptionsAffichageCellule&) {
    return true;
  }
  virtual String GetTexteLigneFixeBas(TListeSelec*, int32_t, int32_t,
                                      TypeOptionsAffichageCellule&) {
    return {};
  }
  // Images stay the content's.
  virtual TGraphic* GetImageCellule(TListeSelec*, int32_t, int32_t,
                                    TypeOptionsAffichageImageCellule&) {
    return nullptr;
  }
  virtual TypeInfoChar GetCaractereCellule(TListeSelec*, int32_t, int32_t,
                                           TypeOptionsAffichageImageCellule&) {
    return {};
  }
  virtual TGraphic* GetImageLigneFixeBas(TListeSelec*, int32_t, int32_t,
                                         TypeOptionsAffichageImageCellule&) {
    return nullptr;
  }
  virtual THtmlDocument* GetDocumentHtmlCellule(TListeSelec*, int32_t, int32_t) { return nullptr; }
  virtual void DessinerCellulePerso(TListeSelec*, int32_t, int32_t,
                                    const TypeOptionsAffichageCellule&, TCanvas*, const TRect&) {}
  virtual void DessinerLigneFixeBasPerso(TListeSelec*, int32_t, int32_t,
                                         const TypeOptionsAffichageCellule&, TCanvas*,
                                         const TRect&) {}
  virtual void DessinerCelluleOverlay(TListeSelec*, int32_t, int32_t, const TRect&, TCanvas*, bool,
                                      bool&) {}
  virtual String GetTexteTitre(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
  virtual String GetTexteTitreCourt(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
  // APos comes preset to ptpCenterPicRightTxt.
  virtual TGraphic* GetImageTitre(TListeSelec*, int32_t, TypeLigneTitre, TPicTextPosition&) {
    return nullptr;
  }
  virtual TypeInfoChar GetCaractereTitre(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
  // The line before the column.
  virtual bool GetOptionsAffichageTitre(TListeSelec*, TypeLigneTitre, int32_t,
                                        TypeOptionsAffichageTitre&) {
    return true;
  }
  virtual void DessinerTitrePerso(TListeSelec*, TypeLigneTitre, int32_t, TCanvas*, const TRect&) {}
  virtual bool EstNonEditable(TListeSelec*, int32_t, int32_t) { return false; }
  virtual bool EstCocheBloquee(int32_t) { return false; }
  virtual String GetHintCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne, bool& AForcer);
  virtual String GetHintLigneFixeBas(TListeSelec*, int32_t, int32_t) { return {}; }
  virtual String GetHintTitre(TListeSelec*, int32_t, TypeLigneTitre) { return {}; }
  virtual void SurDoubleClicLigneFixeBas(TListeSelec*, int32_t, int32_t) {}
  virtual int32_t GetHauteurLigne(TListeSelec* AListe, int32_t ALigne);
  virtual bool AutoriserCalculLargeur(int32_t) { return true; }
  virtual bool AutoriserValidation(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
                                   const TypeLignesSelec& ALignesDecochees);
  virtual bool EstLigneCandidateRecherche(TListeSelec*, int32_t) { return true; }
  virtual void SurLigneTrouvee(TListeSelec*, int32_t) {}
  // The grid's hit details as they arrive: the block and the inline node under the mouse.
  virtual void SurClicNoeudHtml(TListeSelec*, int32_t, int32_t, THtmlBlock*, THtmlInLine*) {}
  virtual void SurAvantNavigationHtml(TListeSelec*, int32_t, int32_t, THtmlInLine*, bool&) {}
  virtual void SurLiberationControles(TListeSelec*) {}
};

// A content filled from outside and never edited: it validates, a reload keeps the lines, no
// cell is editable.
class TContenuSelecSimple : public TContenuSelec {
 public:
  KZ_CLASSE(TContenuSelecSimple, TContenuSelec)

  using TContenuSelec::TContenuSelec;

  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t&, bool) override {
    return true;
  }
  bool EstNonEditable(TListeSelec*, int32_t, int32_t) override { return true; }
};
