/*
 * One object plays every role in the chain from the makers to the tools they make: asked for a
 * maker or a tool, it hands out itself. Whatever a viewer does through those interfaces therefore
 * ends in the same public fields, which a test sets beforehand or reads afterwards. The makers
 * that are not covered answer null.
 */
#pragma once

#include <optional>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The developer tools' makers as a test sees them: the source editor keeps what it was shown and
// applies TexteApplique when set; the tree debugger is a plain form, freed by its viewer, counting
// its refreshes.
class TDebogageHtmlEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesComposants,
                         IInstanciateurMemoDebugger, IHTMLMemoDebug, IInstanciateurTVDebugger,
                         IHtmlTVDebugger> {
 public:
  TDebogageHtmlEssai() : TImplemente(true) {}
  IPtr<IInstanciateurToast> GetInstanciateurToast() override { return nullptr; }
  IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() override {
    return nullptr;
  }
  IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() override {
    return IPtr<IInstanciateurMemoDebugger>(this);
  }
  IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() override {
    return IPtr<IInstanciateurTVDebugger>(this);
  }
  IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() override {
    return nullptr;
  }

  IPtr<IHTMLMemoDebug> CreerMemo(TComponent*) override {
    ++Memos;
    return IPtr<IHTMLMemoDebug>(this);
  }
  void ChoisirSuggestion(const String&) override {}
  bool AfficherSource(const String& AHtml, TRect& ARect, const TApplyProc& AApply) override {
    // The source is recorded before the apply function is called, so Montre holds what was shown
    // even if applying changes the page.
    Montre = AHtml;
    AvecApplication = static_cast<bool>(AApply);
    // An empty TexteApplique means closing without applying; an empty string that is set is still
    // applied.
    if (AApply && TexteApplique) AApply(*TexteApplique);
    // Hands back a known rectangle, so a test can check that the caller keeps it.
    ARect = RectFermeture;
    return true;
  }

  IPtr<IHtmlTVDebugger> CreerDebugger(TKzCustomHTMLViewer*) override {
    ++Debuggers;
    // Each call makes a new form and Fiche points to the latest. The viewer frees it, so the
    // pointer must not be used after that.
    Fiche = CreerComposant<TForm>(nullptr);
    return IPtr<IHtmlTVDebugger>(this);
  }
  void SelectionnerContenu(void* ANoeud) override { Selectionne = ANoeud; }
  void RafraichirArbre() override { ++Rafraichissements; }
  TCustomForm* GetFiche() override { return Fiche; }

  int Memos = 0;
  int Debuggers = 0;
  int Rafraichissements = 0;
  void* Selectionne = nullptr;
  std::optional<String> Montre;
  bool AvecApplication = false;
  std::optional<String> TexteApplique;
  TRect RectFermeture{10, 20, 410, 320};
  TForm* Fiche = nullptr;
};
