#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/I_FicheCPColonne.h"
#include "CommunProduits/Affichage/Listes/I_TransfertOrigineDestination.h"

class TKzButton;
class TKzComboBox;
class TKzFlatBoutonImage;
class TKzGridPanel;
class TKzGroupBox;
class TKzHTMLViewer;
class TKzLabel;
class TKzSkinPanel;
class TKzSkinTransfert;

// The column chooser "Personnalisation des listes": a two-list transfer panel with the hidden
// columns on the left, in the order of their long labels, and the displayed ones on the right, in
// display order; the chooser decides what may cross and what may move, the panel moves it. When
// the caller allows it, the first displayed columns, all cumulable, are the list's cumul levels.
//
// Columns are known to the panel as elements: 1 + the index of the name in FNoms. Every name is a
// key of FDescripteurs, the one lookup of a column, super-columns included ("Surcol_<index>").
//
// Lifetime: made by its factory without an owner, it is freed at the release of its last
// interface reference; the form it was made for is only the window it belongs to. Main thread.
class TFicheCPChoixColonne : public TImplemente<TKzSkinForm, IFicheCPChoixColonne> {
 public:
  KZ_CLASSE(TFicheCPChoixColonne, TKzSkinForm)
  TFicheCPChoixColonne(TCleComposant ACle, TComponent* AOwner);

  // Made by its description.
  TKzSkinPanel* PanelPiedDePage = nullptr;
  TKzButton* BtnAnnuler = nullptr;
  TKzButton* BtnFermer = nullptr;
  TKzButton* BtnLargeursParDefaut = nullptr;
  TKzFlatBoutonImage* BtnFicheAide = nullptr;
  TKzGroupBox* GB_DefinitionCumul = nullptr;
  TKzGridPanel* PanelDefinitionCumuls = nullptr;
  TKzHTMLViewer* HTMLViewerDefinitionCumuls = nullptr;
  TKzLabel* LabelNombreCumuls = nullptr;
  TKzComboBox* CBNombresCumuls = nullptr;

  // The factory's mark: freed when the last interface reference goes. AFiche, when given, is the
  // form the chooser belongs to as a window, forgotten if it goes first.
  void LibererALaDerniereReference(TCustomForm* AFiche);
  int32_t _Release() override;

  // IFicheCPChoixColonne
  void Initialiser(const std::vector<TypeDescriptifColonne>& ADescripteurs,
                   int32_t ANombreCumulsProposes, StringView ATitre, bool AAvecZeroCumul,
                   int32_t ANombreCumuls, int32_t ANombreCumulsMax, bool ADeuxColonnes) override;
  TControl* AfficherBoutonLargeursParDefaut(const TNotifyEvent& AOnClick) override;
  void DefinirDecorateur(IPtr<IDecorateurChoixColonne> ADecorateur) override;
  void LibererDecorateur() override;
  void Vider() override;
  void SetCumulsLibres(bool AValeur) override { FCumulsLibres = AValeur; }
  void SetAvecSurcolonnes(bool AValeur) override { FAvecSurcolonnes = AValeur; }
  void DefinirSurcolonnes(const TSurcolonnes& ASurcolonnes, bool AAvecSurcolonnes) override;
  int32_t GetResultat(std::vector<std::pair<String, bool>>& AListe) override;
  std::vector<String> GetColonnesAffichees() override;
  std::vector<TypeDescriptifColonne> GetDescripteursResultat() override;
  int32_t GetNombreCumuls() override { return FNombreCumuls; }
  int32_t GetNombreCumulsMax() override { return FNombreCumulsMax; }
  bool GetSaufOrdre() override { return FSaufOrdre; }
  String GetNomColonne(TypeListeSelection AZone, int32_t ARow) override;
  const std::vector<String>& GetColonnesCumulees() override { return FColonnesCumulees; }
  const TDescripteursColonnes& GetDescripteurs() override { return FDescripteurs; }
  int32_t ShowModal() override { return TKzSkinForm::ShowModal(); }
  bool GetCumulsLibres() override { return FCumulsLibres; }

