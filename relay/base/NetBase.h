#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "relay/base/Commandes/LectureEcritureCommandes.h"
#include "relay/base/Fichier/Convertisseurs.h"
#include "relay/base/InterfacesPersonnalisationNetBase.h"
#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/NetXi.h"

// States of a database besides those the file layer looks at (InfosNetBase.h).
inline constexpr int32_t kEtatNetBaseEcriture = 1;
inline constexpr int32_t kEtatNetBaseCreation = 2;           // the file is created when missing
inline constexpr int32_t kEtatNetBaseConversionForcee = 3;
inline constexpr int32_t kEtatNetBaseEnvoiPartiel = 5;
inline constexpr int32_t kEtatNetBaseCreationSiAbsent = 6;
inline constexpr int32_t kEtatNetBaseLectureFluxComplete = 8;  // with 7: not a replica read
inline constexpr int32_t kEtatNetBaseCorrectionSecondePasse = 9;
inline constexpr int32_t kEtatNetBaseLectureFichiers = 11;
inline constexpr int32_t kEtatNetBaseEcritureFichier = 12;
inline constexpr int32_t kEtatNetBaseChargee = 13;
inline constexpr int32_t kEtatNetBaseSansCorrection = 16;
inline constexpr int32_t kEtatNetBaseCorrection1 = 17;
inline constexpr int32_t kEtatNetBaseCorrection2 = 18;
inline constexpr int32_t kEtatNetBaseCorrection3 = 19;
inline constexpr int32_t kEtatNetBaseCorrection4 = 20;
inline constexpr int32_t kEtatNetBaseCorrection5 = 21;
inline constexpr int32_t kEtatNetBaseModificationsReelles = 24;

// Options of a database object.
inline constexpr uint32_t kOptionNetBaseCopieTravail = 1;
inline constexpr uint32_t kOptionNetBaseGarderIdentifiant = 2;

// Options of TNetBase::Ecrire.
inline constexpr uint32_t kEcritureBloc = 1;
inline constexpr uint32_t kEcritureVersFlux = 2;
inline constexpr uint32_t kEcritureGarderSession = 4;
inline constexpr uint32_t kEcritureSansControle = 8;
inline constexpr uint32_t kEcritureNotifierAvant = 16;
inline constexpr uint32_t kEcritureNotifierApres = 32;

// Flags of TNetBase::LireBaseDepuisStream.
inline constexpr uint32_t kLectureFluxReplique = 1;   // state 8 is not entered
inline constexpr uint32_t kLectureFluxAgglomere = 2;  // the image is one sized block

// The user whose customisation files go with an open or a save.
struct TypeUtilisateurNetBase {
  uint8_t Genre = 0;
  uint32_t Ident = 0;
  uint8_t GenreClient = 0;
};

// Receives the base to fill before the initial articles of a new base are made.
using TypeInitialisationNetBase = std::function<void(TNetBase&)>;
// Receives the source formatter once the image is read, to read what follows it.
using TypeReceveurFluxNetBase = std::function<void(IBinaryFormatter&)>;

// One open database of the engine: its persisted tables (TNetXi) over an in-memory base of tables
// (TBaseXi, not owned), read from and written to one file (TFichierNetBase, owned) or a stream.
// It holds the state set, the versions, the identifier, the name, the event dispatcher
// (TEvenementNetBase) and the registry of data items, and asks its customisation
// (IPersonnalisationNetBase) for everything a kind of database decides. Made by CreerNetBase;
// owned by its creator. One thread.
class TNetBase : public TImplemente<TObjetInterfacable, IInfosNetBase, IControleBase> {
 public:
  KZ_CLASSE(TNetBase, TObjetInterfacable)

  TNetBase(uint32_t ANumeroBase, TBaseXi* ABaseXi, uint32_t AOptions,
           IPtr<IPersonnalisationNetBase> APersonnalisation,
           IPtr<IInformationApplication> AInformationApplication);
  ~TNetBase() override;
  TNetBase(const TNetBase&) = delete;
  TNetBase& operator=(const TNetBase&) = delete;

  // -- States
  void EntrerEtat(int32_t AEtat) override;
  void SortirEtat(int32_t AEtat);
  bool EstDansEtat(int32_t AEtat) override;
  uint32_t GetEtats() const { return FEtats; }
  bool EstChargee() const { return (FEtats >> kEtatNetBaseChargee) & 1; }
  bool LectureReplique() const;
  bool LectureAvecCorrection() override;

