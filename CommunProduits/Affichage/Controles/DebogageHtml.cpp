/*
 * Sizes and places a debugging window according to whether it supports IKzForm.
 */
#include "CommunProduits/Affichage/Controles/DebogageHtml.h"

#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"

void PlacerFenetreDebogage(TControl& AFenetre, const TRect& ARect) {
  if (IsRectEmpty(ARect)) return;
  if (IPtr<IKzForm> fiche = Supports<IKzForm>(&AFenetre)) {
    // Only the size matters here; the position in ARect is handed over by
    // DefinirRectangleAffichage.
    AFenetre.SetBounds(0, 0, ARect.Width(), ARect.Height());
    fiche->DefinirRectangleAffichage(ARect);
    return;
  }
  AFenetre.SetBounds(AFenetre.GetLeft(), AFenetre.GetTop(), ValeurSelonDPICourant(800),
                     ValeurSelonDPICourant(600));
}
