#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/KzSelec.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The choosers and result views of the HTTP-client configuration: selection-form contents that
// read and write only through IConfigClientsHttp, their lines reloaded from it after each change,
// and the two testers of the choosers' "Tester" button. Main thread.

// "\"<texte>\" n'est pas une adresse bien formée." unless ATexte reads as a URL.
bool VerifierAdresseBienFormee(StringView ATexte);

// A chooser's lines, one text each, with in-place adding, renaming and deleting.
class TContenuSelecConfigHttp : public TContenuSelec {
 public:
  KZ_CLASSE(TContenuSelecConfigHttp, TContenuSelec)
  explicit TContenuSelecConfigHttp(IPtr<IConfigClientsHttp> AConfig);

  const std::vector<String>& Lignes() const { return FLignes; }
  IConfigClientsHttp& Config() const { return *FConfig; }

  bool Charger(TListeSelec* AListe, TypeLignesSelec& ALignesCochees,
               TypeLignesSelec& ALignesDecochees, int32_t& ANombreLignes,
               bool AConserverSelection) override;
  TypeEtatCoche GetEtatCocheInitial(TListeSelec* AListe, int32_t ALigne) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  bool EditerCellule(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol,
                     int32_t& ALigne) override;
  bool AutoriserSuppression(TListeSelec* AListe, const TypeLignesSelec& ALignes,
                            String& AMessage) override;
  bool Supprimer(TListeSelec* AListe, const TypeLignesSelec& ALignes) override;
  bool EstNonEditable(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override;

  // The in-place editor on the list (200 characters); tests replace it.
  virtual bool SaisirTexte(TListeSelec* AListe, String& ATexte);
  // Reads the lines again from the configuration.
  void Recharger();
  // Adds or renames (AAncien empty: adds) with the typed text trimmed; an empty text is ignored.
  bool Ecrire(StringView AAncien, StringView ATexte);

 protected:
  virtual std::vector<String> LireLignes() = 0;
  virtual bool EstMarquee(const String& ALigne) = 0;
  virtual bool Modifiable(const String&) { return true; }
  virtual bool VerifierAdresses() const { return false; }
  virtual void Ajouter(StringView ATexte) = 0;
  virtual void Renommer(StringView AAncien, StringView ANouveau) = 0;
  virtual void SupprimerLignes(std::span<const String> ALignes) = 0;
  // The lines of ALignes that exist.
  std::vector<String> TextesDe(const TypeLignesSelec& ALignes) const;

  IPtr<IConfigClientsHttp> FConfig;
  std::vector<String> FLignes;
};

// The program's HTTP (AHttps false) or HTTPS proxy: one empty line (no proxy), then the known ones.
class TContenuSelecProxy : public TContenuSelecConfigHttp {
 public:
  KZ_CLASSE(TContenuSelecProxy, TContenuSelecConfigHttp)
  TContenuSelecProxy(IPtr<IConfigClientsHttp> AConfig, bool AHttps);

  bool Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
               const TypeLignesSelec& ALignesDecochees) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  // The line's proxy, empty for the first.
  String ProxyDeLigne(int32_t ALigne) const;
  void ValiderLigne(int32_t ALigne);

