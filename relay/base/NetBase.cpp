/*
 * Holds a database together: its data items, version, identifier, file, and the endpoints it
 * communicates through. Construction has two steps: the constructor stores the collaborators, then
 * ApresConstruction builds the serialisation context, the file and command objects that take it,
 * and the session. AffecterVersion governs the content, since a change in the first two version
 * numbers drops the data items and may create new tables. Items sit in one list indexed by name,
 * and tables are listed a second time so that states can be passed on to them. Subscribers learn
 * of changes through Notifier.
 */
#include "relay/base/NetBase.h"

#include <algorithm>
#include <filesystem>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Objets/Modele/KzFactoryGUID.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Tables/PersistanceIdentsAuto.h"

namespace {

inline constexpr int32_t kAutorisationCiblesListees = 0x40000;

// Both sides are reduced to two numbers first, so a difference further along does not make
// AffecterVersion rebuild the tables.
bool PremiersNumerosEgaux(const TypeVersion& A, const TypeVersion& B) {
  return TypeVersion::Comparer(TypeVersion(A, 2, true), TypeVersion(B, 2, true)) == 0;
}

}  // namespace

// Keeps notifications reserved to listed targets (bit 0x40000) from the other peers, and forgets
// the images that go.
class TNetBase::TFiltreCibles : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
 public:
  KZ_CLASSE(TFiltreCibles, TObjetInterfacable)

  explicit TFiltreCibles(TNetBase* ABase) : TImplemente(true), FBase(ABase) {}

  void SurConnexion(const IPtr<IInterlocuteur>&) override {}
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const TGUID&, TPossede<TExceptionParametre>&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    if (FBase) FBase->RetirerCibleCommandes(AIdentifiant);
  }
  void SurTrace(const String&) override {}
  void SurErreur(const IPtr<IInterlocuteur>&, const String&, TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID& AIdCible,
                            int32_t AAutorisations, bool& AAutoriserEnvoi) override {
    // Can withdraw the permission but not grant it: a refusal already present stands, and a
    // notification without the bit passes through unchanged.
    if (FBase && AAutoriserEnvoi && (AAutorisations & kAutorisationCiblesListees))
      AAutoriserEnvoi = FBase->EstCibleCommandes(AIdCible);
  }
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

  // The filter is counted, so a holder may keep it after the database has gone. Clearing the raw
  // pointer turns later callbacks into no-ops.
  void Detacher() { FBase = nullptr; }

 private:
  TNetBase* FBase;
};

TNetBase::TNetBase(uint32_t ANumeroBase, TBaseXi* ABaseXi, uint32_t AOptions,
                   IPtr<IPersonnalisationNetBase> APersonnalisation,
                   IPtr<IInformationApplication> AInformationApplication)
    : TImplemente(false),
      FEvenements(geiPoursuivre),
      FInformationApplication(std::move(AInformationApplication)),
      FOptions(AOptions),
      FNumeroBase(ANumeroBase) {
  if (APersonnalisation) FFormats = APersonnalisation->GetListeNetFormatterClass();
  // A working copy keeps no customisation, but its file is made through it.
  FCreation = APersonnalisation;
  // Moves from the parameter, so the copies into FFormats and FCreation have to be made before it.
  if (!(AOptions & kOptionNetBaseCopieTravail)) FPersonnalisation = std::move(APersonnalisation);
  if (ABaseXi) FChiffreur = ABaseXi->Chiffreur();
  FBaseXi = ABaseXi;
  FFiltre = CreerReference<TFiltreCibles>(this);
}

