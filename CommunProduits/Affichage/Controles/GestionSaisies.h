#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The running inline edit of the process: its state, whether one runs, the request that ends it
// (SortirSiEnSaisie), and, while an entry control is registered, the input filter by which a click
// elsewhere ends it. The interfaces that entry controls and their hosts implement beside. Main
// thread.

enum TEtatSaisie : uint8_t {
  esInit,  // an edit runs
  esAnnulation,
  esError,
  esValidationParClavier,
  esValidationParClickAilleurs,
  esValidationParSortirSiEnSaisie
};

// The key that ended an inline edit.
enum TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite
};

using TypeFonctionTestEnSaisie = std::function<bool()>;
// Replaces the character typed, or drops it (0).
using TypeProcKeyOverride = std::function<void(char16_t& AKey)>;

// An inline entry control.
class IControleDynamiqueSaisie : public IInterface {
 public:
  static constexpr TGUID IID{"{58366D2B-98DB-4F02-993B-22A3F5383FA0}"};
  using Parent = IInterface;

  // Shown: the edit runs.
  virtual bool SaisieEnCours() = 0;
  virtual HWND HandleSaisie() = 0;
  virtual bool TexteVide() = 0;
};

// A control that hosts inline edits.
class ISaisieCustomEdition : public IInterface {
 public:
  static constexpr TGUID IID{"{41E52FF7-B0B9-4F26-8C85-4F2ED0BA151D}"};
  using Parent = IInterface;

  // The rectangle an edit proposed at ARect takes.
  virtual TRect RectSaisie(const TRect& ARect) = 0;
  // In points.
  virtual int32_t TaillePoliceSaisie() = 0;
};

class TSingletonGestionSaisies {
 public:
  TSingletonGestionSaisies() = delete;

  // False without a registered control, else whether it is shown.
  static bool TestEnSaisieParDefaut();

  // Read directly by the entry loops.
  static inline TEtatSaisie EtatSaisie = esInit;
  static inline TypeFonctionTestEnSaisie FonctionTestEnSaisie = &TestEnSaisieParDefaut;

  static void SetEtatSaisie(TEtatSaisie AEtat) { EtatSaisie = AEtat; }
  static bool EstEnSaisie() { return FonctionTestEnSaisie && FonctionTestEnSaisie(); }
  // When an edit runs, ends it (dropped with AAbandonner, else taken); whether one ran.
  static bool SortirSiEnSaisie(bool AAbandonner);
  // Not null: the control watched, the state esInit, the click filter installed. Null: the filter
  // removed and the control forgotten. A component is held uncounted and forgotten, with the
  // filter, when it is freed: a form closed under an edit leaves nothing behind.
  static void AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AControle);
  static IControleDynamiqueSaisie* ControleTestEnSaisie();
  static bool FiltreInstalle();

  // Whether a click on AFenetre belongs to the edit whose window is AFenetreSaisie: the window
  // itself, anything while a modal window disables the edit's form, a combo's drop-down, a child
  // of the edit, a menu.
  static bool ClicDansSaisie(HWND AFenetre, HWND AFenetreSaisie);

  static void Finaliser();
};

// ARect, or what AControle makes of it when it hosts inline edits.
TRect RectSaisieControle(TControl* AControle, const TRect& ARect);
// ATaille, or AComposant's edit font size when it hosts inline edits.
int32_t TaillePoliceSaisieControle(TComponent* AComposant, int32_t ATaille);
