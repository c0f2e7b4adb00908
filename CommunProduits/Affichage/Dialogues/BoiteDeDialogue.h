#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// The skinned modal dialog wrapping any control (a frame, a panel) above a row of standard
// buttons: it sizes itself around the control and answers the modal result of the button that
// closed it. Main thread.

enum TKzBDBouton : uint8_t {
  KzBAucun,
  KzBYes,
  KzBYesToAll,
  KzBNo,
  KzBNoToAll,
  KzBCancel,
  KzBOK,
  KzBRetry,
  KzBVoirDonnees,
  KzBExtraireDonnees,
  KzBFermer,
  KzBCreer,
  KzBInterrompre,
  KzBExporter,
  KzBRappErr,
  KzBSuppression,
  KzBInfo
};
inline constexpr int32_t kNombreBoutonsDialogue = KzBInfo + 1;

KZ_DECRIRE_ENUMERATION(TKzBDBouton, KzBAucun, KzBYes, KzBYesToAll, KzBNo, KzBNoToAll, KzBCancel,
                       KzBOK, KzBRetry, KzBVoirDonnees, KzBExtraireDonnees, KzBFermer, KzBCreer,
                       KzBInterrompre, KzBExporter, KzBRappErr, KzBSuppression, KzBInfo)
using TKzBDBoutons = TEnsembleDe<TKzBDBouton>;

// The platform's values the layer does not name.
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

class TKzCustomBoiteDeDialogue : public TKzSkinForm {
 public:
  KZ_CLASSE(TKzCustomBoiteDeDialogue, TKzSkinForm)
  // AControle is parented to the dialog, not owned; null gives a 300 x 100 dialog (96 dpi).
  TKzCustomBoiteDeDialogue(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons,
                           StringView ATitre, TControl* AControle);

  // Shows the dialog modally; AAttendre is for the derived boxes. Read BoutonPresse afterwards.
  virtual void Executer(bool AAttendre);
  // Before each showing by Executer.
  virtual void PreparerAffichage() {}
  // The result of BoutonPresse, whatever the form's ModalResult.
  TModalResult ShowModal();
  static TModalResult BoutonVersModalResult(TKzBDBouton ABouton);
  static const String& LegendeBouton(TKzBDBouton ABouton);

  TKzBDBoutons GetBoutons() const { return FBoutons; }
  // The buttons made again, read left to right in the enumeration's order, right-aligned 6
  // pixels apart; no button hides the band.
  void SetBoutons(TKzBDBoutons ABoutons);
  // The control gets this size, kept from then on.
  void SetTailleControle(int32_t AWidth, int32_t AHeight);
  // The client area around the control (at least 450 x 80 at 96 dpi with AAvecMinimum).
  void AjusterTaille(bool AAvecMinimum);
  // The handler a button's click calls before closing the dialog (not for KzBAucun).
  void SetClicBouton(TKzBDBouton ABouton, const TNotifyEvent& AEvenement);
  // The button's focus, else the band's; a refusal is ignored.
  void FocaliserBouton(TKzBDBouton ABouton);

  // Null where the button is absent.
  TKzButton* GetBouton(TKzBDBouton ABouton) const { return FBoutonsCrees.at(ABouton); }
  TKzSkinPanel* GetPanneauBoutons() const { return FPanneauBoutons; }
  TControl* GetControle() const { return FControle; }
  int32_t GetEspacement() const { return FEspacement; }
  // The button that closed the dialog; KzBAucun at first and after the close box.
  TKzBDBouton BoutonPresse = KzBAucun;

 protected:
  // A header above the control; none here.
  virtual void CreerEntete() {}
  virtual int32_t HauteurEntete() { return 0; }
  virtual void SetTitre(StringView ATitre) { SetCaption(ATitre); }

  // The building steps that call the derived boxes' overrides.
  void InitialiserFiche() override;
  void ApresCreation() override;
  void SurAffichage() override;
  void WndProc(TMessage& AMessage) override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void ClicBouton(TObject* ASender);
  void Fermer(TKzBDBouton ABouton);
  // From the right of the band, 6 pixels apart (96 dpi).
  void PlacerBoutons();
  void CalculerLargeurMinimale();
  int32_t HauteurBandeBoutons() const;

  TControl* FControle;  // not owned
  TKzBDBoutons FBoutonsInitiaux;
  String FTitreInitial;
  TKzBDBoutons FBoutons;
  TKzSkinPanel* FPanneauBoutons = nullptr;
  std::array<TKzButton*, kNombreBoutonsDialogue> FBoutonsCrees{};
  std::array<TNotifyEvent, kNombreBoutonsDialogue> FClics{};
  TPoint FTailleControle{0, 0};
  bool FAjustementAutomatique = true;
  int32_t FEspacement = 3;
};

// The general dialog: single-bordered; framed in the line colour when made borderless.
class TKzBoiteDeDialogueGenerale : public TKzCustomBoiteDeDialogue {
 public:
  KZ_CLASSE(TKzBoiteDeDialogueGenerale, TKzCustomBoiteDeDialogue)
  TKzBoiteDeDialogueGenerale(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons,
                             StringView ATitre, TControl* AControle);

 protected:
  void Peindre(TCanvas& ACanvas) override;
};

// The nearest dialog among the control's parents; null when none.
TKzCustomBoiteDeDialogue* GetBoiteDeDialogueParente(TControl* AControl);