void TNetBase::ApresConstruction() {
  // Attached here, so that a transactional base becomes the in-memory base's manager.
  AffecterBaseXi(FBaseXi);
  // Taken out of the member so that this reference ends with the function. Without a customisation
  // there is no context, file, command object or session, which is why other methods test those
  // members for null.
  const IPtr<IPersonnalisationNetBase> creation = std::move(FCreation);
  if (!creation) return;
  // Built before the file and command objects because both receive it.
  FContexte = creation->CreerContexteSerialisation(*this);
  if (FFormats) {
    FFichier = std::make_unique<TFichierNetBase>(*this, *FFormats, FContexte,
                                                 creation->ExtensionFichier(*this));
    FFichier->SetObservateur(creation->GetObservateurEcriture());
    FCommandes = std::make_unique<TLectureEcritureCommandesModifications>(*FFormats, FContexte,
                                                                          this);
  }
  FSession = creation->CreerSessionDeTravail(FEvenements, *this, *this);
}

TNetBase::~TNetBase() {
  // The customisation is told first, while the tables, session and endpoints are still in place.
  if (FPersonnalisation) {
    try {
      FPersonnalisation->SurDetachementBase(*this);
    } catch (const Exception&) {
      // A customisation that fails while the base goes keeps nothing from going.
    }
  }
  FSession = nullptr;
  FConvertisseurs.reset();
  FCommandes.reset();
  // Runs before the destruction event, so subscribers to that event find a database without data
  // items.
  ViderTablesNet();
  Notifier(TypeEvenementNetBase::evt_DestructionBase);
  if (FInterlocuteur && FFiltre) FInterlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(
      static_cast<IAbonneInterlocuteur*>(FFiltre.get())));
  FFiltre->Detacher();
  FInterlocuteurClient = nullptr;
  FInterlocuteur = nullptr;
  // A working copy leaves the in-memory base's endpoint alone, as LierInterlocuteur does.
  if (FBaseXi && !(FOptions & kOptionNetBaseCopieTravail))
    TSetupBaseXi::SetInterlocuteur(*FBaseXi, nullptr, nullptr);
}

IPersonnalisationNetBase& TNetBase::Personnalisation() {
  if (!FPersonnalisation) throw EExceptionNet(CreerErreur(u"Base sans personnalisation"));
  return *FPersonnalisation;
}

void TNetBase::Notifier(TypeEvenementNetBase AEvenement) {
  FEvenements.GetInvocateur<TEvenementNetBase>()->GetInvocateur()(*this, AEvenement);
}

void TNetBase::Tracer(const String& AMessage) {
  if (FInterlocuteur)
    FInterlocuteur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurTrace(AMessage);
}

// -- States

void TNetBase::EntrerEtat(int32_t AEtat) {
  // States 0 to 31 are remembered as bits, and entering one twice has no further effect. A higher
  // number, such as 40, is passed to the tables at each call but sets no bit, so SortirEtat(40)
  // does nothing.
  if (AEtat <= 31 && EstDansEtat(AEtat)) return;
  for (const IPtr<TNetXi>& table : FTables) table->EntrerEtat(AEtat);
  if (AEtat > 31) return;
  FEtats |= 1u << AEtat;
  // Mirrored in the file object, where AjouterDonnee reads it to give the same setting to items
  // added later.
  if (AEtat == kEtatNetBaseEnvoiPartiel && FFichier) FFichier->SetEnvoiPartiel(true);
}

void TNetBase::SortirEtat(int32_t AEtat) {
  // Entries are not counted: one exit ends the state however many times it was entered.
  if (AEtat > 31 || !EstDansEtat(AEtat)) return;
  FEtats &= ~(1u << AEtat);
  if (AEtat == kEtatNetBaseEnvoiPartiel && FFichier) FFichier->SetEnvoiPartiel(false);
  for (const IPtr<TNetXi>& table : FTables) table->SortirEtat(AEtat);
}

bool TNetBase::EstDansEtat(int32_t AEtat) {
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
  return AEtat >= 0 && AEtat <= 31 && ((FEtats >> AEtat) & 1);
}

bool TNetBase::LectureReplique() const {
  return ((FEtats >> kEtatNetBaseLectureFlux) & 1) &&
         !((FEtats >> kEtatNetBaseLectureFluxComplete) & 1);
}

