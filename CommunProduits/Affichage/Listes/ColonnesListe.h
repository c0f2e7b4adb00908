#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Listes/ColonneBase.h"
#include "CommunProduits/Application/TraitementDiffere.h"

class TVeskListe;

// A column bound to one grid: it measures on the grid's canvas at the grid's dpi, and a fixed
// column leaves the grid's columns (the host shows it on the right). The title buttons belong to
// the grid's draw-control manager; the column only refers to them. Main thread.
class TAbstractInfoColonne : public TAbstractInfoColonneBase {
 public:
  KZ_CLASSE(TAbstractInfoColonne, TAbstractInfoColonneBase)

  TCanvas* GetCanvas() override;
  // A fixed column is hidden in the grid and no longer allowed.
  void SetFixed(bool AValue) override;
  // The width when no saved width applies, in pixels at the grid's dpi.
  int32_t GetLargeurDefaultAuDPI() override;
  // The width of the sample cell's text in its font style; false when there is no sample cell.
  bool GetLargeurChaineTypeCol(int32_t& ALargeur);
  // Cumul rows drawn in cells: the columns left of the level column only show indentation.
  bool EstDansIndentationCumul(int32_t ACol, const TypeInfoCumul& AInfosCumul) override;
  // The column that shows the level of a cumul row below the last level.
  bool EstColonneFlecheCumul(int32_t ACol, const TypeInfoCumul& AInfosCumul) override;

  // Title drawing (TitresColonne.cpp), on the grid's drawing canvas.
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;
  // The column's own titles with its own buttons, colours, font style and personalised flag.
  void DessinerTitre(const TRect& ARect, StringView ATitreLong, StringView ATitreCourt);
  // The buttons given are laid out in the title and shown: the settings then the pop-up button
  // on the right, the action button on the left; the titles take the band they leave.
  void DessinerTitreBoutons(const TRect& ARect, StringView ATitreLong, StringView ATitreCourt,
                            TDrawButton* ABtnPopup, TDrawButton* ABtnAction,
                            TDrawButton* ABtnParametre, bool AGroupe, const TCtrlColors& AColors,
                            TFontStyles AStyle, bool APersonnalise);
  // Each makes (or replaces) one title button through the grid.
  void DeclarerBtnTitreAction(const TypeInfoChar& AInfo, StringView AHint,
                              const TNotifyEvent& AOnClick, StringView ATexte);
  void DeclarerBtnTitreParametre(StringView AHint, const TNotifyEvent& AOnClick);
  void DeclarerBtnTitrePopup(TObject* APopupMenu, StringView AHint, const TNotifyEvent& AOnClick);
  // Frees the statistics cells and hands the title buttons back to the grid.
  void LibererObjetsColonne();

  TDrawButton* GetBtnTitlePopupMenu() const { return FBtnTitlePopupMenu; }
  TDrawButton* GetBtnTitleParametre() const { return FBtnTitleParametre; }
  TDrawButton* GetBtnTitleAction() const { return FBtnTitleAction; }
  // Set by the grid when the column is added.
  TVeskListe* QOVStringList = nullptr;
  // The grid's: whether the column is among its shown columns.
  bool Affichee = true;

 protected:
  TDrawButton* FBtnTitlePopupMenu = nullptr;
  TDrawButton* FBtnTitleParametre = nullptr;
  TDrawButton* FBtnTitleAction = nullptr;

 private:
  // AMesurer on the grid's canvas, its font style put back afterwards.
  template <class F>
  int32_t MesurerAvecStyle(TFontStyles AStyle, F AMesurer);
  // Hands ABouton back to the grid and clears it.
  void LibererBouton(TDrawButton*& ABouton);
};

// The plain column.
class TInfoColonne : public TAbstractInfoColonne {
 public:
  KZ_CLASSE(TInfoColonne, TAbstractInfoColonne)
  TInfoColonne() = default;
  TInfoColonne(StringView ANom, int32_t ALargeur, StringView ADefaultHintCelluleTitre) {
    CreateNom(ANom, ALargeur, ADefaultHintCelluleTitre);
  }
};

// A list of column objects, owning them or not. Look-ups answer nil when nothing matches.
class TTableInfoColonne {
 public:
  explicit TTableInfoColonne(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  ~TTableInfoColonne() { Clear(); }
  TTableInfoColonne(const TTableInfoColonne&) = delete;
  TTableInfoColonne& operator=(const TTableInfoColonne&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FColonnes.size()); }
  TAbstractInfoColonne* operator[](int32_t AIndex) const { return FColonnes.at(AIndex); }
  void Add(TAbstractInfoColonne* AColonne) { FColonnes.push_back(AColonne); }
  void Insert(int32_t AIndex, TAbstractInfoColonne* AColonne) {
    FColonnes.insert(FColonnes.begin() + AIndex, AColonne);
  }
  void Move(int32_t AFrom, int32_t ATo);
  // In place, without freeing AAncienne; nothing when it is absent.
  void Remplacer(const TAbstractInfoColonne* AAncienne, TAbstractInfoColonne* ANouvelle);
  int32_t IndexOf(const TAbstractInfoColonne* AColonne) const;
  // Frees the columns when owning them.
  void Clear();
  auto begin() const { return FColonnes.begin(); }
  auto end() const { return FColonnes.end(); }

  TAbstractInfoColonne* GetColonneParNom(StringView ANom) const;
  // ARang counts from 1.
  TAbstractInfoColonne* GetColonneParRang(int32_t ARang) const;
  TAbstractInfoColonne* GetColonneParNumero(int32_t ANumero) const;

 private:
  bool FOwnsObjects;
  std::vector<TAbstractInfoColonne*> FColonnes;
};

// Every column of a grid, in creation order; owns them.
class TTableInfoColonneOrdreCreation : public TTableInfoColonne {
 public:
  TTableInfoColonneOrdreCreation() : TTableInfoColonne(true) {}
};

// Columns in position order; owns nothing.
class TTableInfoColonneOrdonnee : public TTableInfoColonne {
 public:
  TTableInfoColonneOrdonnee() : TTableInfoColonne(false) {}
};

// The picture and text position of a title: with a button beside it, a centred text moves aside.
TPicTextPosition PositionTitreAvecBoutons(TPicTextPosition APosition, bool AAvecBouton);
