#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/EditionDessinee.h"
#include "CommunProduits/Affichage/Controles/ZonesDessinees.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// The contracts between a list and what feeds it: its data adapter, its selection, its in-cell
// controls. Rows are the adapter's articles, numbered from 1 (0: none); data rows count from 1.

class TCustomXi;
class TIndexComparaison_;

// What changed in the adapter's data.
enum TypeModificationListe : int32_t {
  mlAjout = 0,         // one article added
  mlModification = 1,  // one article changed
  mlSuppression = 2,   // articles deleted
  mlVidage = 3         // the table emptied; AHigh is -1
};
// ANumeros[0..AHigh], the articles concerned.
using TSurModificationListe =
    TDelegue<void(const uint32_t* ANumeros, int32_t AHigh, int32_t AKind)>;
// The adapter is being destroyed: the list must unbind.
using TSurDestructionInterfaceur = TDelegue<void(TObject* ASender)>;
// The names of the columns the list shows, after it applied a column list.
using TSurListeColonnes = TDelegue<void(const std::vector<String>& ANoms)>;

// The list's selection, implemented by the list.
class ISelectionManagerListe : public IInterface {
 public:
  static constexpr TGUID IID{"{05BF2379-A0B4-408B-8652-9782DBBFEEA4}"};
  using Parent = IInterface;

  virtual void SetSelection(const std::vector<uint32_t>& ARangs) = 0;
  virtual void GetSelection(std::vector<uint32_t>& ARangs) = 0;
};

// How column objects and applications make, find and release the draw controls of a list's cells
// and titles, implemented by the grid. Each creating operation names the control ANom (found
// again by the grid's ChercherControle), registers it in the grid's list of AKind, which owns it
// from then on, and returns it. Slots in this order.
class IDrawControlManager : public IInterface {
 public:
  static constexpr TGUID IID{"{8A359B96-55B7-437C-A25D-4A513AE6C697}"};
  using Parent = IInterface;

