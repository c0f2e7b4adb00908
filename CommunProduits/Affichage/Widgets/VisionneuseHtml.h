#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/DebogageHtml.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Controles/Skinnable.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"

// The console's HTML viewer: one document of the HTML engine laid out once for the control's
// width on a paint surface as tall as the content, which scrolling moves; overlays (selection,
// link underline, node effects) drawn over a copy of the surface's picture; zoom with Ctrl and
// the wheel; links, hover, text selection and copy, and in-place editing of the form inputs.
// Bursts of resizes, zoom steps and appends are laid out once, by window timers. Main thread.

// One selected text run: its text and its rectangle in the document.
struct TRectTextInfo {
  String FTxtInfo;
  TRect FTxtRect;
  friend bool operator==(const TRectTextInfo&, const TRectTextInfo&) = default;
};
using TListTxtInfo = std::vector<TRectTextInfo>;

enum TypePrepareEdit : uint8_t { peEraseAll, peSelectAll, peSelectEnd };
enum TypeNodeOverEffectElement : uint8_t { noeSelection, noeSelectionSkin, noeCustom, noeEncadre };
using TypeNodeOverEffect = uint8_t;
constexpr TypeNodeOverEffect Effet(TypeNodeOverEffectElement AElement) {
  return static_cast<TypeNodeOverEffect>(1u << AElement);
}

class TKzCustomHTMLViewer;
class TZoneVisionneuse;

using TKzHTMLViewerInlineEvent = std::function<void(TObject* ASender, THtmlInLine* AHtmlInline)>;
using TKzHTMLViewerCanCheck =
    std::function<void(TObject* ASender, THtmlInLine* AHtmlInline, bool& AAccept, bool AChecked)>;
using TKzHTMLViewerCanEdit = std::function<void(TObject* ASender, THtmlInLine* AHtmlInline,
                                                bool& AAccept, const String& AText)>;
using TKzHTMLViewerPrepareEdit =
    std::function<void(TObject* ASender, THtmlInLine* AHtmlInline, const String& AText,
                       TypePrepareEdit& APrepareEdit)>;
using TKzHTMLViewerBeforeBrowse =
    std::function<void(TObject* ASender, THtmlContent* AHC, bool& AExecute)>;
