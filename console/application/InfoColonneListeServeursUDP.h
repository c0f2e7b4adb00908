/*
 * Declares a list column that remembers which piece of server information it shows and hands its
 * drawing and editing to the search form.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"

class TFicheRechercheServeurParUDP;

// The values, from 0, index the definitions table of the .cpp: a value added or moved here needs
// the same change there.
enum TypeColListeServeursUDP : uint8_t { colNomPoste, colAdresseIp, colPortTcp, colNomBase, colVersion };

// A column of the search's list, added to it: its cells and its edit procedure are the form's.
class TInfoColonneListeServeursUDP final : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TInfoColonneListeServeursUDP, TKzInfoColonneClientGraphique)
  TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP& AFiche, TypeColListeServeursUDP AColonne,
                               TKzSkinListe& AListe);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& ATouche,
                                 bool& AEditer) override;

  TypeColListeServeursUDP GetColonne() const { return FColonne; }

 private:
  // Not owned: the form must outlive its columns.
  TFicheRechercheServeurParUDP& FFiche;
  const TypeColListeServeursUDP FColonne;
};