  // AImage: a PNG resource; one not found leaves the placeholder picture.
  virtual TCellButton* CreerBoutonImage(StringView ANom, StringView AImage, StringView AHint,
                                        const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TCellGroupedButton* CreerGroupeBoutons(StringView ANom, const TClicBoutonGroupe& AOnClick,
                                                 TypeDrawCtrlKind AKind) = 0;
  virtual TDrawZoneRects* CreerZoneRects(const TZoneMouseUp& AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TCellComboBox* CreerComboBox(StringView ANom, StringView AHint,
                                       const TChangementCombo& AOnChange,
                                       TypeDrawCtrlKind AKind) = 0;
  // The ellipsis button.
  virtual TCellButton* CreerBoutonPoints(StringView ANom, StringView AHint,
                                         const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) = 0;
  // A width or height of 0 takes the default square of the glyph's ratio.
  virtual TCellButton* CreerBoutonCode(StringView ANom, TypeCodeChar ACode, StringView AHint,
                                       const TNotifyEvent& AOnClick, int32_t AWidth,
                                       int32_t AHeight, TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonCodes(StringView ANom, TypeCodeChar ACode, TypeCodeChar ACodeBas,
                                        StringView AHint, const TNotifyEvent& AOnClick,
                                        int32_t AWidth, int32_t AHeight,
                                        TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonGlyphes(StringView ANom, const TypeInfoChar& AInfo,
                                          const TypeInfoChar& AInfoBas, StringView AHint,
                                          const TNotifyEvent& AOnClick, int32_t AWidth,
                                          int32_t AHeight, TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonGlyphe(StringView ANom, const TypeInfoChar& AInfo,
                                         StringView AHint, const TNotifyEvent& AOnClick,
                                         int32_t AWidth, int32_t AHeight,
                                         TypeDrawCtrlKind AKind) = 0;
  virtual TCellCheckbox* CreerCaseACocher(StringView ANom, StringView ACaption, StringView AHint,
                                          const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) = 0;
  // Checking one unchecks the other radio buttons of its group in the list's three lists.
  virtual TCellRadioButton* CreerBoutonRadio(StringView ANom, StringView ACaption, StringView AHint,
                                             int32_t AGroupe, const TNotifyEvent& AOnClick,
                                             TypeDrawCtrlKind AKind) = 0;
  virtual TCellToggleSwitch* CreerInterrupteur(StringView ANom, StringView ATexteActif,
                                               StringView ATexteInactif, StringView AHint,
                                               const TNotifyEvent& AOnClick,
                                               TypeDrawCtrlKind AKind) = 0;
  virtual TCellImage* CreerImage(StringView ANom, StringView AImage, StringView AHint,
                                 TypeDrawCtrlKind AKind) = 0;
  // ATaille 0: the default size of the normal ratio.
  virtual TCellImage* CreerImageGlyphe(StringView ANom, const TypeInfoChar& AInfo, StringView AHint,
                                       int32_t ATaille, TypeDrawCtrlKind AKind) = 0;
  virtual TCellZoneClick* CreerZoneClic(StringView ANom, StringView AHint,
                                        const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TDrawEdit* CreerEdit(StringView ANom, StringView AHint, const TNotifyEvent& AOnChange,
                               TypeDrawCtrlKind AKind) = 0;
  // Frees every control.
  virtual void ViderControles() = 0;
  // The control's former index in the first list that held it, -1 when none did.
  virtual int32_t RetirerControle(TDrawControl* AControl) = 0;
  // Every control of AClass or a descendant.
  virtual void RetirerControlesDeClasse(const TClasse& AClass) = 0;
};

// The data adapter of a list. The list registers its two handlers and its two interfaces when it
// binds and empties them when it unbinds; an adapter destroyed while bound calls the destruction
// handler first.
class IInterfaceurListe : public IInterface {
 public:
  static constexpr TGUID IID{"{8BD3F39C-2CE9-4328-ACB5-D2FEF0A30E02}"};
  using Parent = IInterface;

  // 1 ascending, -1 descending; both 1 initially.
  virtual void GetSensTris(int8_t& ASens1, int8_t& ASens2) = 0;
  virtual void SetSensTris(int8_t ASens1, int8_t ASens2) = 0;
  // -1: no criterion; both -1 initially.
  virtual void GetColonnesTris(int32_t& AColonne1, int32_t& AColonne2) = 0;
  // Sorts the display order again.
  virtual void SetColonnesTris(int32_t AColonne1, int32_t AColonne2) = 0;
  virtual bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) = 0;
  // True when the state changed. ASelectionDonnee true on return: ARangsSelection are the data
  // rows to select; else the list restores its selection.
  virtual bool DeployerArticle(uint32_t ANumero, bool ADeployer, bool& ASelectionDonnee,
                               std::vector<uint32_t>& ARangsSelection) = 0;
  virtual bool DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                               bool& ASelectionDonnee, std::vector<uint32_t>& ARangsSelection) = 0;
  virtual bool DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                            std::vector<uint32_t>& ARangsSelection) = 0;
  virtual bool EstToutDeploye() = 0;
  // Every descendant unless ADirectsSeulement, each child followed by its own; with ATrier only
  // the displayed ones, in display order.
  virtual void GetFils(std::vector<uint32_t>& ANumeros, uint32_t ANumero, bool ADirectsSeulement,
                       bool ATrier) = 0;
  // 0 for none, and for an article that does not exist.
  virtual uint32_t GetPere(uint32_t ANumero) = 0;
  virtual bool AFils(uint32_t ANumero) = 0;
  virtual bool ArticleExiste(uint32_t ANumero) = 0;
  // Row to article, article to row, count. Not owned.
  virtual TIndexComparaison_* GetOrdreAffichage() = 0;
  virtual void SetOrdreAffichage(TIndexComparaison_* AOrdre) = 0;
  virtual bool GetArborescent() = 0;
  virtual void SetArborescent(bool AArborescent) = 0;
  virtual TSurModificationListe GetSurModification() = 0;
  virtual void SetSurModification(TSurModificationListe AGestionnaire) = 0;
  virtual TSurDestructionInterfaceur GetSurDestruction() = 0;
  virtual void SetSurDestruction(TSurDestructionInterfaceur AGestionnaire) = 0;
  virtual TSurListeColonnes GetSurListeColonnes() = 0;
  virtual void SetSurListeColonnes(TSurListeColonnes AGestionnaire) = 0;
  virtual IPtr<IDrawControlManager> GetDrawControlManager() = 0;
  virtual void SetDrawControlManager(const IPtr<IDrawControlManager>& AManager) = 0;
  // The selection by reference: the articles at these data rows.
  virtual void RemplacerSelection(const std::vector<uint32_t>& ARangs) = 0;
  virtual void AjouterSelection(uint32_t ARang) = 0;
  virtual void RetirerSelection(uint32_t ARang) = 0;
  // Gives the list the rows of the selection again, forgetting articles gone.
  virtual void ReappliquerSelection() = 0;
  virtual IPtr<ISelectionManagerListe> GetSelectionManager() = 0;
  virtual void SetSelectionManager(const IPtr<ISelectionManagerListe>& AManager) = 0;
  virtual bool AvecSelectionParReference() = 0;
  virtual String GetNomClasse() = 0;
};

// The Xi table behind an adapter, for debug views. Not owned.
class IGetCustomXi : public IInterface {
 public:
  static constexpr TGUID IID{"{2DF82A22-A2F4-48CC-B970-E753C431CCCA}"};
  using Parent = IInterface;

  virtual TCustomXi* GetCustomXi() = 0;
};
