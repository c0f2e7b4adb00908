#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/InterfaceRechercheIntelligente.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/ScoresRecherche.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The smart search box: a one-line edit whose candidates are scored against the typed words 150 ms
// after the last change, the best of them shown in a drop-down under the box with the matched
// characters highlighted; a row picked with the keys or the mouse becomes the box's choice. The
// drop-down never takes the activation: the box keeps the focus. Main thread.

class TKzSmartSearch;
class TKzPngImage;

// Posted to the drop-down: WParam 1 from code or keys, 0 following the mouse; LParam the row, -1
// for none, -2 when the list was emptied.
inline constexpr UINT SSM_SETHIGHLIGHT = 0x1401;
// Sent to the box with the same parameters once the highlight changed.
inline constexpr UINT SSM_HIGHLIGHTCHANGED = 0x1402;
// Posted to the box after its edit lost the focus.
inline constexpr UINT SSM_CHECKFOCUS = 0x1403;
inline constexpr UINT_PTR kTimerRechercheIntelligente = 300;
inline constexpr UINT kDelaiRechercheIntelligente = 150;
// Behind the matched characters of a row.
inline constexpr TColor kCouleurMotsTrouves = 0xE6D8AD;

using TUpdateValueEvent = TDelegue<void(TKzSmartSearch* ASender, const String& AText)>;
using TDropDownChangeEvent =
    TDelegue<void(TKzSmartSearch* ASender, const String& AItemString, TObject* AItemObject,
                  TObject* APreviewer, int32_t& APreviewHeight)>;
// AItemGraphic (not owned) and AItemGlyph come back drawn left of the text unless
// ADefaultDrawing is cleared.
using TDropDownDrawItemEvent = TDelegue<void(
    TKzSmartSearch* ASender, TCanvas* ACnvs, int32_t AItemIndex, const String& AItemString,
    TObject* AItemObject, const TRect& ATxtRect, TOwnerDrawState AState, TKzPngImage*& AItemGraphic,
    TypeInfoChar& AItemGlyph, bool& ADefaultDrawing)>;
using TSearchDoneEvent =
    TDelegue<void(TKzSmartSearch* ASender, const String& AText, const TSearchResults& AResults)>;

class TKzListBoxForm;

// The rows of the drop-down: presses and moves handled without taking the focus.
class TListeRechercheIntelligente : public TKzListBox {
 public:
  KZ_CLASSE(TListeRechercheIntelligente, TKzListBox)
  TListeRechercheIntelligente(TCleComposant ACle, TComponent* AOwner, TKzListBoxForm* AFenetre);
  // The highlight follows the mouse.
  bool SuiviSouris = false;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzListBoxForm* FFenetre;
};

// The drop-down window of a smart search box, owned by it: the candidates, their normalised
// copies, the last results and the list box that shows them.
class TKzListBoxForm : public TKzSkinPanel {
 public:
  KZ_CLASSE(TKzListBoxForm, TKzSkinPanel)
  TKzListBoxForm(TCleComposant ACle, TComponent* AOwner, TKzSmartSearch* ABoite);

  TListeRechercheIntelligente* ListBox() const { return FListBox; }
  TStrings& Candidats() { return FCandidats; }
  void OublierNormalises() { FNormalises.clear(); }
  TSearchResults& Resultats() { return FResultats; }
  // The highlighted row, -1 for none.
  int32_t Highlight() const { return FListBox->GetItemIndex(); }
  bool SourisEnfoncee() const { return FSourisEnfoncee; }
  void SetSourisEnfoncee(bool AValeur) { FSourisEnfoncee = AValeur; }

  void Search(const String& AText);
  void ShowOrHide();
  void DropDown();
  void HideDropDown();
  void UpdateBounds();
  // The left button released in the rows.
  void RelacherSouris();
  // Empties the rows and the results: the candidates they point at may go.
  void ViderLignes();
  int32_t HauteurLigne() const;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;

