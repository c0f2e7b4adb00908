#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Listes/I_TransfertOrigineDestination.h"
#include "CommunProduits/Affichage/Listes/TypesTransfertVesk.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

class TKzButton;
class TKzSkinListe;

// Two lists side by side, the origin on the left and the destination on the right, with four
// buttons between them (">>", "<<", "Tous >", "< Aucun"). The user moves elements across with the
// buttons, a double click or a drag, and reorders the destination with its arrows or by dragging.
// The panel keeps both collections and decides what may move; row n of a list shows item n - 1
// of its collection once Actualiser has run, through the owner's column objects. Interface
// references do not own it: its owner component does. Main thread.
class TKzSkinTransfert : public TImplemente<TKzSkinPanel, ITransfertOrigineDestination> {
 public:
  KZ_CLASSE(TKzSkinTransfert, TKzSkinPanel)
  TKzSkinTransfert(TCleComposant ACle, TComponent* AOwner);

  TKzSkinListe* GetListeOrigine() const { return FListeOrigine; }
  TKzSkinListe* GetListeDestination() const { return FListeDestination; }
  TKzSkinPanel* GetPanelBoutons() const { return FPanelBoutons; }
  TKzButton* GetBoutonSelectionVersDestination() const { return FBoutonSelectionVersDestination; }
  TKzButton* GetBoutonSelectionVersOrigine() const { return FBoutonSelectionVersOrigine; }
  TKzButton* GetBoutonToutVersDestination() const { return FBoutonToutVersDestination; }
  TKzButton* GetBoutonToutVersOrigine() const { return FBoutonToutVersOrigine; }

  // ITransfertOrigineDestination.
  TypeEnsemble<uint32_t> GetElementsOrigine() override { return FElementsOrigine; }
  TypeListe<uint32_t> GetElementsDestination() override { return FElementsDestination; }
  TypeEnsemble<uint32_t> GetLignesSelectionneesDestination() override;
  void DeplacerElementDestination(int32_t ADe, int32_t AVers) override;
  void TrierDestination(TypeComparateur<uint32_t> AComparateur) override;
  void AjouterElementDestination(uint32_t AElement) override;
  bool AjouterElementOrigine(uint32_t AElement) override;
  void Vider() override;
  void Actualiser() override;
  bool AjouterElement(uint32_t AElement, bool AVersDestination, bool AActualiser) override;
  void RetirerElement(uint32_t AElement) override;
  void SetOnMoveItem(const TTriEvent& AEvent) override;
  void SetLibellesBoutonsTout(StringView ALibelleTout, StringView ALibelleAucun) override;
  void AjouterColonne(bool AVersDestination, TObject* AColonne) override;
  void ViderColonnes() override;
  void GrouperTitresColonnes() override;
  TKzSkinTransfert* GetControle() override { return this; }
  void SetOnListeChange(const TNotifyEvent& AEvent) override { OnListeChange = AEvent; }
  void SetSurRequetePassage(const TRequetePassage& AEvent) override { SurRequetePassage = AEvent; }
  void SetSurRequeteTransfert(const TRequeteTransfert& AEvent) override {
    SurRequeteTransfert = AEvent;
  }
  void SetOnAcceptMove(const TTriAcceptEvent& AEvent) override { OnAcceptMove = AEvent; }
  void SetSurInfoDragDestination(const TChaineEvent& AEvent) override {
    SurInfoDragDestination = AEvent;
  }
  void SetSurInfoDragOrigine(const TChaineEvent& AEvent) override { SurInfoDragOrigine = AEvent; }
  void SetSurPassageVersOrigine(const TPassageEvent& AEvent) override {
    SurPassageVersOrigine = AEvent;
  }
  void SetSurPassageVersDestination(const TPassageEvent& AEvent) override {
    SurPassageVersDestination = AEvent;
  }
  void SetSurAutoriserBoutonHaut(const TRequeteAutoriser& AEvent) override {
    SurAutoriserBoutonHaut = AEvent;
  }
  void SetSurAutoriserBoutonBas(const TRequeteAutoriser& AEvent) override {
    SurAutoriserBoutonBas = AEvent;
  }

  // The first text given for an element stays.
  void AjouterHint(uint32_t AElement, StringView ATexte);
  void ViderHints();
  // The four buttons' clicks.
  void TransfererSelectionVersDestination();
  void TransfererSelectionVersOrigine();
  void TransfererToutVersDestination();
  void TransfererToutVersOrigine();
  // Moves the destination's selected rows by ADelta rows; nothing when one of them or its target
  // lies outside. The panel leaves the collection to OnMoveItem, which is expected to move the
  // first element to the second one's position before the next call.
  void DeplacerSelection(int32_t ADelta);
  // The buttons' enabled states from the selections, the collections and SurRequetePassage.
  void MettreAJourEtatBoutons();

