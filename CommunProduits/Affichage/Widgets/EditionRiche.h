#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/FenetreInfoBulle.h"
#include "CommunProduits/Affichage/Controles/InterfacesDialogueOrthographe.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"

// The console's multi-line text input: a plain-text rich edit drawing its own frame, with an
// optional caption band on top and a footer (character counter, caret against the limit, line
// break reminder, overwrite label, settings button). It holds its limit on typing, pasting and
// changes by code and says so in a tip at the caret; it can grow with its text; links in the text
// are underlined and open on a click (http, https and mailto only). Half a second after typing
// stops, the text goes to the spell-checker service (TSpellVesk) and the errors are underlined:
// repeated words dotted, others wavy. Its context menu offers the suggestions and the edit
// commands; the settings menu the dictionaries. Main thread.

// Window timers of the control.
inline constexpr UINT_PTR kTimerVerification = 100;
inline constexpr UINT_PTR kTimerHauteur = 101;
inline constexpr UINT_PTR kTimerInfo = 102;

// What the settings menu's "Dictionnaires personnalisés" opens instead of the custom-dictionaries
// editor (a test's stand-in); null gives the editor back. Main thread.
using TOuvreurDictionnairesPersonnalises = std::function<void(TComponent* AProprietaire)>;
void DefinirOuvreurDictionnairesPersonnalises(TOuvreurDictionnairesPersonnalises AOuvreur);

// A link found in the text: [Debut, Fin) in the control's positions.
struct TLienTexte {
  int32_t Debut = 0;
  int32_t Fin = 0;
  String Adresse;
  bool operator==(const TLienTexte&) const = default;
};
// The runs beginning with "http://", "https://", "mailto:" or "www." up to the next blank, in a
// text whose line breaks count one position each.
std::vector<TLienTexte> TrouverLiens(StringView ATexte);

class TKzSpellRichEdit : public TCustomRichEdit {
 public:
  KZ_CLASSE(TKzSpellRichEdit, TCustomRichEdit)
  TKzSpellRichEdit(TCleComposant ACle, TComponent* AOwner);
  ~TKzSpellRichEdit() override;

  using TCustomRichEdit::Perform;

  // A text longer than MaxLength is cut first.
  void SetCaption(StringView ACaption) override;
  // The counter follows.
  void SetMaxLength(int32_t AMaxLength) override;

  // --- Text
  String GetTexte();
  void SetTexte(StringView ATexte);
  void SetTexteSansEvenement(StringView ATexte);
  // GetTexte cut to LongueurMaxSouple characters (a line break counting one).
  String GetTexteLimite();
  bool EstModifie() const { return FEtatEdition != 0; }
  // A line break counts one.
  int32_t NombreCaracteres();
  // MaxLength when set, else LongueurMaxSouple.
  int32_t Limite() const;

