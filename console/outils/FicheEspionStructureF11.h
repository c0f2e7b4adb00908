#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Application/Diagnostics/RechercheUniteProjet.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "console/outils/JournalProprietesEspion.h"
#include "console/outils/SurimpressionEspion.h"

class TKzCheckBox;
class TKzColorDialog;
class TKzComboBox;
class TKzEdit;
class TKzFlatBoutonImage;
class TKzHTMLViewer;
class TKzSkinPanel;
class TKzSpinEdit;
class TKzSplitter;

// The developer's structure spy: F11 released over any window of the program opens, modally, the
// control tree of the form under the pointer with that control selected, its properties editable
// live on every selected control, its box model drawn over the form and the debug information it
// gives about itself. Its options hold from one opening to the next for the process's life.
// Main thread.

// The options kept by the opener between two spies.
struct TypeF11Params {
  std::array<bool, 6> InfosDebug{true, true, false, false, true, false};
  bool Efficience = true;
  bool Images = true;
  bool AfficherInvisibles = true;
  uint8_t ModeSurimpression = kModeFilsDirects;
};

class IInstanciateurFicheEspionStructureF11 : public IInterface {
 public:
  static constexpr TGUID IID{"{C75BA4AD-2FFA-44AD-85FF-58BFBBD1F939}"};
  using Parent = IInterface;

  // True when a spy window was opened.
  virtual bool OuvrirEspion() = 0;
};

class IFicheEspionStructureF11 : public IInterface {
 public:
  static constexpr TGUID IID{"{DD288972-0820-410C-AD11-6A5FAE717570}"};
  using Parent = IInterface;

  virtual TypeF11Params GetOptions() = 0;
  virtual TModalResult ShowModal() = 0;
};

// A colour swatch of the property panel; a double click asks for another colour.
class TPastilleCouleur : public TPanel {
 public:
  KZ_CLASSE(TPastilleCouleur, TPanel)
  using TPanel::TPanel;

  TNotifyEvent OnDblClick;

 protected:
  void WndProc(TMessage& AMessage) override;
};

// Private messages of the spy's window.
inline constexpr UINT WM_ESPION_REFRESH = 0x2400;
inline constexpr UINT WM_ESPION_STYLEELEMENTS = 0x2401;
// How long the StyleElements change lets the controls repaint before the nodes are selected again.
inline constexpr int64_t kAttenteStyleElementsMs = 250;

class TFicheEspionStructureF11 : public TImplemente<TKzSkinForm, IFicheEspionStructureF11> {
 public:
  KZ_CLASSE(TFicheEspionStructureF11, TKzSkinForm)
  TFicheEspionStructureF11(TCleComposant ACle, TComponent* AOwner,
                           IInstanciateurFicheEspionStructureF11* AOuvreur,
                           const TypeF11Params& AOptions, TControl* ACible, TControl* AFocalise);

  TypeF11Params GetOptions() override { return FOptions; }
  TModalResult ShowModal() override { return TKzSkinForm::ShowModal(); }

  // The control of the current node; null when none.
  TControl* GetControleSelectionne() const;
  // The controls of the selected nodes, in the tree's order: what every edit acts on.
  std::vector<TControl*> GetControlesSelectionnes() const;

  void RefreshArbre();
  void RefreshDetails();
  void RefreshInfosDebug();
  // The current node and its subtree written to the file, replaced whole; false when it failed.
  bool ExporterFils(StringView AChemin);
  int32_t GetNoeudCible() const { return FNoeudCible; }
  const TJournalEspion& GetLog() const { return FLog; }

  // The tree's buttons, in the bar's order.
  void BtnFocaliseClick(TObject* ASender);
  void BtnCibleClick(TObject* ASender);
  void BtnAnomaliesClick(TObject* ASender);
  void BtnPlusProfondClick(TObject* ASender);
  void BtnInvisiblesClick(TObject* ASender);

  void TVControlsNodeChange(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode);
  void TVControlsNodeAccederHint(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                                 String& AText);
  void TVControlsDragCreate(TControl* ASender, const TypeNodeInfo& AOrigin,
                            TDragControlVesk* ACustomDragCtrl, bool& AResultat);
  void TVControlsDropInfos(TObject* ASender, TDragControlVesk* ADragInfos,
                           TDropTargetInfo ATargetInfo, const TypeNodeInfo& AOrigin,
                           TypeNodeInfo& ADestination, TypeDropKind& ADropKind, bool& AAccept);