  // -- Versions. Three comparisons: plain order, the first two numbers, the vintage.
  TypeVersion GetVersion() override { return FVersion; }
  const TypeVersion& GetVersionOuverture() const { return FVersionOuverture; }
  const TypeVersion& GetVersionDerniereEcriture() const { return FVersionDerniereEcriture; }
  TypeVersion VersionProgramme() override;
  virtual void AffecterVersion(const TypeVersion& AVersion, bool AInitiale);
  void AffecterVersion(const TypeVersion& AVersion) override { AffecterVersion(AVersion, true); }
  bool AccepteCommandesSurConversion() override { return false; }

  // -- Identity
  String GetIdentifiant() override;
  void SetIdentifiant(const String& AIdentifiant) override;
  void NouvelIdentifiant(bool ANotifier);
  const String& GetNom() const { return FNom; }
  // A name without folder is made absolute. False when the file refuses it (the old name stays).
  bool AffecterNom(const String& ANom, bool ASansFichier = false);
  uint32_t GetNumeroBase() const { return FNumeroBase; }
  uint32_t GetOptions() override { return FOptions; }
  TypeModeOuvertureFichier GetModeOuverture() const { return FModeOuverture; }
  TBaseXi* GetBaseXi() const { return FBaseXi; }
  TFichierNetBase* GetFichier() const { return FFichier.get(); }
  IPersonnalisationNetBase* GetPersonnalisation() const { return FPersonnalisation.get(); }
  const IPtr<IInformationApplication>& GetInformationApplication() const {
    return FInformationApplication;
  }
  TGestionnaireInvocateursMultiples& GetEvenements() { return FEvenements; }
  // Where the subscribers of command replays are: the bound endpoint's dispatcher, else the
  // base's own.
  TGestionnaireInvocateursMultiples& GestionnaireCommandes() {
    TGestionnaireInvocateursMultiples* xi = FBaseXi ? FBaseXi->GestionnaireInvocateurs() : nullptr;
    return xi ? *xi : FEvenements;
  }
  TLectureEcritureCommandesModifications* GetLectureEcritureCommandes() const {
    return FCommandes.get();
  }
  const IPtr<IContexteSerialisation>& GetContexteSerialisation() const { return FContexte; }
  void SetGestionResultatVerrouillageDefaut(IPtr<IGestionResultatVerrouillageFichier> AGestion) {
    FGestionVerrouillageDefaut = std::move(AGestion);
  }

  // -- Data items
  void AjouterDonnee(IPtr<TCustomNetDonnee> ADonnee);
  const std::vector<IPtr<TNetXi>>& Tables() const { return FTables; }
  // The persisted table of the in-memory table TXi, when its version has come: a TNet made of
  // this base, the in-memory table and AArguments. Else the in-memory table only hands out
  // Idents, and the result is null.
  template <class TNet, class TXi, class... A>
  TNet* CreerTableNet(const TypeVersion& AVersionMinimale, A&&... AArguments) {
    TXi* table = FBaseXi ? FBaseXi->TableDeClasse<TXi>() : nullptr;
    if (table && TypeVersion::Comparer(FVersion, AVersionMinimale) >= 0) {
      IPtr<TNet> net = CreerReference<TNet>(static_cast<IInfosNetBase*>(this), table,
                                            std::forward<A>(AArguments)...);
      net->SetConvertisseurs(FConvertisseurs.get());
      AjouterDonnee(IPtr<TCustomNetDonnee>(net.get()));
      return net.get();
    }
    if (table) PersistanceIdentsSeuls(*table);
    return nullptr;
  }

