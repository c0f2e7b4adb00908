#pragma once

#include <cstdint>

class TVeskListe;

// A control a cell shows only once scrolling stops (a lazy cell control): it registers with its
// selection frame by message 1097 (LParam: the control, WParam: its data), asks the scrolling
// state by message 1098, and is released when the list scrolls, resizes or reloads. It frees
// itself on release: the frame keeps no hold on it afterwards. Main thread.
class TControleParesseuxBase {
 public:
  virtual ~TControleParesseuxBase() = default;
  virtual void Attacher(TVeskListe* AGrille, intptr_t AData, bool ADefilementEnCours) = 0;
  virtual void DefilementChange(bool ADefilementEnCours) = 0;
  virtual void Relacher() = 0;
};

// The frame's messages from its lazy controls.
inline constexpr uint32_t WM_ENREGISTRER_CONTROLE_PARESSEUX = 1097;
inline constexpr uint32_t WM_ETAT_DEFILEMENT_PARESSEUX = 1098;