  void BoxModelChange(TObject* ASender);
  void CaseProprieteClick(TObject* ASender);
  void CaseAutosizeClick(TObject* ASender);
  void CaseDefilementClick(TObject* ASender);
  void EdFontSizeChange(TObject* ASender);
  // Double clicks on a colour or its swatch: the colour dialog, then the colour applied.
  void CouleurDblClick(TObject* ASender);
  void CouleurPoliceDblClick(TObject* ASender);
  // On every selected control: its colour, its client area no longer themed and a label made
  // opaque; its font colour.
  void AppliquerCouleur(TColor ACouleur);
  void AppliquerCouleurPolice(TColor ACouleur);
  void StyleElementsClick(TObject* ASender);
  void CBAlignChange(TObject* ASender);
  void CBCtrlInfosChange(TObject* ASender);
  void CBInfosDebugClick(TObject* ASender);
  void BtnAppliquerTexteClick(TObject* ASender);
  void CBChangeStringChange(TObject* ASender);
  // A debug command's menu item: the command its tag numbers, run through its handler, else the
  // constructor of the class it names opened.
  void ExecuterCommandeDebug(TObject* ASender);

  // Source navigation. A unit not found in the project shows why in a message box.
  void BtnOpenUnitClick(TObject* ASender);
  void BtnOpenClassUnitClick(TObject* ASender);
  // PopupMenuUses rebuilt: the current control's debug commands naming a class, then the unit's
  // includes by comment group.
  void BtnDropDownUsesClick(TObject* ASender);
  // The first file defining the class's constructor, among EdUnit's files and those they include
  // outside the libraries' folders, opened; false when none does.
  bool OuvrirConstructeurClasse(StringView ANomClasse);

  void MnuBringToFrontClick(TObject* ASender);
  void MnuSendToBackClick(TObject* ASender);
  void MnuRemoveConstraintsClick(TObject* ASender);
  void MnuExpandChildsClick(TObject* ASender);
  void MnuExportChildsClick(TObject* ASender);

  TKzTreeviewListe* TVControls = nullptr;
  TKzSplitter* Splitter = nullptr;
  TKzSkinPanel* PanelBottom = nullptr;
  TKzSkinPanel* PanelRight = nullptr;
  // Left of PanelRight, which takes the bottom panel's whole height.
  TGridPanel* GridNames = nullptr;
  TKzSkinPanel* PanelFiltres = nullptr;
  // Its boxes in their creation order.
  TFlowPanel* PanelTitreInfosDebug = nullptr;
  TKzEdit* EdName = nullptr;
  TKzEdit* EdUnit = nullptr;
  TPanel* PanelUnit = nullptr;
  TKzButton* BtnOpenUnit = nullptr;
  TKzFlatBoutonImage* BtnDropDownUses = nullptr;
  TKzEdit* EdClassUnit = nullptr;
  TKzButton* BtnOpenClassUnit = nullptr;
  TKzEdit* EdClassName = nullptr;
  TKzEdit* EdOwner = nullptr;
  TKzComboBox* CBChangeString = nullptr;
  TKzEdit* EdCaption = nullptr;
  TKzButton* BtnAppliquerTexte = nullptr;
  TKzHTMLViewer* HVLog = nullptr;
  TKzLabel* LblInfos = nullptr;
  TKzCheckBox* CBEnabled = nullptr;
  TKzCheckBox* CBVisible = nullptr;
  TKzCheckBox* CBShowHint = nullptr;
  TKzSpinEdit* EdFontSize = nullptr;
  TKzCheckBox* CBAutosize = nullptr;
  TKzCheckBox* CBDoubleBuffered = nullptr;
  TKzCheckBox* CBHScroll = nullptr;
  TKzCheckBox* CBVScroll = nullptr;
  TKzCheckBox* CBAlignWithMargins = nullptr;
  TKzCheckBox* CBseBorder = nullptr;
  TKzCheckBox* CBseClient = nullptr;
  TKzCheckBox* CBseFont = nullptr;
  TGridPanel* GridColor = nullptr;
  TKzEdit* EdColor = nullptr;
  TPastilleCouleur* PColor = nullptr;
  TKzEdit* EdFtClr = nullptr;
  TPastilleCouleur* PFtClr = nullptr;
  TGridPanel* GridMargins = nullptr;
  TKzComboBox* CBAlign = nullptr;
  // Left, Top, Width, Height, the four margins, then the four paddings.
  std::array<TKzSpinEdit*, 12> EdBoxModel{};
  TKzComboBox* CBCtrlInfos = nullptr;
  TKzCheckBox* CBImages = nullptr;
  TKzCheckBox* CBEfficience = nullptr;
  std::array<TKzCheckBox*, 6> CBInfosDebug{};
  TKzHTMLViewer* HTMLViewer = nullptr;
  std::array<TKzFlatBoutonImage*, 5> BoutonsArbre{};
  TKzPopupMenu* PopupMenu = nullptr;
  TMenuItem* MnuCommandesDebug = nullptr;
  TKzPopupMenu* PopupMenuUses = nullptr;
  TWCtrlFrameRect* Surimpression = nullptr;
  TKzColorDialog* KzColorDialog = nullptr;
  // Where the project lookup starts; empty: the executable's folder.
  String DossierDepartProjet;

