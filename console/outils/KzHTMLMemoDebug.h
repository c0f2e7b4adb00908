#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/DebogageHtml.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/ListeSuggestions.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"

// The developer's editor of an HTML viewer's source: re-indented one tag per line, coloured by
// syntax with unknown tag names waved in red, suggestions of the renderer's vocabulary while
// typing inside a tag, "Apply" handing the text back and a rewrite as a C++ literal. Main thread.

class TKzHTMLMemoDebug;

// The editor's suggestions: Enter or a double click chooses the selected one.
class TSuggestListBoxHTMLMemoDebug : public TSuggestListBox {
 public:
  KZ_CLASSE(TSuggestListBoxHTMLMemoDebug, TSuggestListBox)
  TSuggestListBoxHTMLMemoDebug(TCleComposant ACle, TComponent* AOwner, TKzHTMLMemoDebug* AMemo);

 protected:
  void ValiderSuggestion() override;

 private:
  TKzHTMLMemoDebug* FMemo;
};

class TKzHTMLMemoDebug : public TImplemente<TCustomRichEdit, IHTMLMemoDebug> {
 public:
  KZ_CLASSE(TKzHTMLMemoDebug, TCustomRichEdit)
  TKzHTMLMemoDebug(TCleComposant ACle, TComponent* AOwner);

  static constexpr UINT_PTR kTimerColoration = 10;
  static constexpr UINT kDelaiColoration = 200;

  // IHTMLMemoDebug.
  void ChoisirSuggestion(const String& AMot) override;
  bool AfficherSource(const String& AHtml, TRect& ARect, const TApplyProc& AApply) override;

  // Re-indents the text, then colours it all when asked; the caret stays.
  void Reformater(bool AColorer);
  void ColorerTout();
  // The caret's line coloured again, the caret kept.
  void ColorerLigneCourante();
  void MettreAJourSuggestions();

  const std::vector<String>& GetMots() const { return FMots; }
  TSuggestListBoxHTMLMemoDebug* GetSuggestions() const { return FSuggestions; }
  bool GetColorationActive() const { return FColorationActive; }
  bool GetColorationEnAttente() const { return FMinuterie.EnCours(); }

 protected:
  void WndProc(TMessage& AMessage) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

 private:
  void RemplirMots();
  void ColorerLigne(int32_t ADecalage, StringView ALigne);
  void FormaterPlage(int32_t ADebut, int32_t AFin, uint32_t AMasque, uint32_t AEffets,
                     TColor ACouleur, uint8_t ASouligne);
  // The caret's line, its first position and the caret's column in it.
  int32_t LigneCourante(String& ALigne, int32_t& ADebutLigne);
  void RemplacerLigne(int32_t ALigne, StringView ATexte, int32_t ACaret);
  bool ToucheListe(uint16_t AKey);
  bool RetourArriere();
  bool Debut();
  void IndenterNouvelleLigne();

  std::vector<String> FMots;
  TSuggestListBoxHTMLMemoDebug* FSuggestions = nullptr;
  TMinuterieFenetre FMinuterie{*this, kTimerColoration};
  bool FColorationActive = false;
  int32_t FDebutMot = 0;
  int32_t FFinMot = 0;
  // The character of the key KeyDown took, dropped when it comes.
  char16_t FCaractereAbsorbe = 0;
};

// The source window: the editor over the rewrite button and "Apply".
class TShowSourceForm : public TKzSkinForm {
 public:
  KZ_CLASSE(TShowSourceForm, TKzSkinForm)
  TShowSourceForm(TCleComposant ACle, TComponent* AOwner);

  TKzHTMLMemoDebug* Memo = nullptr;
  TKzButton* ButtonApply = nullptr;
  TKzButton* ButtonCpp = nullptr;
  TApplyProc Apply;

  void ButtonApplyClick(TObject* ASender);
  void ButtonCppClick(TObject* ASender);

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void WndProc(TMessage& AMessage) override;
};