 private:
  void DessinerLigne(TWinControl* AControl, int32_t AIndex, TRect ARect, TOwnerDrawState AState);
  void DessinerTexte(TCanvas& ACanevas, int32_t AIndex, const String& ATexte, int32_t AX,
                     int32_t AY, int32_t AHauteur, TColor AFond);

  TKzSmartSearch* FBoite;
  TListeRechercheIntelligente* FListBox;
  TStringList FCandidats;
  std::vector<String> FNormalises;
  TSearchResults FResultats;
  String FSearchText;
  bool FSourisEnfoncee = false;
};

class TKzSmartSearch : public TImplemente<TKzEdit, IAccesSmartSearch> {
 public:
  KZ_CLASSE(TKzSmartSearch, TKzEdit)
  TKzSmartSearch(TCleComposant ACle, TComponent* AOwner);
  ~TKzSmartSearch() override;

  int32_t GetDropDownItemHeight() const { return FDropDownItemHeight; }
  // Below 16 gives 16.
  void SetDropDownItemHeight(int32_t AValeur);
  bool GetShowResetButton() const { return FShowResetButton; }
  void SetShowResetButton(bool AValeur);
  bool GetAlwaysShowButton() const { return FAlwaysShowButton; }
  void SetAlwaysShowButton(bool AValeur);

  int32_t MaxResults = 8;
  bool AutosizeListWidth = true;
  TypeSearchDepth SearchDepth = sdPosIndependant;
  bool AcceptDropDown = true;
  // The box keeps what is typed: the keys apply the highlighted row's object without its text,
  // Enter ends the word with a blank.
  bool AutoComplete = false;
  bool HighLightWords = true;
  int32_t MinSearchLength = 2;

  TUpdateValueEvent OnUpdateValueNeeded;
  TNotifyEvent OnItemSelected;
  TDropDownChangeEvent OnDropDownChange;
  TDropDownDrawItemEvent OnDropDownDrawItem;
  TSearchDoneEvent OnSearchDone;

  // The candidates, which the owner fills; reading them drops the normalised copy. A change of
  // them empties the rows and the results at once.
  TStrings* GetElements();
  void BeginUpdate() override { GetElements()->BeginUpdate(); }
  void Clear() override { GetElements()->Clear(); }
  void EndUpdate() override { GetElements()->EndUpdate(); }
  int32_t AddItem(StringView AText, TObject* AObject) override {
    return GetElements()->AddObject(AText, AObject);
  }
  // The search again 150 ms from now, when the window exists.
  void RestartSearch() override;
  virtual void CloseUp(bool ASelect);
  // Neither a search nor OnChange follows.
  void SetTextSilently(StringView AText);
  bool IsDroppedDown() const;
  const String& SelectedText() const { return FSelectedText; }
  TObject* SelectedObject() const { return FSelectedObject; }
  const String& LastSearchText() const { return FLastSearchText; }
  const TSearchResults& Results() const { return FDropDown->Resultats(); }
  TKzListBoxForm* DropDownWindow() const { return FDropDown; }
  bool ResetButtonVisible() { return ZoneActive(); }

  // The row picked (Enter, a click, CloseUp(true)).
  void SelectCurrent();
  void ApplySelection();

 protected:
  void WndProc(TMessage& AMessage) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void Change() override;
  void DoButtonUp() override;
  bool ZoneActive() override;
  // The button's reset: the text emptied and an empty search reported.
  virtual void Reinitialiser();

 private:
  void SurTimerRecherche();
  void DeplacerHighlight(int32_t ADelta);
  void InstallerBouton(bool AAvec);

  TKzListBoxForm* FDropDown;
  TMinuterieFenetre FMinuterieRecherche{*this, kTimerRechercheIntelligente};
  String FSelectedText;
  TObject* FSelectedObject = nullptr;
  String FLastSearchText;
  int32_t FDropDownItemHeight = 16;
  bool FShowResetButton = true;
  bool FAlwaysShowButton = false;
  bool FSilencieux = false;
};

// The skinned edit's style hook for the box, while the widgets' unit lives.
void EnregistrerCrochetRechercheIntelligente();
void RetirerCrochetRechercheIntelligente();