  // -- Events and notifications
  void Notifier(TypeEvenementNetBase AEvenement);
  // The endpoint that carries this base's notifications, and the one set for a client.
  void AffecterInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur);
  void AffecterInterlocuteurClient(IPtr<IInterlocuteur> AInterlocuteur);
  const IPtr<IInterlocuteur>& GetInterlocuteur() const { return FInterlocuteur; }
  const IPtr<IInterlocuteur>& GetInterlocuteurClient() const { return FInterlocuteurClient; }
  // Set by the instantiator that publishes the base.
  bool EstPubliee() const { return FPubliee; }
  void SetPubliee(bool APubliee) { FPubliee = APubliee; }
  // The peers to which notifications reserved to listed targets may go (bit 0x40000).
  void AjouterCibleCommandes(const TGUID& AId);
  bool EstCibleCommandes(const TGUID& AId) const;
  void RetirerCibleCommandes(const TGUID& AId);
  // Trace lines of the engine, to the subscribers of the own interlocutor.
  void Tracer(const String& AMessage);

  // -- Command controller
  virtual void AffecterControleur(IPtr<IEcrivainDirectCommandesModifications> ADirect,
                                  IPtr<INotifiantCommandesModifications> ANotifiant);
  bool EstControlee() override { return FControlee; }
  bool ControleurActif() override { return FControleurActif; }
  void ActiverControleur(bool AActif) override { FControleurActif = AActif; }
  void VerrouillerMAJ();

  virtual bool ModificationsSimulees();
  virtual bool TransactionEnCours() { return false; }
  bool DemanderFlush();
  virtual void Flush();

  // -- Reading (NetBaseLecture.cpp)
  IPtr<IResultat> LireBaseDepuisFichiers(const String& ANom,
                                         std::vector<TypeModeOuvertureFichier> AModes,
                                         IProgression* AProgression,
                                         const TypeUtilisateurNetBase& AUtilisateur,
                                         bool ARenouveler,
                                         IGestionResultatVerrouillageFichier* AGestionVerrouillage,
                                         IVerificationRecuperationBackup* ARecuperation);
  IPtr<IResultat> LireBaseDepuisStream(IBinaryFormatter& ASource, IBinaryFormatter* AParametres,
                                       IProgression* AProgression, uint32_t AFlags,
                                       const TypeReceveurFluxNetBase& AReceveur,
                                       IPtr<IInterface> AFournisseurArticlesInitiaux);
  void PreparerContenu() override;
  IPtr<IResultat> InitialiserInfosUtilisateur();

  // -- Writing (NetBaseEcriture.cpp)
  IPtr<IResultat> NouvelleBase(const TypeInitialisationNetBase& AInitialisation, bool ACharger);
  IPtr<IResultat> CreerFichiersBase(const String& ANom,
                                    std::vector<TypeModeOuvertureFichier> AModes,
                                    IProgression* AProgression,
                                    IGestionResultatVerrouillageFichier* AGestionVerrouillage,
                                    const TypeUtilisateurNetBase& AUtilisateur);
  IPtr<IResultat> CreerBase(const String& ANom, std::vector<TypeModeOuvertureFichier> AModes,
                            const TypeInitialisationNetBase& AInitialisation,
                            IProgression* AProgression, const TypeUtilisateurNetBase& AUtilisateur,
                            IGestionResultatVerrouillageFichier* AGestionVerrouillage);
  // AParametres: 0 no user customisation, 1 when the base keeps them, 2 always. ANotification:
  // 0, 1 or 2, the file's write observer told before or after.
  IPtr<IResultat> Enregistrer(const TypeUtilisateurNetBase& AUtilisateur,
                              IProgression* AProgression, uint8_t AMode, uint8_t AParametres,
                              uint8_t ANotification);
  IPtr<IResultat> EnregistrerFichier(IProgression* AProgression, uint8_t AMode,
                                     uint8_t ANotification);
  // The whole base into its file (AFormateur null) or into AFormateur; options kEcriture*.
  IPtr<IResultat> Ecrire(TFichierReseau* AFormateur, uint32_t AOptions, uint8_t AMode,
                         TDateTime ADate, IProgression* AProgression);
  // Never raises: every failure is the result.
  IPtr<IResultat> EnregistrerCopieSous(const String& ANom, uint8_t AMode,
                                       bool ACopierFichiersUtilisateurs, bool ASupprimerExistants,
                                       TDateTime ADate);
  virtual bool SupprimerFichiers();
  virtual void Fermer(bool ASauverParametres, const TypeUtilisateurNetBase& AUtilisateur,
                      IProgression* AProgression);
  void FermerBase(bool ASignaler);
  bool VerifierValiditeFichiersOuverts(bool ARouvrir);
  void CopierFichierDansFormateur(IBinaryFormatter& AFormateur, bool AAvecTaille);
  // The database file (unless AFichier names it) and, with AAvecUtilisateurs, the files of the
  // user folder.
  std::vector<String> ListerFichiersBase(const String& ANom, bool AAvecUtilisateurs,
                                         bool ASansFichierBase);
  void ChargerPersonnalisationsUtilisateur(const TypeUtilisateurNetBase& AUtilisateur,
                                           IProgression* AProgression);
  void LirePersonnalisationsUtilisateur(IBinaryFormatter& AFormateur, IProgression* AProgression);
  void SauverPersonnalisationsUtilisateur(const String& ANomBase,
                                          const TypeUtilisateurNetBase& AUtilisateur,
                                          IProgression* AProgression);

  // -- IInfosNetBase, for the file layer
  TypeProduitMorvane GetProduit() override { return FProduit; }
  void SetProduit(TypeProduitMorvane AProduit) override { FProduit = AProduit; }
  uint8_t GetGenreApplication() override;
  TypePaysDistribution GetPays() override { return FPays; }
  void SetPays(TypePaysDistribution APays) override { FPays = APays; }
  uint32_t GetFlags() override { return FFlags; }
  void SetFlags(uint32_t AFlags) override { FFlags = AFlags; }
  IPtr<IGestionSecretChiffrementSymetrique> GetGestionSecret() override;
  void SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) override;
  int32_t NombreNetDonnees() override { return static_cast<int32_t>(FDonnees.size()); }
  IPtr<INetDonnee> GetNetDonnee(int32_t AIndex) override;
  IPtr<INetDonnee> NetDonneeParNom(StringView ANom) override;
  void EcrireParametres(IBinaryFormatter& AFormateur) override;
  void LireParametres(IBinaryFormatter& AFormateur) override;
  void FinLectureParametres() override;
  void TenirFormateurLecture(TNetFormatter*) override {}

 protected:
  // Set-up steps after construction (CreerNetBase).
  virtual void ApresConstruction();
  // Hooks of a kind of database; neutral here.
  virtual void CreerTables() { CreerTablesDerivees(); }
  virtual void CreerTablesDerivees() {}
  virtual void AffecterBaseXi(TBaseXi* ABaseXi);
  virtual IPtr<IResultat> AvantLectureDonnees() { return nullptr; }
  virtual IPtr<IResultat> ApresLectureDonnees(IProgression*) { return nullptr; }
  virtual void SurChargement() {}
  virtual IPtr<IResultat> ControlerApresLecture(int32_t) { return nullptr; }
  virtual void SurNouvelleBase() {}
  // The verdict on a file examined before an open: -1 refuses (AMessage set), 0 leaves it to the
  // status, another value accepts.
  virtual int32_t VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage);
  virtual bool AParametresUtilisateurs(bool AEnLecture) {
    (void)AEnLecture;
    return false;
  }
  virtual void AvantEcriture(bool AVersFormateur) { (void)AVersFormateur; }
  virtual bool AvantLectureFichiers() { return true; }
  virtual int32_t VerifierVersionApresLecture(const TypeVersion&, IProgression*) { return 1; }
  virtual void ApresEchecOuverture() {}
  virtual void LibererContenu(bool ASignaler);
  virtual IPtr<IResultat> InitialiserInfosUtilisateurSpecifique() { return nullptr; }
  virtual void LireParametresUtilisateurs(IBinaryFormatter&, IProgression*) {}
  virtual IPtr<IResultat> EcrireParametresUtilisateurs(IBinaryFormatter& AFormateur);
  virtual IPtr<IResultat> AvantChargementParametresUtilisateurs(IProgression*) { return nullptr; }
  virtual IPtr<IResultat> ApresChargementParametresUtilisateurs() { return nullptr; }
  // A base of the same class over the same in-memory base, to write a copy.
  virtual TPossede<TNetBase> CreerCopieTravail();
  // The endpoint chosen for the in-memory base, re-evaluated on every change.
  void LierInterlocuteur();
  IInterlocuteur* InterlocuteurLie() const;
  int32_t FProfondeurSimulation = 0;

 private:
  template <class T, class... A>
  friend TPossede<T> CreerNetBase(A&&... AArguments);
  class TFiltreCibles;

  // Debug builds check that the base stays on the thread that made it.
  bool SurThreadProprietaire() const { return std::this_thread::get_id() == FThread; }
  void PersistanceIdentsSeuls(TXiClientServeur_& ATable);
  void ViderTablesNet();
  IPersonnalisationNetBase& Personnalisation();
  // Reading steps.
  void ExaminerFichier(bool ARenouveler);
  void OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& AModes,
                      IGestionResultatVerrouillageFichier* AGestionVerrouillage,
                      IVerificationRecuperationBackup* ARecuperation);
  void LireDonnees(IPtr<IResultat>& AResultat, uint8_t ARenouvellement,
                   std::unique_ptr<TFichierReseau> ASource, IProgression* AProgression);
  void LireEtMettreAJourVersion(IPtr<IResultat>& AResultat, uint8_t ARenouvellement,
                                std::unique_ptr<TFichierReseau> ASource,
                                IProgression* AProgression);
  void AfficherProgressionLecture(IProgression* AProgression);
  IPtr<IResultat> LireBaseAvecCorrection(const String& ANom,
                                         const std::vector<TypeModeOuvertureFichier>& AModes,
                                         IProgression* AProgression,
                                         const TypeUtilisateurNetBase& AUtilisateur,
                                         bool ARenouveler,
                                         IGestionResultatVerrouillageFichier* AGestionVerrouillage,
                                         IVerificationRecuperationBackup* ARecuperation);
  std::vector<TypeModeOuvertureFichier> ModesOuverture(
      std::vector<TypeModeOuvertureFichier> AModes);
  // The locked file's content, copied into memory for a read.
  std::unique_ptr<TFichierReseau> CopieFichierVerrouille();

  std::thread::id FThread = std::this_thread::get_id();
  TGestionnaireInvocateursMultiples FEvenements;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IPersonnalisationNetBase> FPersonnalisation;
  IPtr<IPersonnalisationNetBase> FCreation;  // until the set-up steps ran
  const TListeNetFormatterClass* FFormats = nullptr;
  IPtr<IContexteSerialisation> FContexte;
  std::unique_ptr<TFichierNetBase> FFichier;
  std::unique_ptr<TLectureEcritureCommandesModifications> FCommandes;
  IPtr<ISessionDeTravail> FSession;
  IPtr<IGestionResultatVerrouillageFichier> FGestionVerrouillageDefaut;
  std::unique_ptr<TDictionnaireConvertisseurs> FConvertisseurs;
  std::vector<TGUID> FCiblesCommandes;  // sorted
  IPtr<TFiltreCibles> FFiltre;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IInterlocuteur> FInterlocuteurClient;
  TBaseXi* FBaseXi = nullptr;
  IPtr<TChiffreurBase> FChiffreur;
  std::vector<IPtr<TCustomNetDonnee>> FDonnees;
  std::map<String, size_t> FDonneesParNom;
  std::vector<IPtr<TNetXi>> FTables;
  std::set<const TXiClientServeur_*> FTablesLues;  // during a read
  String FNom;
  String FIdentifiant;
  TypeVersion FVersion;
  TypeVersion FVersionOuverture;
  TypeVersion FVersionDerniereEcriture;
  TypeProduitMorvane FProduit{};
  TypePaysDistribution FPays{};
  uint32_t FFlags = 0;
  uint32_t FEtats = 0;
  uint32_t FOptions;
  uint32_t FNumeroBase;
  TypeModeOuvertureFichier FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  bool FFlushDemande = false;
  bool FPubliee = false;
  bool FControlee = false;
  bool FControleurActif = false;
};

