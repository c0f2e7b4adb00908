#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

class TContenuSelec;
class TContenuSelecEnum;
class TKzButton;
class TKzFlatBoutonImage;
class TKzSkinData;
class TKzSkinPanel;
class TListeSelec;
class TPanel;

enum TypeOptionSelec : uint8_t {
  cSelecModale,               // ShowModal; never closed by losing the focus
  cSelecResterSurPerteFocus,  // a non-modal form stays when it loses the focus or hides
  cSelecAutodetruire,         // a non-modal showing returns at once; closing frees the form
  cSelecDetruireContenu,      // the form frees the frame's content with itself
  cSelecResizeable,
  cSelecAvecBoutonFermer,  // no "Valider"; the cancel button reads "Fermer" and validates first
  cSelecSansAdapterHauteur,
  cSelecSansAdapterLargeur
};
KZ_DECRIRE_ENUMERATION(TypeOptionSelec, cSelecModale, cSelecResterSurPerteFocus, cSelecAutodetruire,
                       cSelecDetruireContenu, cSelecResizeable, cSelecAvecBoutonFermer,
                       cSelecSansAdapterHauteur, cSelecSansAdapterLargeur)
using TypeOptionsSelec = TEnsembleDe<TypeOptionSelec>;

enum TypeResultatActionCustom : uint8_t {
  cActionNeutre,
  cActionMajGarderSelection,
  cActionMajOublierSelection
};
// Gets the client rectangle of the frame's list.
using TypeActionCustom = std::function<TypeResultatActionCustom(const TRect&)>;

// The small window in which the console asks the user to choose lines: one selection frame shown
// with a content, "Valider", "Annuler" (or "Fermer") and an optional custom button. It opens beside
// the rectangle or control it was called from, inside the work area of that monitor, follows the
// size its frame asks for and answers a modal result: 1 validated, 2 cancelled or closed, 3 the
// content refused or the application ended. It is its frame's container; the frame is its own,
// the content its caller's unless cSelecDetruireContenu. Main thread.
class TKzSelec : public TImplemente<TKzSkinForm, IContainerListeSelec> {
 public:
  KZ_CLASSE(TKzSelec, TKzSkinForm)
  // Skin 1's form given ASkinData; ARectProtege on the screen, empty for none.
  TKzSelec(TCleComposant ACle, TComponent* AOwner, StringView ATitre, TKzSkinData* ASkinData,
           const TRect& ARectProtege);
  // Owned by the dialogs' parent form, with skin 1 of the skin service.
  static TKzSelec* CreerAvecRect(StringView ATitre, const TRect& ARectProtege);
  // Beside AControle's screen rectangle; null: no rectangle.
  static TKzSelec* CreerSousControle(StringView ATitre, TControl* AControle);

  TPanel* PanelBoutons = nullptr;
  TKzButton* BoutonFermer = nullptr;
  TKzButton* BoutonValider = nullptr;
  TKzButton* BoutonCustom = nullptr;
  TKzFlatBoutonImage* BoutonAide = nullptr;
  // Receives the frame; its caption shows instead of an empty list.
  TKzSkinPanel* PanelPrincipal = nullptr;

  TListeSelec* GetListeSelection() const { return FListeSelection; }
  TypeOptionsSelec GetOptionsSelec() const { return FOptionsSelec; }
  // BoutonCustom shows ACaption, hidden when empty.
  void DefinirActionCustom(StringView ACaption, TypeActionCustom AAction);
  // A control shown beside the list, aligned AAlign (alNone without control); not owned: it
  // survives the form.
  void AjouterControleParallele(TControl* AControle, TAlign AAlign, bool AMesurer);