 protected:
  ~TFicheEspionStructureF11() override = default;
  void InitialiserFiche() override;
  void SurAffichage() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void CreerPanneauBas();
  void CreerPanneauDroit();
  void CreerPanneauFiltres();
  void CreerBoutonsArbre();
  void CreerMenu();
  TKzCheckBox* CreerCase(TWinControl* AParent, StringView ACaption, TAlign AAlign,
                         TNotifyEvent AOnClick);
  // Client-aligned, for the cell they are placed in.
  TKzLabel* CreerLibelle(TWinControl* AParent, StringView ACaption);
  TKzEdit* CreerEdition(TWinControl* AParent, bool ALectureSeule);
  // The fixed sizes at 96 dpi, scaled to the form's.
  TGridPanel* CreerGrille(TWinControl* AParent, std::initializer_list<TCellItem> AColonnes,
                          std::initializer_list<TCellItem> ALignes);
  // The boxes, font size, scroll bars and colours of the control.
  void RemplirOptions(TControl& AControle);
  void SurRafraichissement();
  void SurStyleElements();
  void AfficherTexteModifiable();
  void DeployerPeres(uint32_t ANumero);
  // Its parents deployed first, so that it shows.
  void ActiverNoeudDe(uint32_t ANumero);
  void CreerLignesUnites();
  // The control's debug commands; null when it has none.
  static std::unique_ptr<TDbgCommandList> CommandesDebug(TControl* AControle);
  // The unit looked up in the project; false, its reason shown, when it is not there.
  bool RechercherUnite(StringView AUnite, TSearchPathUses& AResultat, bool AvecUses);
  void OuvrirUnite(StringView AUnite);
  void AjouterMenuUses(StringView ATitre, const std::vector<String>& AUses,
                       StringView ADossierProjet);
  void OuvrirFichierUsesClick(TObject* ASender);

  IPtr<IInstanciateurFicheEspionStructureF11> FOuvreur;
  TypeF11Params FOptions;
  TControl* FControleCible = nullptr;
  TControl* FControleFocalise = nullptr;
  TControl* FControleAReselectionner = nullptr;
  uint32_t FNoeudCible = 0;
  uint32_t FNoeudFocalise = 0;
  uint32_t FNoeudAReselectionner = 0;
  TJournalEspion FLog;
  // Set while the panel is filled: the editors' handlers then do nothing.
  bool FChargement = false;
};

// Opens the spy on the control under the mouse cursor; its options live with it.
class TInstanciateurF11
    : public TImplemente<TObjetInterfacable, IInstanciateurFicheEspionStructureF11> {
 public:
  KZ_CLASSE(TInstanciateurF11, TObjetInterfacable)
  TInstanciateurF11() : TImplemente(true) {}

  // False without a target or while a spy is open.
  bool OuvrirEspion() override;

  const TypeF11Params& GetParametres() const { return FParametres; }
  TControl* GetControleCible() const { return FControleCible; }
  bool EspionOuvert() const { return FFiche != nullptr; }

 private:
  TypeF11Params FParametres;
  TControl* FControleCible = nullptr;
  TControl* FControleFocalise = nullptr;
  TFicheEspionStructureF11* FFiche = nullptr;
};

// The program's window under the screen point, front to back, and its deepest control there,
// disabled and windowed ones included; the active form when no window of the program is there.
TControl* ControleSousPoint(TPoint AEcran);

// What the GUI application calls on F11: one opener made on first use, kept by the function.
std::function<bool()> OuvertureEspionStructure();
