/*
 * One object plays the service provider, the toast maker and the toast itself:
 * GetInstanciateurToast and Creer both hand back this same instance. A test gives it to the code
 * under test, then reads the public fields to see what was asked.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// A toast and its maker that keep what a form or a panel asks of them.
class TToastEssai final : public TImplemente<TObjetInterfacable, IInstanciateursServicesComposants,
                                             IInstanciateurToast, IToast> {
 public:
  TToastEssai() : TImplemente(true) {}
  IPtr<IInstanciateurToast> GetInstanciateurToast() override {
    return IPtr<IInstanciateurToast>(this);
  }
  // The services other than the toast answer null, so the code under test must not depend on them.
  IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() override {
    return nullptr;
  }
  IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() override { return nullptr; }
  IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() override { return nullptr; }
  IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() override {
    return nullptr;
  }
  IPtr<IToast> Creer(TControl* AControle) override {
    // A second call resets nothing: the count grows, Controle becomes the latest control, and the
    // text and visibility stay.
    ++Creations;
    Controle = AControle;
    return IPtr<IToast>(this);
  }
  void Afficher(uint8_t, const String& ATexte, uint8_t APlacement) override {
    Texte = ATexte;
    Placement = APlacement;
    Visible = true;
  }
  void Masquer() override {
    Visible = false;
    // Counts each request, even when the toast is already hidden; Texte and Placement keep their
    // last values.
    ++Masquages;
  }
  void DefinirRectangleAffichage(const TRect& ARect) override { Rect = ARect; }
  // Leaves no trace: neither Visible nor Texte changes.
  void AfficherTemporaire(uint8_t, const String&, uint8_t, uint32_t) override {}
  bool GetVisible() override { return Visible; }

  int Creations = 0;
  int Masquages = 0;
  TControl* Controle = nullptr;
  String Texte;
  bool Visible = false;
  uint8_t Placement = 0;
  TRect Rect;
};