  // The content attached and the form shown; 3 unshown when the content does not load.
  int32_t Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptions,
                   TypeOptionsListeSelec AOptionsListe);
  // The enumeration dialog's showing: ANombre lines, ASelection checked; it always waits for the
  // answer. The checked lines ascending, none when cancelled.
  std::vector<int32_t> ExecuterEnumeration(TContenuSelecEnum* AContenu, int32_t ANombre,
                                           const std::vector<int32_t>& ASelection,
                                           int32_t& AModalResult, TypeOptionsSelec AOptionsFiche,
                                           TypeOptionsListeSelec AOptionsListe);
  // Closes with AModalResult, unless modal: its loop ends then.
  void Fermer(int32_t AModalResult);

  // Beside FRectProtege (right and below, moved back into the work area), then FRectProtege
  // forgotten.
  void PlacerPresDuRect();
  // The form moved or shortened (the frame with it, never below AHauteurMin) to fit the work
  // area; whether it fits.
  bool AjusterHauteurEcran(int32_t AHauteurMin);
  // The room the client area spends around the frame.
  TSize GetTailleEncadrement() const;
  int32_t GetLargeurBordures() const;
  int32_t GetHauteurBordures() const;
  int32_t GetLargeurBoutons() const;
  bool GetRedimensionnee() const { return FRedimensionnee; }

  // IContainerListeSelec
  void NotifierChangementSelection(IListeSelec* AListe) override;
  void NotifierValidation(IListeSelec* AListe, TypeEtatValidation AEtat) override;
  void NotifierModification(IListeSelec*, int32_t, int32_t) override {}
  void NotifierEdition(IListeSelec* AListe, bool AEnEdition) override;
  void DemanderTaille(IListeSelec* AListe, int32_t ALargeur, int32_t AHauteur) override;

  void BoutonValiderClick(TObject* ASender);
  void BoutonFermerClick(TObject* ASender);
  void BoutonCustomClick(TObject* ASender);

 protected:
  void InitialiserFiche() override;
  void ApresCreation() override;
  void SurAffichage() override;
  void PositionnerFiche() override;
  bool ReferenceEstModale() override;
  bool AutoriserAscenseurs() override { return false; }
  void WndProc(TMessage& AMessage) override;
  void AfterConstruction() override;
  void AvantDestruction() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  TKzButton* CreerBouton(StringView ACaption, TNotifyEvent AClic);
  int32_t Afficher();
  // The frame's content reloaded; the form closes with 3 when the reload is abandoned.
  void ActualiserListe(bool AGarderSelection);
  void Redimensionner(bool AMesurer, bool AGarderHauteur);
  void AjusterTailleClient(int32_t AHauteurMin, int32_t ALargeur, int32_t AHauteur);
  void MesurerControleParallele();
  // The work area of the form's monitor: its parent's form's, else nearest FRectProtege, else
  // the dialogs' parent's.
  TRect ZoneTravailSelec() const;
  void KzSkinFormActivate(TObject* ASender);
  void KzSkinFormArrondieDeactivate(TObject* ASender);
  void KzSkinFormArrondieClose(TObject* ASender, TCloseAction& AAction);
  void SelecCanResize(TObject* ASender, int32_t& ALargeur, int32_t& AHauteur, bool& AResize);
  void KzSkinFormConstrainedResize(TObject* ASender, int32_t& AMinLargeur, int32_t& AMinHauteur,
                                   int32_t& AMaxLargeur, int32_t& AMaxHauteur);
  void KzSkinFormResize();

  TListeSelec* FListeSelection = nullptr;
  TypeOptionsSelec FOptionsSelec;
  TRect FRectProtege{};
  int32_t FLargeurControle = 0;
  int32_t FHauteurControle = 0;
  int32_t FLargeurDemandee = 0;
  TControl* FControleParallele = nullptr;
  int32_t FHauteurInitialeControle = 0;
  int32_t FLargeurInitialeControle = 0;
  TAlign FAlignControle = alNone;
  bool FChargee = false;
  bool FRedimensionnee = false;
  TypeActionCustom FActionCustom;
  bool FHauteurAjustee = false;
  // The size changes the form makes itself are not the user's: its OnResize is off meanwhile.
  bool FSuivreTaille = false;
  // Placed beside its rectangle: the base form's first placement keeps it there.
  bool FPlaceePresDuRect = false;
  bool FLiberationDemandee = false;
  TKzSkinData* FDonneesSkin;
};