 protected:
  std::vector<String> LireLignes() override;
  bool EstMarquee(const String& ALigne) override;
  bool Modifiable(const String& ALigne) override;
  void Ajouter(StringView ATexte) override { FConfig->AjouterProxyConnu(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override;
  void SupprimerLignes(std::span<const String> ALignes) override {
    FConfig->SupprimerTabProxiesConnus(ALignes);
  }

 private:
  String ProxyCourant();
  const bool FHttps;
};

// The direct-access servers, with check boxes: the checked lines are the program's exceptions.
class TContenuSelecException : public TContenuSelecConfigHttp {
 public:
  KZ_CLASSE(TContenuSelecException, TContenuSelecConfigHttp)
  using TContenuSelecConfigHttp::TContenuSelecConfigHttp;

  bool Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
               const TypeLignesSelec& ALignesDecochees) override;
  // The lines of ALignes (in list order) as the program's exceptions.
  void ValiderLignes(TypeLignesSelec ALignes);

 protected:
  std::vector<String> LireLignes() override { return FConfig->GetTabExceptionsProxiesConnues(); }
  bool EstMarquee(const String& ALigne) override;
  bool Modifiable(const String& ALigne) override {
    return FConfig->PeutSupprimerExceptionProxiesConnue(ALigne);
  }
  void Ajouter(StringView ATexte) override { FConfig->AjouterExceptionProxiesConnue(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override {
    FConfig->RenommerExceptionProxiesConnue(AAncien, ANouveau);
  }
  void SupprimerLignes(std::span<const String> ALignes) override {
    FConfig->SupprimerTabExceptionsProxiesConnues(ALignes);
  }
};

// The known automatic-configuration addresses.
class TContenuSelecUrlConfig : public TContenuSelecConfigHttp {
 public:
  KZ_CLASSE(TContenuSelecUrlConfig, TContenuSelecConfigHttp)
  using TContenuSelecConfigHttp::TContenuSelecConfigHttp;

  bool Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
               const TypeLignesSelec& ALignesDecochees) override;
  void ValiderLigne(int32_t ALigne);

 protected:
  std::vector<String> LireLignes() override { return FConfig->GetTabUrlConfigProxiesConnues(); }
  bool EstMarquee(const String& ALigne) override;
  bool VerifierAdresses() const override { return true; }
  void Ajouter(StringView ATexte) override { FConfig->AjouterUrlConfigProxiesConnue(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override {
    FConfig->RenommerUrlConfigProxiesConnue(AAncien, ANouveau);
  }
  void SupprimerLignes(std::span<const String> ALignes) override {
    FConfig->SupprimerTabUrlConfigProxiesConnues(ALignes);
  }
};

// A selection form that remembers the request of a better configuration.
class TKzSelecAvecMeilleureConfiguration : public TKzSelec {
 public:
  KZ_CLASSE(TKzSelecAvecMeilleureConfiguration, TKzSelec)
  using TKzSelec::TKzSelec;
  bool MeilleureConfigurationDemandee = false;
};

// The test addresses with the results of a test: address, state, detail, proxy used.
class TContenuSelecResultat : public TContenuSelecConfigHttp {
 public:
  KZ_CLASSE(TContenuSelecResultat, TContenuSelecConfigHttp)
  TContenuSelecResultat(IPtr<IConfigClientsHttp> AConfig,
                        TypeTabResultatsTestsConfigClientsHttp AResultats);

  // Option bits: 0 the proxy column, 1 the button "Chercher une meilleure configuration".
  // Whether that button was pressed.
  static bool AfficherResultats(const IPtr<IConfigClientsHttp>& AConfig, StringView ATitre,
                                const TypeTabResultatsTestsConfigClientsHttp& AResultats,
                                uint8_t AOptions);
  // The state column's 96-dpi width: 70, or what its longest state needs beside its picture.
  static int32_t LargeurColonneEtat(TListeSelec& AListe,
                                    const TypeTabResultatsTestsConfigClientsHttp& AResultats);
  static constexpr int32_t kLargeurColonneEtat = 70;

  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  String GetTexteTitre(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ATitre) override;
  String GetTexteTitreCourt(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ATitre) override {
    return GetTexteTitre(AListe, ACol, ATitre);
  }
  TGraphic* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override;
  bool EditerCellule(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol,
                     int32_t& ALigne) override;
  // The picture's name of a state.
  static const char16_t* NomImageEtat(TypeEtatTestConfigClientsHttp AEtat);
  // Whether the line's result carries traces: they were written and opened, and nothing else is
  // done. Called for an edit with Shift and Ctrl held.
  bool OuvrirTracesAutoProxy(int32_t ALigne);

 protected:
  std::vector<String> LireLignes() override { return FConfig->GetTabUrlTest(); }
  bool EstMarquee(const String&) override { return false; }
  bool Modifiable(const String& ALigne) override;
  bool VerifierAdresses() const override { return true; }
  void Ajouter(StringView ATexte) override { FConfig->AjouterUrlTest(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override {
    FConfig->RenommerUrlTest(AAncien, ANouveau);
  }
  void SupprimerLignes(std::span<const String> ALignes) override {
    FConfig->SupprimerTabUrlTest(ALignes);
  }

 private:
  const TypeResultatTestConfigClientsHttp* ResultatDe(int32_t ALigne) const;
  TypeTabResultatsTestsConfigClientsHttp FResultats;
};

// Proposals of better configurations, one HTML text each; validating applies the chosen one.
class TContenuSelecProposition : public TContenuSelec {
 public:
  KZ_CLASSE(TContenuSelecProposition, TContenuSelec)
  TContenuSelecProposition(IPtr<IConfigClientsHttp> AConfig,
                           TypeTabPropositionsModifConfigClientsHttp APropositions);

  static void AfficherPropositions(const IPtr<IConfigClientsHttp>& AConfig,
                                   const TypeTabPropositionsModifConfigClientsHttp& APropositions);
  static String TexteProposition(const TypePropositionModifConfigClientsHttp& AProposition);

  bool Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
               const TypeLignesSelec& ALignesDecochees) override;
  bool Charger(TListeSelec* AListe, TypeLignesSelec& ALignesCochees,
               TypeLignesSelec& ALignesDecochees, int32_t& ANombreLignes,
               bool AConserverSelection) override;
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ALigne) override {
    return ALigne == 0 ? cEtatCoche : cEtatDecoche;
  }
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  // The lines are drawn as the HTML they are.
  bool GetOptionsAffichageCellule(TListeSelec*, int32_t, int32_t,
                                  TypeOptionsAffichageCellule& AOptions) override {
    AOptions.AfficherHtml(false);
    return true;
  }
  bool EstNonEditable(TListeSelec*, int32_t, int32_t) override { return true; }
  void AppliquerLigne(int32_t ALigne);

 private:
  IPtr<IConfigClientsHttp> FConfig;
  TypeTabPropositionsModifConfigClientsHttp FPropositions;
};

// The "Tester" button of the proxy chooser and of the address chooser.
class TTesteurProxy {
 public:
  TTesteurProxy(IPtr<IConfigClientsHttp> AConfig, IPtr<IAttente> AAttente, TKzSelec* ASelec,
                TContenuSelecProxy* AContenu)
      : FConfigHttp(std::move(AConfig)),
        FAttente(std::move(AAttente)),
        FSelec(ASelec),
        FContenuSelec(AContenu) {}
  // Nothing unless exactly one line is selected.
  void Tester(const TypeLignesSelec& ASelection);

 private:
  IPtr<IConfigClientsHttp> FConfigHttp;
  IPtr<IAttente> FAttente;
  TKzSelec* FSelec;
  TContenuSelecProxy* FContenuSelec;
};

class TTesteurUrlConfig {
 public:
  TTesteurUrlConfig(IPtr<IConfigClientsHttp> AConfig, IPtr<IAttente> AAttente, TKzSelec* ASelec,
                    TContenuSelecUrlConfig* AContenu)
      : FConfigHttp(std::move(AConfig)),
        FAttente(std::move(AAttente)),
        FSelec(ASelec),
        FContenuSelec(AContenu) {}
  void Tester(const TypeLignesSelec& ASelection);

 private:
  IPtr<IConfigClientsHttp> FConfigHttp;
  IPtr<IAttente> FAttente;
  TKzSelec* FSelec;
  TContenuSelecUrlConfig* FContenuSelec;
};

// The three choosers, each a modal selection form on AControle; whether it was validated.
bool ChoisirProxy(const IPtr<IConfigClientsHttp>& AConfig, const IPtr<IAttente>& AAttente,
                  TControl* AControle, bool AHttps);
bool ChoisirExceptions(const IPtr<IConfigClientsHttp>& AConfig, TControl* AControle);
bool ChoisirUrlConfig(const IPtr<IConfigClientsHttp>& AConfig, const IPtr<IAttente>& AAttente,
                      TControl* AControle);

// AAppel's answer, a wait window titled ATitre shown meanwhile.
template <class F>
auto SousPatience(StringView ATitre, F AAppel) {
  IPtr<IProgression> patience =
      CreerProgressionPatience({TKzPatienceOption::KzPOInfinie}, String(ATitre));
  patience->Afficher();
  struct TFin {
    IPtr<IProgression>& P;
    ~TFin() { P->Masquer(); }
  } fin{patience};
  return AAppel();
}

// Both Shift and Ctrl held now.
bool ShiftEtCtrlEnfonces();

// The automatic-proxy traces of a test written, in UTF-8, to "TracesAutoProxy.log" in the user's
// own runtime folder (0700; the file replaced whole, 0600); the file's path, empty on failure.
String EcrireTracesAutoProxy(StringView ATraces);
// Where the program writes what the user opens; tests replace it (empty: OuvrirDansBureau).
using TOuvertureFichier = std::function<bool(StringView AChemin)>;
void DefinirOuvertureFichier(TOuvertureFichier AOuverture);
