#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"
#include "console/outils/AffichageTableXi.h"

// The developer's overview of the Xi table behind any list: every article with every field,
// sortable, groupable on field values and filtered with comparison operators; a row can be
// located back in the calling list. Main thread.

// The rows of the table under the calling list's adapter.
class TTableAffDebug : public TAffichageTableXi {
 public:
  KZ_CLASSE(TTableAffDebug, TAffichageTableXi)
  TTableAffDebug(TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur);

  IInterfaceurListe* GetInterfaceurSource() const { return FInterfaceurSource.get(); }
  // The first data row of the source article, 0 when none.
  uint32_t NumeroDeDistant(uint32_t ANumeroDistant);

 protected:
  ~TTableAffDebug() override = default;

 private:
  IPtr<IInterfaceurListe> FInterfaceurSource;
};

// Its k-th column shows value k of each row.
class TInfoColonneDebug : public TInfoColXi {
 public:
  KZ_CLASSE(TInfoColonneDebug, TInfoColXi)
  void CreateColDbg(TKzSkinListe& AListe, TTableAffDebug* AAffichageXi, StringView ALong,
                    const TInfoChamp* AChamp);

  // A row that is a subtotal line in the calling list keeps its cumul background.
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override;

 private:
  TTableAffDebug* FAffichageDebug = nullptr;
  TKzSkinListe* FListe = nullptr;
};

class TXiOverview : public TImplemente<TKzSkinForm, IFicheVisuTableAff> {
 public:
  KZ_CLASSE(TXiOverview, TKzSkinForm)
  TXiOverview(TCleComposant ACle, TComponent* AOwner);

  // Filled and shown: non-modal with ARecherche (the calling list's handler kept), else modal.
  void Ouvrir(TPoint APosition, TCustomXi* ATable, IPtr<IInterfaceurListe> AInterfaceur,
              IPtr<IHandlerEventFicheVisuTableAff> AHandler, TKzSkinData* ASkinData,
              bool AAvecRecherche);

  // IFicheVisuTableAff: selects the first row of that source article, if any.
  void SetArticleCourant(uint32_t ANumero) override;

  // The corner of the last overview closed; (-65535, -65535) before any.
  static TPoint DernierePosition();
  static void ReinitialiserDernierePosition();

  void OuvrirMenuColonne(TObject* ASender);
  void MnuGroupByClick(TObject* ASender);
  void MnuOperatorClick(TObject* ASender);
  void EdFilterItemSelected(TObject* ASender);
  void BtnCancelFilterClick(TObject* ASender);
  void ListeValeursSurTrierColonnes(TObject* ASender, const std::vector<int32_t>& ATris);
  void ListeValeursInitBeforePopup(TObject* ASender);
  void MenuItemListeOrigineClick(TObject* ASender);
  void Rafraichir();
  // The column whose title menu is open.
  void SetColonneCourante(TInfoColonneDebug* AColonne);

  TTableAffDebug* GetTable() const { return FTable; }
  TInfoColonneDebug* GetColonneCourante() const { return FColonneCourante; }
  TMenuItem* GetMenuRecherche() const { return FMenuRecherche; }

  TKzSkinPanel* PanelSearch = nullptr;
  TKzSmartSearch* EdFilter = nullptr;
  TKzButton* BtnCancelFilter = nullptr;
  TKzSkinListe* ListeValeurs = nullptr;
  TKzLabel* LBlPasDIndex = nullptr;
  TKzPopupMenu* PopupMenuCols = nullptr;
  TMenuItem* MnuGroupBy = nullptr;
  TMenuItem* MnuEqual = nullptr;
  TMenuItem* MnuMoreThan = nullptr;
  TMenuItem* MnuMoreThanOrEqual = nullptr;
  TMenuItem* MnuNotEqual = nullptr;
  TMenuItem* MnuLessThanOrEqual = nullptr;
  TMenuItem* MnuLessThan = nullptr;
  TMenuItem* MnuContains = nullptr;
  TMenuItem* MnuNotContains = nullptr;
  TMenuItem* MnuContainsStrict = nullptr;
  TMenuItem* MnuNotContainsStrict = nullptr;

 protected:
  ~TXiOverview() override = default;
  void AvantDestruction() override;
  void InitialiserFiche() override;
  void SurAffichage() override;
  void DoPostResize() override;

 private:
  // False when the row fails the chosen operator against the filter text.
  bool PasseFiltre(const TypeLigneTable& ALigne, double AReel, int32_t AEntier,
                   StringView AValeur) const;
  void AjusterTaille();

  TTableAffDebug* FTable = nullptr;
  TInfoColonneDebug* FColonneCourante = nullptr;
  TMenuItem* FOperateur = nullptr;
  TMenuItem* FMenuRecherche = nullptr;
  uint32_t FNumeroSelection = 0;
  IPtr<IHandlerEventFicheVisuTableAff> FHandler;
};

// The list-services factory's viewer factory.
class TInstanciateurVisualisateurTableAffXi
    : public TImplemente<TObjetInterfacable, IInstanciateurVisuTableAff> {
 public:
  KZ_CLASSE(TInstanciateurVisualisateurTableAffXi, TObjetInterfacable)
  TInstanciateurVisualisateurTableAffXi() : TImplemente(true) {}

  // Null, after an information message, for an adapter without an Xi table.
  IPtr<IFicheVisuTableAff> CreerFicheVisuTableAff(TKzCustomSkinListe* AHote, TPoint APoint,
                                                  IPtr<IInterfaceurListe> AInterfaceur,
                                                  IPtr<IHandlerEventFicheVisuTableAff> AHandler,
                                                  TKzSkinData* ASkinData,
                                                  bool AAvecOptions) override;
};