  const TTriEvent& GetOnMoveItem() const { return FOnMoveItem; }
  // The two all-buttons first select every row of their source list.
  bool ToutSelectionnerSurToutTransferer = false;
  // At the end of every transfer and every move of the destination's selection.
  TNotifyEvent OnListeChange;
  TTriAcceptEvent OnAcceptMove;
  // Asked per element before it moves, and by the buttons' states; true without handler.
  TRequetePassage SurRequetePassage;
  // Asked once per transfer with the counts asked and accepted; true without handler.
  TRequeteTransfert SurRequeteTransfert;
  // The lists' events, relayed with the panel as sender; a request answers false without
  // handler.
  TRequeteEvent SurAvancerOrigine;
  TRequeteEvent SurAvancerDestination;
  TRequeteEvent SurAccederAuPremierOrigine;
  TRequeteEvent SurAccederAuPremierDestination;
  TNotifyEvent SurSauverOrigine;
  TNotifyEvent SurRestaurerOrigine;
  TNotifyEvent SurSauverDestination;
  TNotifyEvent SurRestaurerDestination;
  TNotifyEvent SurSuppressionOrigine;
  TNotifyEvent SurSuppressionDestination;
  // The user changed that list's selection.
  TNotifyEvent SurSelectionOrigine;
  TNotifyEvent SurSelectionDestination;
  // The title of a row's drag image, with the list as sender and the data row (from 1).
  TChaineEvent SurInfoDragOrigine;
  TChaineEvent SurInfoDragDestination;
  // Elements have just moved to that side.
  TPassageEvent SurPassageVersOrigine;
  TPassageEvent SurPassageVersDestination;
  // Decide the destination's up and down arrows once the selection allows them.
  TRequeteAutoriser SurAutoriserBoutonHaut;
  TRequeteAutoriser SurAutoriserBoutonBas;

 protected:
  void AfterConstruction() override;
  // Lays the lists and the buttons out.
  void DoPostResize() override;

 private:
  TKzSkinListe* CreerListe(StringView ANom, TAlign AAlign);
  void Arranger();
  void AjusterColonnes();
  bool EstOrigine(const TObject* AListe) const;
  TKzSkinListe* AutreListe(const TObject* AListe) const;
  bool EnDestruction() const;
  bool RechercheDestinationOuverte() const;
  bool Passe(uint32_t AElement, TypeRequete ARequete);
  bool TransfertAccorde(uint32_t ADemandes, uint32_t AAccordes);
  void NotifierListeChange();
  // ">>" and "Tous >": the elements of these origin rows asked with ARequete.
  void TransfererVersDestination(const std::vector<uint32_t>& ALignes, TypeRequete ARequete);
  // Adds data rows (from 1) to a list's selection, whether the list shows them yet or not.
  void SelectionnerLignes(TKzSkinListe& AListe, const std::vector<uint32_t>& ALignes);
  // The rows (from 1) that show these elements; an element a side does not hold has none.
  std::vector<uint32_t> LignesOrigine(std::span<const uint32_t> AElements) const;
  std::vector<uint32_t> LignesDestination(std::span<const uint32_t> AElements) const;
  void EnleverDeOrigine(const std::vector<uint32_t>& AElements);
  void AjouterAOrigine(const std::vector<uint32_t>& AElements);
  void RetirerDeDestination(const std::vector<uint32_t>& AElements);
  void RemplacerDestination(const std::vector<uint32_t>& AElements);

  // The lists' events.
  void SelectionListe(TObject* ASender);
  void RelaisAvancer(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void RelaisAccederAuPremier(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void RelaisSauver(TObject* ASender);
  void RelaisRestaurer(TObject* ASender);
  void RelaisSuppression(TObject* ASender);
  void TitreGlisser(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);
  void AvantMouseDown(TObject* ASender, TMouseButton AButton, TShiftState AShift, int32_t AX,
                      int32_t AY);
  void DoubleClic(TObject* ASender);
  void MouseUp(TObject* ASender, TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  void AccederHint(TObject* ASender, int32_t AColonne, int32_t ALigne, const String& ANomCol,
                   int32_t& ALargeurSup, String& AResultat);
  void ForcerHint(TObject* ASender, int32_t ANumLigne, const String& ANomCol, bool& AResultat);
  void GlisserSurOrigine(TObject* ASender, TDragControlVesk* ADragInfos, TDragState AState,
                         TListCoord AOrigin, TListCoord ADestination);
  void GlisserSurDestination(TObject* ASender, TDragControlVesk* ADragInfos, TDragState AState,
                             TListCoord AOrigin, TListCoord ADestination);
  void DeposerSurOrigine(TObject* ASender, TDragControlVesk* ADragInfos,
                         TDropTargetInfo ATargetInfo, TListCoord AOrigin, TListCoord ADestination);
  void DeposerSurDestination(TObject* ASender, TDragControlVesk* ADragInfos,
                             TDropTargetInfo ATargetInfo, TListCoord AOrigin,
                             TListCoord ADestination);
  void EtatBoutonsFleches(TObject* ASender, bool& ABasEnabled, bool& AHautEnabled);
  void BoutonFlecheClick(TObject* ASender, intptr_t ATag);
  void BoutonClick(TObject* ASender);

  TKzButton* FBoutonToutVersDestination = nullptr;       // owned by the panel
  TKzButton* FBoutonToutVersOrigine = nullptr;           // owned by the panel
  TKzButton* FBoutonSelectionVersDestination = nullptr;  // owned by the panel
  TKzButton* FBoutonSelectionVersOrigine = nullptr;      // owned by the panel
  TKzSkinPanel* FPanelBoutons = nullptr;                 // owned by the panel
  TTriEvent FOnMoveItem;
  // From a double click on a list until the next press.
  bool FDoubleClicEnCours = false;
  std::unordered_map<uint32_t, String> FHints;
  TypeEnsemble<uint32_t> FElementsOrigine;
  TypeListe<uint32_t> FElementsDestination;
  TKzSkinListe* FListeOrigine = nullptr;      // owned by the panel
  TKzSkinListe* FListeDestination = nullptr;  // owned by the panel
};