// kEtatNetBaseCorrection1 wins over the others: with kEtatNetBaseSansCorrection also set, the
// answer is still true. Without it, only a replica read corrects, and either of the other two
// states turns that off.
bool TNetBase::LectureAvecCorrection() {
  return EstDansEtat(kEtatNetBaseCorrection1) ||
         (LectureReplique() && !EstDansEtat(kEtatNetBaseCorrection2) &&
          !EstDansEtat(kEtatNetBaseSansCorrection));
}

// -- Versions

TypeVersion TNetBase::VersionProgramme() {
  return FInformationApplication ? FInformationApplication->GetVersionApplication()
                                 : TypeVersion();
}

void TNetBase::AffecterVersion(const TypeVersion& AVersion, bool AInitiale) {
  // This test and the one for a new identifier compare with the version held before the call, so
  // both must precede the assignment to FVersion.
  if (AInitiale && !LectureReplique() && !AVersion.Numeros.empty() &&
      TypeVersion::Comparer(AVersion, FVersion) != 0 && !FConvertisseurs)
    FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
  const bool changement = !PremiersNumerosEgaux(AVersion, FVersion);
  // A new identifier is drawn only when a version was already held and the new one has a later
  // VersionMillesime; going back keeps the identifier.
  if (changement && !FVersion.Numeros.empty() &&
      TypeVersion::Comparer(FVersion.VersionMillesime(), AVersion.VersionMillesime()) < 0 &&
      !(FOptions & kOptionNetBaseGarderIdentifiant))
    NouvelIdentifiant(true);
  FVersion = AVersion;
  if (AInitiale) {
    FVersionOuverture = AVersion;
    FVersionDerniereEcriture = AVersion;
  }
  // A difference beyond the second number updates the versions above but keeps the existing
  // tables.
  if (!changement) return;
  ViderTablesNet();
  const TypeVersion deux(AVersion, 2, true);
  // Only two numbers are examined, so 0.0.7 counts as no version: the database stays without
  // tables and its opening and last-write versions are cleared.
  if (deux.Numeros[0] != 0 || deux.Numeros[1] != 0) {
    CreerTables();
  } else {
    FVersionOuverture = {};
    FVersionDerniereEcriture = {};
  }
}

// -- Identity

String TNetBase::GetIdentifiant() {
  // The identifier reads as empty during a save to a stream, although FIdentifiant itself is kept.
  return EstDansEtat(kEtatNetBaseSauvegardeFlux) ? String() : FIdentifiant;
}

void TNetBase::SetIdentifiant(const String& AIdentifiant) {
  FIdentifiant = AIdentifiant;
  if (FBaseXi) TSetupBaseXi::SetIdentifiant(*FBaseXi, AIdentifiant);
}

void TNetBase::NouvelIdentifiant(bool ANotifier) {
  SetIdentifiant(TKzFactoryGUID::CreateGUID());
  if (ANotifier) Notifier(TypeEvenementNetBase::evt_ChangementIdentifiantBase);
}

bool TNetBase::AffecterNom(const String& ANom, bool ASansFichier) {
  String nom = ANom;
  // Only a bare name is resolved against the current directory. One that already contains a slash,
  // such as "data/x", is kept as given even though it is relative.
  if (!nom.empty() && nom.find(u'/') == String::npos)
    nom = DepuisUtf8(std::filesystem::absolute(EnUtf8(nom)).string());
  if (ASansFichier || !FFichier) {
    FNom = nom;
    return true;
  }
  const String ancien = FFichier->GetNomFichier();
  // A true result is treated as a refusal: the former name is put back, and FNom and the
  // subscribers are left untouched.
  if (FFichier->SetNomFichier(nom, true)) {
    FFichier->SetNomFichier(ancien, true);
    return false;
  }
  const String avant = FNom;
  FNom = FFichier->GetNomFichier();
  if (FNom != avant) Notifier(TypeEvenementNetBase::evt_NomBaseChange);
  return true;
}

uint8_t TNetBase::GetGenreApplication() {
  return FInformationApplication
             ? static_cast<uint8_t>(FInformationApplication->GetGenreApplication())
             : kGenreApplicationIndefini;
}