  // --- Properties
  bool GetAutoTrim() const { return FAutoTrim; }
  void SetAutoTrim(bool AValeur);
  bool SpellCheckingVesk = true;
  const String& GetCaptionBande() const { return FCaption; }
  void SetCaptionBande(StringView ACaption);
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValeur);
  bool GetShowCharCount() const { return FShowCharCount; }
  void SetShowCharCount(bool AValeur);
  bool GetShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool AValeur);
  int32_t GetMaxVisibleLines() const { return FMaxVisibleLines; }
  void SetMaxVisibleLines(int32_t AValeur);
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  void SetReadOnly(bool AValeur);
  bool EnableURLs = true;
  bool ShowURLHint = true;
  int32_t LongueurMaxSouple = 0;
  const String& GetTexteIndicatif() const { return FTexteIndicatif; }
  void SetTexteIndicatif(StringView ATexte);
  // The entry "Afficher le correcteur avancé" (the spelling dialog's own edit clears it).
  bool AutoriserCorrecteurAvance = true;

  TOnCountCharProc OnCountChar;
  TNotifyEvent OnEndEdit;
  TNotifyEvent OnKillFocus;

  // --- What the frame shows
  bool ModeRemplacement() const { return FRemplacement; }
  bool PiedVisible();
  // A band's height: |font height| + 4.
  int32_t HauteurBande();
  int32_t HauteurLigne();
  const TCountCharInfo& Compteur() const { return FCompteur; }
  // The settings button's rectangle in window coordinates; empty when not shown.
  TRect RectangleBoutonParametres();
  TInfoTipWindow* FenetreInfo() const { return FFenetreInfo; }
  bool InfoAffichee() const { return FFenetreInfo && FFenetreInfo->Showing(); }
  const std::vector<TLienTexte>& Liens() const { return FLiens; }
  // Height of the text for ALignes lines (AutoSize's rule).
  void AjusterHauteur(bool ALignePlus = false);

  // --- Spelling
  bool VerifierOrthographe();
  void ProgrammerVerification();
  bool VerificationProgrammee() const { return FMinuterieVerification.EnCours(); }
  const std::vector<TSpellingErrorRec>& Erreurs() const { return FErreurs; }
  bool ErreurSuivante(TSpellingErrorRec& AErreur);
  std::vector<String> GetSuggestions(uint32_t& AGenre);
  bool RemplacerSelection(StringView ATexte, bool AGarderCurseur);
  bool MotSousCurseur(int32_t& ADebut, int32_t& AFin, String& AMot);
  // The context menu filled for the screen point (-1, -1: from the keyboard), as it will show;
  // false when the inherited menu runs instead.
  bool PreparerMenuContextuel(TPoint AEcran);
  TKzPopupMenu* MenuContextuel() const { return FMenuContextuel; }
  TKzPopupMenu* MenuParametres() const { return FMenuParametres; }
  // The items kept by role.
  TMenuItem* ItemAjouterDictionnaire() const { return FItemAjouter; }
  TMenuItem* ItemEffacerDoublon() const { return FItemDoublon; }
  TMenuItem* ItemParametres() const { return FItemParametres; }
  TMenuItem* ItemCorrecteurAvance() const { return FItemCorrecteur; }
  TMenuItem* ItemDictionnaireActif() const { return FItemDictionnaireActif; }
  void ConstruireMenuParametres();
  void PlacerItemsParametres();
  // The footer button's click: re-activation asked, or the settings menu.
  void CliquerBoutonParametres();
  // The custom-dictionaries editor, then a check scheduled.
  void OuvrirDictionnairesPersonnalises(TObject* ASender = nullptr);
  // The folder of the installed dictionaries, then a check at once.
  void OuvrirLangues(TObject* ASender = nullptr);
  // A left-button release (AApresDoubleClic: the press was a double click's), a key's release.
  TDelegue<void(TObject* ASender, bool AApresDoubleClic)> OnRelachementSouris;
  TKeyEvent OnKeyUp;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& AMessage) override;
  void Change() override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void TaperControle(char16_t ACaractere) override;
  void Saisir(StringView ATexte) override;
  LRESULT CodeDialogue() override;
  void AvantDestruction() override;

 private:
  // --- Frame and footer (EditionRiche.cpp)
  void CalculerCadre(TRect& AClient);
  void PeindreCadre(HDC ADc, bool AFondSeul);
  void PeindrePied(TCanvas& ACanvas);
  bool PeindreIndicatif(HDC ADc);
  void RepeindreCadre();
  void ChangerCadre();
  void ActualiserCouleur();
  void CalculerCompteur();
  TColor CouleurCompteur(TypeMemoFontColor ACouleur);
  void MesurerLigne();
  void DemanderHauteur();
  // --- Limits (EditionRiche.cpp)
  bool LimiteAtteinte();
  void AfficherInfo(StringView ATexte);
  void RetirerInfo();
  void SurTimerInfo();
  void AppliquerLimite();
  void CollerPressePapiers();
  void QuitterEdition(bool AAvecKillFocus);
  // --- Links (EditionRicheLiens.cpp)
  void ActualiserLiens();
  void MarquerLiens();
  const TLienTexte* LienA(int32_t APosition) const;
  void SourisLien(TMessage& AMessage);
  // --- Spelling (EditionRicheOrthographe.cpp)
  void CreerMenus();
  void MarquerErreurs();
  void AjouterSuggestions();
  void OuvrirCorrecteurAvance();
  void ChoisirDictionnaire(TObject* ASender);
  void SurAjouterDictionnaire(TObject* ASender);
  void SurEffacerDoublon(TObject* ASender);
  void SurSuggestion(TObject* ASender);
  void SurEditionMenu(TObject* ASender);
  void SurCorrecteurAvance(TObject* ASender);
  void MontrerMenuContextuel(LPARAM APoint);

  bool FAutoTrim = true;
  String FCaption;
  bool FShowCaption = false;
  bool FShowCharCount = true;
  bool FShowBorder = true;
  int32_t FMaxVisibleLines = 0;
  bool FAutoSize = false;
  String FTexteIndicatif;
  bool FIndicatifPeint = false;

  uint8_t FEtatEdition = 0;  // 0 untouched, 1 edited, 2 end of edit reported
  bool FRemplacement = false;
  TCountCharInfo FCompteur;
  bool FCompteurLongueurChangee = false;
  int32_t FHauteurLigne = 0;
  String FDernierTexte;
  String FTexteSauve;
  bool FTexteSauveDefini = false;

  TInfoTipWindow* FFenetreInfo = nullptr;  // owned by the control
  TPoint FDecalageInfo;
  int32_t FEcouleInfo = 0;
  TMinuterieFenetre FMinuterieInfo{*this, kTimerInfo};
  TMinuterieFenetre FMinuterieHauteur{*this, kTimerHauteur};
  TMinuterieFenetre FMinuterieVerification{*this, kTimerVerification};
  bool FAjustementEnCours = false;
  bool FCadreAChanger = false;

  std::vector<TLienTexte> FLiens;
  String FHintHorsLien;
  bool FSurLien = false;

  std::vector<TSpellingErrorRec> FErreurs;
  bool FMarquage = false;
  String FMotMenu;
  int32_t FDebutMotMenu = -1;
  int32_t FFinMotMenu = -1;
  TKzPopupMenu* FMenuContextuel = nullptr;  // owned by the control
  TKzPopupMenu* FMenuParametres = nullptr;  // owned by the control
  TMenuItem* FItemAjouter = nullptr;
  TMenuItem* FItemDoublon = nullptr;
  TMenuItem* FItemParametres = nullptr;
  TMenuItem* FItemAnnuler = nullptr;
  TMenuItem* FItemCouper = nullptr;
  TMenuItem* FItemCopier = nullptr;
  TMenuItem* FItemColler = nullptr;
  TMenuItem* FItemSupprimer = nullptr;
  TMenuItem* FItemToutSelectionner = nullptr;
  TMenuItem* FItemCorrecteur = nullptr;
  TMenuItem* FItemDictionnaireActif = nullptr;
  std::vector<TMenuItem*> FItemsTemporaires;
  std::vector<String> FSuggestionsMenu;  // by the suggestion items' Tag
  // The tag and display name of each dictionary item, by its Tag.
  std::vector<std::pair<String, String>> FLanguesMenu;
  bool FDoubleClic = false;
  bool FBoutonSurvole = false;
  bool FBoutonEnfonce = false;
};