using TKzHTMLViewerNotifyEvent = std::function<void(TObject* ASender)>;
using TKzHTMLViewerHitTestEvent = std::function<void(
    TObject* ASender, TShiftState AShift, const std::vector<THtmlBlock*>& AHtmlBlocks,
    const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TKzHTMLViewerNodeMouseOverEvent =
    std::function<void(TObject* ASender, TShiftState AShift, const String& AProcId,
                       THtmlContent* AHtmlContent, TypeNodeOverEffect& ANodeEffect)>;
using TKzHTMLViewerNodeMouseEvent = std::function<void(
    TObject* ASender, TShiftState AShift, const String& AProcId, THtmlContent* AHtmlContent)>;
using TKzHTMLViewerCustomCursor = std::function<TCursor(
    TObject* ASender, TCursor ANewCursor, const std::vector<THtmlBlock*>& AHtmlBlocks,
    const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TKzHTMLViewerOnHint =
    std::function<void(TObject* ASender, const std::vector<THtmlContent*>& AHCs, String& AHint)>;
using TKzHTMLViewerMouseEvent = std::function<void(TObject* ASender, TMouseButton AButton,
                                                   TShiftState AShift, int32_t AX, int32_t AY)>;
using TKzHTMLViewerMouseMoveEvent =
    std::function<void(TObject* ASender, TShiftState AShift, int32_t AX, int32_t AY)>;

class TKzCustomHTMLViewer : public TImplemente<TAvecSkin<TScrollingWinControl>, ICommandesDebug> {
 public:
  KZ_CLASSE(TKzCustomHTMLViewer, TScrollingWinControl)
  using TDoc = THtmlDocument;

  TKzCustomHTMLViewer(TCleComposant ACle, TComponent* AOwner);
  ~TKzCustomHTMLViewer() override;

  // The text given to the document, then PreparerDocument.
  void SetHtml(StringView AHtml);
  // Appended; laid out 50 ms later with the position at the end. The engine's answer.
  bool AjouterHtml(StringView AHtml);
  bool PreparerDocument();
  // Colours and font handed to the document again, then laid out at the top.
  void Recharger();
  // ARect: the content's rectangle for AWidth (less a scroll bar), measured on the surface.
  void CalculerRectContenu(TRect& ARect, int32_t AWidth,
                           const std::function<void(THtmlDocument&)>& ARappel, bool ARepeindre);
  // The forced width and the maximum height (0: none), for the next layout.
  void FixerTailleMax(int32_t AWidth, int32_t AMaxHeight);
  bool GetEditable() const { return FEditable; }
  void SetEditable(bool AValeur);

  String TexteSelectionne() const;
  void SelectionnerTout();
  void EffacerSelection();
  void TerminerEdition();
  void DessinerSurcouches();
  TDoc::TypeDrawOptions OptionsDessin(bool ATailleSeule) const;
  // 0: at the top, 1: at the end, otherwise the position kept.
  virtual void MettreAJourAffichage(uint8_t AScroll);

  THtmlDocument& Document() { return FDocument; }
  TKzDrawingZone& Surface();
  const TListTxtInfo& RunsSelectionnes() const { return FRunsSelectionnes; }
  THtmlContent* LienSurvole() const { return FLienSurvole; }
  // The active in-place editor, null when none.
  TWinControl* EditeurActif() const { return FEditeurActif; }
  bool GetMiseEnPageFaite() const { return FMiseEnPageFaite; }
  int32_t GetPositionDefilement();
  void SetPositionDefilement(int32_t APosition);
  // The label of the last zoom step.
  const String& EtiquetteZoom() const { return FEtiquetteZoom; }

  // When false, the viewer never shows its bar.
  bool AutoScroll = true;
  // No width kept for the bar, no bar.
  bool RemoveScroll = false;
  // When false, the engine forces the control's font size.
  bool HTMLFontSize = true;
  bool CompactMode = false;
  bool SelectText = true;
  TCursor CursorEdit = crHandPoint;

  TKzHTMLViewerInlineEvent OnButtonClick;
  TKzHTMLViewerCanCheck OnCanCheck;
  TKzHTMLViewerCanEdit OnCanEdit;
  TKzHTMLViewerPrepareEdit OnPrepareEdit;
  TKzHTMLViewerInlineEvent OnInlineChanged;
  TKzHTMLViewerBeforeBrowse OnBeforeBrowse;
  TNotifyEvent OnDocumentLoaded;
  TKzHTMLViewerNotifyEvent OnPostScroll;
  TKzHTMLViewerNotifyEvent OnPostZoom;
  TKzHTMLViewerHitTestEvent OnHitTestClick;
  TKzHTMLViewerHitTestEvent OnHitTestMove;
  TKzHTMLViewerHitTestEvent OnHitTestMouseDown;
  TKzHTMLViewerHitTestEvent OnHitTestMouseUp;
  TKzHTMLViewerNodeMouseOverEvent NodeOnMouseOver;
  TKzHTMLViewerNodeMouseEvent NodeOnMouseOut;
  TKzHTMLViewerNodeMouseEvent NodeOnMouseClick;
  TKzHTMLViewerCustomCursor NodeOnCustomCursor;
  TKzHTMLViewerOnHint OnHint;
  TKzHTMLViewerMouseEvent OnMouseDown;
  TKzHTMLViewerMouseEvent OnMouseUp;
  TKzHTMLViewerMouseMoveEvent OnMouseMove;
  // An exception it raises is swallowed.
  TNotifyEvent OnAfterDraw;
  // Handed to the document before each preparation.
  THtmlDocument::TOnDecodeClassProc OnDecodeClass;

  // The context menu and the developers' aids (VisionneuseHtmlDebogage.cpp). The menu's entries,
  // by position; those before the separator and the last one show with the library option
  // "debug" only.
  enum TypeEntreeMenu : uint8_t {
    emContoursBlocs,
    emContoursInlines,
    emParents,
    emDebogueur,
    emSource,
    emEnregistrer,
    emExtraireTexte,
    emNavigationAuto,
    emRecharger,
    emSeparateur,
    emCopierSelection,
    emTexteBrut
  };
  TPopupMenu* MenuContextuel() const { return FMenu; }
  // The entries' states for a menu asked at a screen point, then OnBeforePopup.
  void PreparerMenuContextuel(TPoint AEcran);
  // Where the menu was last asked, in the document's coordinates.
  TPoint GetPointMenu() const { return FPointMenu; }
  TKzHTMLViewerNotifyEvent OnBeforePopup;
  // One command per menu entry with an action, tagged with its position.
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  // The tree debugger of the developer tools, opened or closed; nothing without their makers.
  void AfficherDebogueur(bool AAfficher);
  IHtmlTVDebugger* Debogueur() const { return FDebogueur.get(); }
  // The whole document as text: blocks on lines of their own, tables and field sets framed,
  // list items bulleted.
  String TexteBrut();
  // The node's line rectangles (else its zone) outlined on the screen: red for a block, lime
  // for an inline.
  void DessinerContourNoeud(THtmlContent& ANoeud);
  // The node under the menu's point and its parents framed and numbered on the buffer, shown
  // until the next painting.
  void AfficherParents();
  // The document saved in the console's temporary folder and handed to the desktop; the file,
  // empty when it could not be written.
  String EnregistrerPourNavigateur();

  void SetParent(TWinControl* AParent) override;
  // A size change ends an edit and, once laid out, restarts timer 1.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void Loaded() override;

  // The surface's pointer, in its client coordinates (the document's).
  void SourisEnfoncee(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  void SourisDeplacee(TShiftState AShift, int32_t AX, int32_t AY);
  void SourisRelachee(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);

 protected:
  void WndProc(TMessage& AMessage) override;
  void AvantDestruction() override;
  // The wheel: zoom with Ctrl, else the bar; whether it was taken.
  bool MoletteSouris(TShiftState AShift, int32_t AWheelDelta);

 private:
  friend class TZoneVisionneuse;

  enum TypeGestionnaire : uint8_t { gnClic, gnSurvol, gnSortie };

  void DessinerSurface(TKzDrawingZone* ASender, TCanvas& ACanvas, TDrawContexts AContextes);
  void SkinInitialise(TKzSkinData* ASkinData);
  void TraiterTimer(UINT_PTR AId);
  void ToucheEnfoncee(uint16_t AKey);
  void NotifierDefilement();
  int32_t LargeurBarre() const;
  int32_t Dpi();
  void DessinerBandes(TCanvas& ACanvas);

  // The pointer side.
  THtmlContent* ChercherNoeudGestionnaire(THtmlContent* ANoeud, TypeGestionnaire AGenre) const;
  void DeclencherEvenementNoeud(TShiftState AShift, THtmlContent* ANoeud, TypeGestionnaire AGenre);
  void DefinirCurseur(TCursor ACurseur, int32_t AX, int32_t AY);
  void DeclencherHitTest(const TKzHTMLViewerHitTestEvent& AEvenement, TShiftState AShift,
                         int32_t AX, int32_t AY);
  bool SurvolerLien(THtmlContent* ANoeud);
  void SurvolerSaisie(THtmlInLine* ASaisie);
  void OublierLienSurvole();
  void OublierSaisieSurvolee();
  void CollecterSelection(TPoint AA, TPoint AB, TListTxtInfo& AListe) const;
  void ClicSurNoeud(TShiftState AShift, THtmlContent* ANoeud);
  void OuvrirEditeur(THtmlInLine& ANoeud);
  void PlacerEditeur(TWinControl& AEditeur, THtmlInLine& ANoeud);
  void PoliceEditeur(TWinControl& AEditeur, THtmlInLine& ANoeud);
  void ToucheEditeur(TObject* ASender, uint16_t& AKey, TShiftState AShift);
  void ChoisirOption(TObject* ASender);
  void HintSurface(TObject* ASender, int32_t AX, int32_t AY, String& AHint);
  void CreerMenu();
  // Whether the overlays show layout borders, and which.
  bool ContoursDebogage(bool& ABlocs, bool& AInlines) const;
  void MettreAJourEtatsDebogueur();
  void FermetureDebogueur(TObject* ASender, TCloseAction& AAction);
  // While the debugger is open: the node under the pointer becomes its current one, outlined.
  void SuivreDansDebogueur(int32_t AX, int32_t AY);
  void CliquerEntree(TObject* ASender);
  void VoirSource();
  void ExtraireTexteNoeud();
  void AjouterTexteNoeud(String& ATexte, const THtmlContent& ANoeud) const;
  // Every node reference dropped without touching the nodes, before the tree goes.
  void OublierNoeuds();

  THtmlDocument FDocument;
  TZoneVisionneuse* FSurface = nullptr;
  TBitmap FSurcouche;
  TListTxtInfo FRunsSelectionnes;
  TPoint FDebutSelection;
  TRect FDernierRun;
  TPoint FPointAppui;
  THtmlInLine* FBoutonEnfonce = nullptr;
  TEdit* FEditeurTexte = nullptr;
  TMemo* FEditeurMemo = nullptr;
  TListBox* FEditeurListe = nullptr;
  TWinControl* FEditeurActif = nullptr;
  THtmlInLine* FNoeudEdite = nullptr;
  THtmlContent* FLienSurvole = nullptr;
  THtmlInLine* FSaisieSurvolee = nullptr;
  THtmlContent* FNoeudSouris = nullptr;
  THtmlContent* FNoeudSurvol = nullptr;
  THtmlContent* FNoeudSortie = nullptr;
  TypeNodeOverEffect FEffetNoeud = 0;
  std::vector<std::unique_ptr<TMinuterieFenetre>> FMinuteries;
  bool FMiseEnPageFaite = false;
  bool FDessinDetache = false;
  int32_t FLargeurForcee = 0;
  int32_t FHauteurMax = 0;
  bool FEditable = true;
  String FEtiquetteZoom;
  // What the edited node held when its editor opened.
  String FTexteInitial;
  TPopupMenu* FMenu = nullptr;
  IPtr<IHtmlTVDebugger> FDebogueur;
  TPoint FPointMenu;
};

class TKzHTMLViewer : public TKzCustomHTMLViewer {
 public:
  KZ_CLASSE(TKzHTMLViewer, TKzCustomHTMLViewer)
  using TKzCustomHTMLViewer::TKzCustomHTMLViewer;
};