// -- Data items

void TNetBase::AjouterDonnee(IPtr<TCustomNetDonnee> ADonnee) {
  // The index is taken before the push_back that ends this method, so size() is the position the
  // item is about to occupy. A second item with the same name takes over the lookup, and the
  // earlier one stays reachable by position only.
  FDonneesParNom[ADonnee->GetNomDonnee()] = FDonnees.size();
  // Commands find their target by name in the context.
  if (FContexte) FContexte->SetObjet(ADonnee->GetNomDonnee(), ADonnee.get());
  if (auto* table = dynamic_cast<TNetXi*>(ADonnee.get())) FTables.push_back(IPtr<TNetXi>(table));
  if (FFichier && FFichier->GetEnvoiPartiel()) ADonnee->SetEnvoiPartiel(true);
  FDonnees.push_back(std::move(ADonnee));
}

void TNetBase::PersistanceIdentsSeuls(TXiClientServeur_& ATable) {
  ATable.SetPersistanceXi(CreerReference<TPersistanceBidonPourIdentsAuto>(&ATable));
}

void TNetBase::ViderTablesNet() {
  // Tables are counted and may outlive this list, so they are cut off from the converters and
  // their persistence before being released.
  for (const IPtr<TNetXi>& table : FTables) {
    table->SetConvertisseurs(nullptr);
    table->DetacherPersistance();
  }
  FTables.clear();
  // A name is cleared only while it still denotes the item being dropped, so an entry since
  // rebound to another object survives. This has to happen before FDonnees gives up its
  // references.
  if (FContexte)
    for (const IPtr<TCustomNetDonnee>& donnee : FDonnees)
      if (TObject* objet = nullptr;
          FContexte->TryGetObjet(donnee->GetNomDonnee(), objet) && objet == donnee.get())
        FContexte->SetObjet(donnee->GetNomDonnee(), nullptr);
  FDonnees.clear();
  FDonneesParNom.clear();
}

IPtr<INetDonnee> TNetBase::GetNetDonnee(int32_t AIndex) {
  // A negative index becomes a huge unsigned value, so at() raises for it just as for one past the
  // end.
  return FDonnees.at(static_cast<size_t>(AIndex));
}

IPtr<INetDonnee> TNetBase::NetDonneeParNom(StringView ANom) {
  const auto it = FDonneesParNom.find(String(ANom));
  if (it == FDonneesParNom.end()) return nullptr;
  TCustomNetDonnee* donnee = FDonnees[it->second].get();
  // The file layer asks for each block it reads: the tables left without one are noted so.
  if (EstDansEtat(kEtatNetBaseLectureDonnees))
    if (auto* table = dynamic_cast<TNetXi*>(donnee); table && table->Table())
      FTablesLues.insert(table->Table());
  return IPtr<INetDonnee>(donnee);
}

IPtr<IGestionSecretChiffrementSymetrique> TNetBase::GetGestionSecret() {
  return FChiffreur ? FChiffreur->GetGestionSecret() : nullptr;
}

void TNetBase::SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) {
  if (FChiffreur) FChiffreur->SetGestionSecret(std::move(AGestion));
}

void TNetBase::EcrireParametres(IBinaryFormatter&) {}
void TNetBase::LireParametres(IBinaryFormatter&) {}

void TNetBase::FinLectureParametres() {
  Notifier(TypeEvenementNetBase::evt_FinLectureParametresBase);
}

// -- Endpoints

void TNetBase::AffecterBaseXi(TBaseXi* ABaseXi) {
  FBaseXi = ABaseXi;
  LierInterlocuteur();
}

// The client endpoint is preferred when there is one, except while a simulation is in progress,
// when the database's own endpoint serves.
IInterlocuteur* TNetBase::InterlocuteurLie() const {
  return (!FInterlocuteurClient || FProfondeurSimulation > 0 ? FInterlocuteur
                                                             : FInterlocuteurClient)
      .get();
}