// A state of a database for a scope, unless it was set already.
class TEtatNetBaseTemporaire {
 public:
  TEtatNetBaseTemporaire(TNetBase& ABase, int32_t AEtat, bool AEntrer = true)
      : FBase(ABase), FEtat(AEtat), FEntre(AEntrer && !ABase.EstDansEtat(AEtat)) {
    if (FEntre) FBase.EntrerEtat(FEtat);
  }
  ~TEtatNetBaseTemporaire() {
    if (FEntre) FBase.SortirEtat(FEtat);
  }
  TEtatNetBaseTemporaire(const TEtatNetBaseTemporaire&) = delete;
  TEtatNetBaseTemporaire& operator=(const TEtatNetBaseTemporaire&) = delete;

 private:
  TNetBase& FBase;
  int32_t FEtat;
  bool FEntre;
};

// The in-memory base's change notifications held back as one batch for a scope.
class TLotNotificationsXi {
 public:
  explicit TLotNotificationsXi(TBaseXi* ABase) : FBase(ABase) {
    if (FBase) FBase->Publisher().InhiberEvenementsBase();
  }
  ~TLotNotificationsXi() {
    if (FBase) FBase->Publisher().DesinhiberEvenementsBase();
  }
  TLotNotificationsXi(const TLotNotificationsXi&) = delete;
  TLotNotificationsXi& operator=(const TLotNotificationsXi&) = delete;

 private:
  TBaseXi* FBase;
};

// Makes a database object and runs its set-up steps, so that they use the overrides of T.
template <class T, class... A>
TPossede<T> CreerNetBase(A&&... AArguments) {
  TPossede<T> base = CreerPossede<T>(std::forward<A>(AArguments)...);
  static_cast<TNetBase*>(base.get())->ApresConstruction();
  return base;
}
