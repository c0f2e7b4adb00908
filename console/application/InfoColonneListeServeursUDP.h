#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"

class TFicheRechercheServeurParUDP;

enum TypeColListeServeursUDP : uint8_t { colNomPoste, colAdresseIp, colPortTcp, colNomBase, colVersion };

// A column of the search's list: its cells and its edit procedure are the form's.
class TInfoColonneListeServeursUDP final : public TInfoColonne {
 public:
  KZ_CLASSE(TInfoColonneListeServeursUDP, TInfoColonne)
  TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP& AFiche, TypeColListeServeursUDP AColonne);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& ATouche,
                                 bool& AEditer) override;

  TypeColListeServeursUDP GetColonne() const { return FColonne; }

 private:
  TFicheRechercheServeurParUDP& FFiche;
  const TypeColListeServeursUDP FColonne;
};