// The dispatcher comes from FInterlocuteur even when the client endpoint is chosen. That holds
// because a client endpoint is not kept without FInterlocuteur: both Affecter methods below
// enforce it.
void TNetBase::LierInterlocuteur() {
  if (!FBaseXi || (FOptions & kOptionNetBaseCopieTravail)) return;
  IPtr<IInterlocuteur> choisi(InterlocuteurLie());
  TSetupBaseXi::SetInterlocuteur(
      *FBaseXi, choisi,
      choisi ? &FInterlocuteur->GetGestionnaireInvocateursMultiples() : nullptr);
}

void TNetBase::AffecterInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur) {
  const IPtr<IInterface> filtre(static_cast<IAbonneInterlocuteur*>(FFiltre.get()));
  if (FInterlocuteur) FInterlocuteur->GetAbonnes()->Retirer(filtre);
  FInterlocuteur = std::move(AInterlocuteur);
  if (FInterlocuteur) FInterlocuteur->GetAbonnes()->Ajouter(filtre);
  if (!FInterlocuteur) FInterlocuteurClient = nullptr;
  LierInterlocuteur();
}

void TNetBase::AffecterInterlocuteurClient(IPtr<IInterlocuteur> AInterlocuteur) {
  FInterlocuteurClient = FInterlocuteur ? std::move(AInterlocuteur) : nullptr;
  LierInterlocuteur();
}

// The list stays sorted and free of duplicates, as the binary searches require. With targets 1 and
// 3, adding 2 finds the position of 3 and inserts before it; adding 2 again finds it present and
// changes nothing.
void TNetBase::AjouterCibleCommandes(const TGUID& AId) {
  const auto it = std::lower_bound(FCiblesCommandes.begin(), FCiblesCommandes.end(), AId);
  if (it == FCiblesCommandes.end() || *it != AId) FCiblesCommandes.insert(it, AId);
}

bool TNetBase::EstCibleCommandes(const TGUID& AId) const {
  return std::binary_search(FCiblesCommandes.begin(), FCiblesCommandes.end(), AId);
}

void TNetBase::RetirerCibleCommandes(const TGUID& AId) {
  const auto it = std::lower_bound(FCiblesCommandes.begin(), FCiblesCommandes.end(), AId);
  if (it != FCiblesCommandes.end() && *it == AId) FCiblesCommandes.erase(it);
}

// -- Controller, locks, flush

void TNetBase::AffecterControleur(IPtr<IEcrivainDirectCommandesModifications> ADirect,
                                  IPtr<INotifiantCommandesModifications>) {
  FControlee = ADirect != nullptr;
}

void TNetBase::VerrouillerMAJ() {
  if (FCommandes) FCommandes->VerrouillerMAJ();
  if (FPersonnalisation) FPersonnalisation->SurVerrouillageMAJ(*this);
}

// Base number 0 is never simulated; any other is, until it enters
// kEtatNetBaseModificationsReelles.
bool TNetBase::ModificationsSimulees() {
  return FNumeroBase != 0 && !EstDansEtat(kEtatNetBaseModificationsReelles);
}

// Only the first request since the last Flush gets true, so a caller can schedule one flush for
// several requests.
bool TNetBase::DemanderFlush() {
  if (FFlushDemande) return false;
  FFlushDemande = true;
  return true;
}

void TNetBase::Flush() {
  // Cleared before anything can return or raise, so that a new request is accepted even after a
  // flush that failed.
  FFlushDemande = false;
  if (!FFichier || !FFichier->CommandesEcrites()) return;
  try {
    FFichier->ViderTampons();
  } catch (const EExceptionEcritureFichierPhysique&) {
    // After a physical write error the base is closed before the failure is raised again as one
    // that requires the server to stop. Other exceptions pass through with the base left open.
    FermerBase(true);
    throw EExceptionArretServeurNecessaire(CreerErreur(u"Erreur écriture fichier : Flush"));
  }
}
