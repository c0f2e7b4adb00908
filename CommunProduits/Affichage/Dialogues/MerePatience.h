#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/InterfacesAttente.h"
#include "CommunProduits/Affichage/Controles/JaugeInfinie.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dialogues/DesactivateurFenetres.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"

// The console's wait window: a small borderless skinned form with a title, "Veuillez
// patienter.", an animated gauge and, when allowed, "Interrompre". While it shows, the other
// windows are disabled. It never closes itself: the user may only drag it and press
// "Interrompre", which the operation's owner polls. Main thread.

// Told by a wait window when it is destroyed.
class IFabriqueMerePatience : public IInterface {
 public:
  static constexpr TGUID IID{"{5EFEF9F8-0B04-4E2B-94AD-B0E97A4BE0F4}"};
  using Parent = IInterface;

  virtual void FenetreDetruite(const TGUID& AIdentifiant) = 0;
};

class TKzMerePatience
    : public TImplemente<TKzSkinForm, IProgressable, IRequeteFenetreDesactivable> {
 public:
  KZ_CLASSE(TKzMerePatience, TKzSkinForm)
  // A null disabler: the window makes its own and disables at each showing; an empty caption
  // shows "Traitement en cours...".
  TKzMerePatience(TCleComposant ACle, TComponent* AOwner,
                  IPtr<IDesactivateurFenetres> ADesactivateur,
                  IPtr<IFabriqueMerePatience> AFabrique, const TGUID& AIdentifiant,
                  StringView ACaption, TKzPatienceOptions AOptions);

  // Shown with its gauge running; the interruption forgotten.
  void Afficher();
  void Masquer() { Hide(); }
  void SetChangeTitre(StringView ATexte) { SetTitre(ATexte); }
  void SetTexteInfo(StringView ATexte);
  void SetOptions(TKzPatienceOptions AOptions);
  TKzPatienceOptions GetOptions() const { return FOptions; }
  void SetValeurMin(int32_t AValeur);
  void SetValeurMax(int32_t AValeur);
  int32_t GetValeurMin() const { return FValeurMin; }
  int32_t GetValeurMax() const { return FValeurMax; }
  // Counts down with KZPODecroissant; kept within the bounds.
  void Incrementer(int32_t APas);
  // Pumps the messages first while not interrupted, so that a pending click is seen.
  bool Interruption();
  void NettoyerInterruption() { FInterrompu = false; }
  // Freed now, or when pumping, hidden now and released once the pump returns: the window is
  // still on the stack of its own call.
  void Liberer();

  TKzLabel* GetLabelTitre() const { return FLabelTitre; }
  TKzLabel* GetLabelPatientez() const { return FLabelPatientez; }
  TKzButton* GetBoutonInterrompre() const { return FBoutonInterrompre; }
  TKzGaugeInfinie* GetJauge() const { return FJaugeInfinie; }
  const TGUID& GetIdentifiant() const { return FIdentifiant; }

  // IProgressable
  void Demarrer(int32_t AMaximum) override;
  void Progresser(int32_t APas, int32_t AAjoutMaximum) override;
  void SetTitre(StringView ATitre) override;
  int32_t GetValeur() override { return FValeur; }
  void SetValeur(int32_t AValeur) override;
  void SetSablier(bool AValeur) override;
  // IRequeteFenetreDesactivable: never disabled with the others.
  bool NePasDesactiver() override { return true; }
  bool EstModale() override { return false; }

 protected:
  // The application's messages, processed now.
  virtual void Pomper();
  // The gauge's values; with KZPOAfficherRestant what remains.
  virtual void MettreAJourJauge();
  void ApresCreation() override;
  void PositionnerFiche() override;
  void Peindre(TCanvas& ACanvas) override;
  void WndProc(TMessage& AMessage) override;
  void AvantDestruction() override;

 private:
  void ConstruireControles();
  void MettreAJourAffichage();
  void AppliquerDispositionCompacte();
  void RafraichirProgression();
  void InterrompreClick(TObject* ASender);
  // Refused while shown.
  void SurDemandeFermeture(TObject* ASender, bool& ACanClose);
  void PomperSurveille();

  TKzLabel* FLabelTitre = nullptr;
  TKzButton* FBoutonInterrompre = nullptr;
  TKzGaugeInfinie* FJaugeInfinie = nullptr;
  TKzLabel* FLabelPatientez = nullptr;
  TKzSkinPanel* FPanelPlaceBoutonStatique = nullptr;

  IPtr<IDesactivateurFenetres> FDesactivateur;
  bool FDesactiverALAffichage = false;
  IPtr<IFabriqueMerePatience> FFabrique;
  TGUID FIdentifiant;
  String FTexteInitial;
  TKzPatienceOptions FOptions;
  bool FInterrompu = false;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  int32_t FValeur = 0;
  String FTexteInfo;
  String FTitre;
  int32_t FPompages = 0;
  bool FLibererApresPompage = false;
};
