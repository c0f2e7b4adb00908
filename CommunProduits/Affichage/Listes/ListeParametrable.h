#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Listes/CriteresTri.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TKzSkinListe;
class TKzSkinPanel;

// The layout of a printed list's columns: a list whose columns stand for the printed ones, with
// one data row, under a bar that shows the printed zone's width; a separator marks where the zone
// ends and the area beyond it is hatched. Each column keeps its printed width in tenths of a
// millimetre (LargeurMM); the list converts it with the ratio between the zone's width in
// millimetres and its width on screen. The user moves and sizes the columns with the mouse.
// Main thread.
class TKzSkinListeParametrable : public TKzCustomGroupBox {
 public:
  KZ_CLASSE(TKzSkinListeParametrable, TKzCustomGroupBox)
  TKzSkinListeParametrable(TCleComposant ACle, TComponent* AOwner);

  TKzSkinListe* GetListe() const { return FListe; }
  TKzSkinPanel* GetPanelSeparation() const { return FPanelSeparation; }
  TKzSkinPanel* GetPanelZoneImprimee() const { return FPanelZoneImprimee; }

  // The share of the width given to the printed zone; a value outside (0, 1] is ignored.
  double GetRapportPositionHorsZone() const { return FRapportPositionHorsZone; }
  void SetRapportPositionHorsZone(double ARapport);
  // The title rows; the list always keeps exactly one data row.
  int32_t GetNombreLignesTitre() const;
  void SetNombreLignesTitre(int32_t ANombre);
  int32_t GetNombreTris() const;
  void SetNombreTris(int32_t ANombre);
  // The printed zone's width in millimetres, which the owner sets before the list is shown.
  double GetLargeurZoneImprimeeMM() const { return FLargeurZoneImprimeeMM; }
  void SetLargeurZoneImprimeeMM(double ALargeur);
  int32_t GetLargeurZoneImprimeePixels() const { return FLargeurZoneImprimeePixels; }
  // Minus the width of the columns scrolled out on the left.
  int32_t GetDecalage() const { return FDecalage; }

  // 0 while the zone is not positive in the other unit.
  double PixelsEnMillimetres(int32_t APixels) const;
  int32_t MillimetresEnPixels(double AMillimetres) const;

  // The columns' pixel widths from their millimetre widths, then the separator.
  void Actualiser();
  // The group box fitted to the list's rows, the bar and three rows more.
  void AjusterHauteur();
  void NotifierChangement();
  int32_t GetNombreColonnes() const;
  // The width in whole millimetres of the column at a display position (from 1).
  int32_t GetLargeurColonneMM(int32_t APosition) const;
  String GetLargeurColonneMMTexte(int32_t APosition) const;
  void PlacerSeparation();

  // A column was moved: old and new position.
  TMovedEvent SurColonneDeplacee;
  TTrisChangesEvent SurTrierColonnes;
  // The columns' widths, order or zone changed.
  TNotifyEvent ActualiserPointeurInfosColonne;
  // The list got a parent: the owner defines the columns now.
  TNotifyEvent SurDefinirColonne;

  void SetParent(TWinControl* AParent) override;
  // The zone's pixels follow the width.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  void AfterConstruction() override;
  void Loaded() override;

 private:
  void ColonneDeplacee(TObject* ASender, int32_t AAncienne, int32_t ANouvelle);
  void SourisDeplacee(TObject* ASender, TShiftState AShift, int32_t AX, int32_t AY);
  void AvantDefilement(TObject* ASender, TListCoord AAncien, TListCoord ANouveau);
  void TrisChanges(TObject* ASender, const std::vector<int32_t>& ATris);
  void AccederHint(TObject* ASender, int32_t AColonne, int32_t ALigne, const String& ANomCol,
                   int32_t& ALargeurSup, String& AResultat);
  void TailleColonneChangee(TObject* ASender, int32_t ANumero);
  void DessinerRetourRedimensionnement(TCanvas& ACanvas, int32_t ACol, const TRect& ARect);
  void PhaseDessin(TObject* ASender, int32_t APhase, bool& ADefault);
  void PeindreZone(TObject* ASender);
  bool ZonePositive() const;
  // The separator's colour: the theme's edit border.
  TColor CouleurZone() const;
  // The pixel width of the column at a display index (from 0).
  int32_t LargeurPixelsAffichee(int32_t AIndex) const;

  TKzSkinListe* FListe = nullptr;              // owned by the group box
  TKzSkinPanel* FPanelSeparation = nullptr;    // owned by the group box
  TKzSkinPanel* FPanelZoneImprimee = nullptr;  // owned by the group box
  int32_t FDecalage = 0;
  double FRapportPositionHorsZone = 0.8;
  double FLargeurZoneImprimeeMM = 0;
  int32_t FLargeurZoneImprimeePixels = 0;
};
