#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "CommunProduits/Affichage/Controles/EditionEntier.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// Values edited in place: a borderless entry field laid over a cell, a label or a panel edit, a
// nested message loop until the edit-state manager leaves esInit, then the value taken or dropped.
// Main thread.

// Whether AKey validates the edit, and as which key.
using TypeFonctionValidationSaisie =
    std::function<bool(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                       TypeToucheDeValidation& ATouche)>;

// AKey among ATouches and its condition met (Enter without Shift, End and Home with Ctrl, Left and
// Right with Ctrl or the caret at their end, Up and Down without Shift).
bool EstToucheDeValidation(std::initializer_list<uint16_t> ATouches, uint16_t AKey,
                           TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                           TypeToucheDeValidation& ATouche);
bool ValidationParEntree(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                         bool ACurseurALaFin, TypeToucheDeValidation& ATouche);
bool ValidationParEntreeOuTabulation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                                     bool ACurseurALaFin, TypeToucheDeValidation& ATouche);

// Escape cancels, a validation key validates (not on an empty text with ARefuserVide): the key is
// consumed (0) and True. Otherwise False, the key left to the field.
bool TraiterToucheSaisie(uint16_t& AKey, TShiftState AShift,
                         const TypeFonctionValidationSaisie& AFonctionValidation, bool ARefuserVide,
                         TCustomEdit* AControle, TypeToucheDeValidation& ATouche);
// Leaving the field takes the edit.
void ValiderSiSortie();
// An error box with a Close button.
void AfficherSaisieIncorrecte(StringView ATitre, StringView ATexte);

// What the entry fields share: Arial at the host's edit size, the navigation keys kept from the
// form, the validation keys, and the edit taken when the field is left.
template <class Base>
class TChampsSaisie : public TImplemente<Base, IControleDynamiqueSaisie> {
 public:
  TChampsSaisie(TCleComposant ACle, TComponent* AOwner);

  bool SaisieEnCours() override { return this->GetVisible(); }
  HWND HandleSaisie() override { return this->GetHandle(); }
  bool TexteVide() override { return this->GetText().empty(); }

  bool RefuserVide = false;
  TypeFonctionValidationSaisie FonctionValidation;
  TypeToucheDeValidation ToucheFinale = tvAucune;

 protected:
  void WndProc(TMessage& AMessage) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

 private:
  bool FPoliceEnCours = false;
};

// The text field.
class TChampsSaisieSimple : public TChampsSaisie<TKzEdit> {
 public:
  KZ_CLASSE(TChampsSaisieSimple, TKzEdit)
  using TChampsSaisie::TChampsSaisie;

  // Filters typed and pasted characters; null: none.
  TypeProcKeyOverride ProcKeyOverride;

 protected:
  void KeyPress(char16_t& AKey) override;
  void Change() override;

 private:
  // Each character through ProcKeyOverride, from the last; those turned into 0 go.
  void FiltrerTexte();
};

// The integer field.
class TChampsSaisieEntier : public TChampsSaisie<TKzEditEntier> {
 public:
  KZ_CLASSE(TChampsSaisieEntier, TKzEditEntier)
  using TChampsSaisie::TChampsSaisie;

  // An empty rectangle hides the field; otherwise placed there and focused when it can be.
  void Positionner(const TRect& ARect, bool AInvalider = true);
};

// An inline text edit over ARect of AControle; True when a value was taken, in ATexte. Without
// AFonctionValidation, Enter validates. With AInchangeEgalAnnulation an unchanged text taken by a
// click elsewhere cancels.
bool LancerSaisieDynamique(TControl* AControle, const TRect& ARect, int32_t ALongueurMax,
                           bool AAutoSelect, bool ARefuserVide,
                           const TypeFonctionValidationSaisie& AFonctionValidation,
                           TypeToucheDeValidation& AToucheFinale, String& ATexte,
                           const TypeProcKeyOverride& AProcKeyOverride = nullptr,
                           bool AInchangeEgalAnnulation = false);
// The same over the edit rectangle of a control offering IControleFacadeEdition, unchanged text
// cancelling; False at once when another edit was running (it is asked to end).
bool LancerSaisieDynamiqueFacade(TObject* AControle, int32_t ALongueurMax, bool AAutoSelect,
                                 bool ARefuserVide,
                                 const TypeFonctionValidationSaisie& AFonctionValidation,
                                 TypeToucheDeValidation& AToucheFinale, String& ATexte,
                                 const TypeProcKeyOverride& AProcKeyOverride = nullptr);
// An inline integer edit; a value out of bounds is reported (AMessageErreur, else the bounds)
// and the edit goes on with the first text. An emptied field gives AIndefini.
bool LancerSaisieEntierDynamique(TControl* AControle, const TRect& ARect, bool AAutoriserNegatif,
                                 int32_t AMin, int32_t AMax, bool AAutoSelect, bool ARefuserVide,
                                 const TypeFonctionValidationSaisie& AFonctionValidation,
                                 TypeToucheDeValidation& AToucheFinale, int32_t& AValeur,
                                 bool& AIndefini, bool AAutoriserIndefini, bool AAfficherIndefini,
                                 StringView AMessageErreur, bool AInchangeEgalAnnulation);
bool LancerSaisieEntierDynamique(TControl* AControle, const TRect& ARect, bool AAutoriserNegatif,
                                 int32_t AMin, int32_t AMax, bool AAutoSelect, bool ARefuserVide,
                                 const TypeFonctionValidationSaisie& AFonctionValidation,
                                 TypeToucheDeValidation& AToucheFinale, int32_t& AValeur,
                                 StringView AMessageErreur, bool AInchangeEgalAnnulation);