  TKzSkinTransfert* GetPanneauTransfert() const;
  const std::vector<String>& GetOrdreAffichage() const { return FOrdreAffichage; }
  // False when the first ANombre displayed columns (by position) or ANombre displayed columns
  // (free cumulation) cannot all be cumulated; otherwise the levels change.
  bool SetNombreCumuls(int32_t ANombre);
  bool PeutCumuler(int32_t ANombre);
  // The panel's questions: may the element cross, may the displayed rows selected move from
  // AOldPos to ANewPos (only their difference and ANewPos against the levels count).
  bool AccepterPassage(uint32_t AElement, TypeRequete ATypeRequete);
  bool AccepterDeplacement(int32_t AOldPos, int32_t ANewPos);

  // The form's events.
  void CBNombresCumulsChange(TObject* ASender);
  void KzSkinFormClose(TObject* ASender, TCloseAction& AAction);
  void KzSkinFormPostResize(TObject* ASender);

 protected:
  void DoCreate() override;
  void SurAffichage() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // The element of a name (1 + its index in FNoms), 0 when it has none.
  uint32_t ElementDe(StringView ANom) const;
  const String& NomDe(uint32_t AElement) const;
  TypeDescriptifColonne& Descripteur(const String& ANom);
  // The display again, after every change of the columns.
  void ConstruireAffichage();
  void CalculerColonnesCumulees();
  void AppelerSurModification();
  // The displayed side sorted by the names' positions in FOrdreAffichage.
  void TrierDestinationParOrdreAffichage();

  std::vector<String> FNoms;
  std::vector<String> FOrdreAffichage;
  std::vector<String> FColonnesCumulees;
  TDescripteursColonnes FDescripteurs;
  int32_t FNombreCumuls = 0;
  int32_t FNombreCumulsMax = 0;
  bool FSaufOrdre = false;
  bool FDeuxColonnes = false;
  bool FAvecZeroCumul = true;
  bool FCumulsLibres = false;
  bool FAvecSurcolonnes = false;
  // Called after each change of the display; the decorator's notification when it asks for it.
  TDelegue<void()> FSurModification;
  IPtr<IDecorateurChoixColonne> FDecorateur;
  // The panel's; the form owns the panel.
  ITransfertOrigineDestination* FTransfert = nullptr;
  TSurcolonnes FSurcolonnes;

 private:
  void RemplirNombresCumuls(int32_t ANombre);
  int32_t PositionComboCumuls() const;
  void ChargerDescripteurs(const std::vector<TypeDescriptifColonne>& ADescripteurs);
  void AjouterColonnesZone(StringView ATitre, TypeListeSelection AZone);
  bool EstVisible(const String& ANom);
  bool EstCumulee(const String& ANom) const;
  String TexteInfoDrag(const TypeDescriptifColonne& ADescripteur) const;
  void DeplacerDansOrdreAffichage(uint32_t AElementInf, uint32_t AElementSup);
  void NotifierDecorateur();

  // The panel's events.
  void SurListeModifiee(TObject* ASender);
  void SurRequetePassage(TObject* ASender, uint32_t AElement, TypeRequete ATypeRequete,
                         bool& AResultat);
  void SurRequeteTransfert(TObject* ASender, uint32_t ADemandes, uint32_t AAccordes,
                           bool& AResultat);
  void SurAcceptMove(TObject* ASender, int32_t AOldPos, int32_t ANewPos, bool& AResultat);
  void SurInfoDragDestination(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);
  void SurInfoDragOrigine(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);
  void SurPassageVersOrigine(TObject* ASender, std::span<const uint32_t> AElements);
  void SurPassageVersDestination(TObject* ASender, std::span<const uint32_t> AElements);
  void MettreAJourVisibilite(std::span<const uint32_t> AElements);
  void SurAutoriserBoutonHaut(TObject* ASender, bool& AResultat);
  void SurAutoriserBoutonBas(TObject* ASender, bool& AResultat);
  void DeplacerColonne(TObject* ASender, uint32_t ANouvelElementInf, uint32_t ANouvelElementSup);

  bool FLibererALaDerniereReference = false;
};

// The chooser's form: 467 x 424 client, the footer's buttons, the cumul definition above the
// panel. The selection lists' unit registers it.
void EnregistrerDescriptionFicheCPChoixColonne();
void RetirerDescriptionFicheCPChoixColonne();
