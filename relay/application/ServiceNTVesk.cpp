/*
 * Links the relay to systemd while keeping the vocabulary of a Windows service: start pending,
 * running, stop pending, stopped. TSingletonServiceNTVesk forwards to one process-wide host,
 * created by its Demarrer and destroyed by Finaliser. The host reports each state through
 * sd_notify, and a thread asks for more time while the stop lasts. The stop reason is kept outside
 * the host and becomes the exit code at finalisation. Without the service switch the host exists
 * but reports nothing.
 */
#include "relay/application/ServiceNTVesk.h"

#include <systemd/sd-daemon.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "CommunProduits/Application/ModeService.h"
#include "CommunProduits/Application/Traduction/FichierIni.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/Evenement.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(ServiceNTVesk, ErreurInitialisation, u"Erreur d'initialisation du service.");

namespace {

enum class TypeEtatService : uint8_t { Aucun, DemarrageEnCours, Demarre, ArretEnCours, Arrete };

constexpr int64_t kPeriodeSignalementMs = 1000;
constexpr int64_t kDureeSignalementMaxMs = 200000;
// Well above the signalling period, so one late report does not let the extension run out.
constexpr uint32_t kProlongationMinMs = 5000;

// One datagram to $NOTIFY_SOCKET; false when there is none or it could not go.
bool Notifier(const std::string& AAffectations) { return sd_notify(0, AAffectations.c_str()) > 0; }

// Repeats the stop-pending report, on a copy of the status, until its event or its deadline.
class TThreadSignalementStatusEnCours final : public TKzThread {
 public:
  KZ_CLASSE(TThreadSignalementStatusEnCours, TKzThread)
  explicit TThreadSignalementStatusEnCours(uint32_t AAttenteMs)
      : TKzThread(nullptr, false),
        FProlongationUs(std::string("EXTEND_TIMEOUT_USEC=") +
                        std::to_string(uint64_t{std::max(AAttenteMs, kProlongationMinMs)} * 1000)),
        FEcheance(Horloge().Tick() + kDureeSignalementMaxMs) {}

  // The event must be signalled before the wait; in the other order the wait would last until the
  // thread gave up by itself.
  void Arreter() {
    FFin.Signaler();
    AttendreFin();
  }

 protected:
  void Execute() override {
    // The timed wait is both the pause between reports and the stop test, so Arreter does not have
    // to sit out a full period. The first extension goes out after one period, and a failed
    // notification ends the thread.
    while (!Horloge().AttendreEvenement(FFin, kPeriodeSignalementMs)) {
      if (Horloge().Tick() > FEcheance || !Notifier(FProlongationUs)) return;
    }
  }

 private:
  // Microseconds, as systemd expects: a wait of 3000 ms is raised to 5000 and gives 5000000, while
  // 20000 ms gives 20000000. The product is computed on 64 bits because a 32-bit one would
  // overflow above about 4294967 ms.
  const std::string FProlongationUs;
  // Fixed at construction, so the reports stop after about 200 seconds even if nobody calls
  // Arreter, and systemd's own timeout then applies.
  const int64_t FEcheance;
  TEvenement FFin;
};

// Takes the pointer by reference and sets it to null, so the stop, the final status and the
// destructor can each call it without destroying the thread twice.
void LibererThread(TThreadSignalementStatusEnCours*& AThread) {
  if (!AThread) return;
  AThread->Arreter();
  Detruire(AThread);
  AThread = nullptr;
}

String CheminInjectionDefauts() {
  String nom = CheminExecutable();
  // Keeps the file name: "/opt/x/relais" gives "relais". Without a slash, npos + 1 wraps to 0 and
  // nothing is erased.
  nom.erase(0, nom.find_last_of(u'/') + 1);
  return CombinerChemin(GetDossierBin(true), nom + u".TestServiceWindows", false);
}

// A Boolean is an integer text there, non-zero true; 0 when absent.
int32_t EntierIni(const TFichierIni& AFichier, StringView ASection, StringView ACle) {
  const String texte = AFichier.Valeur(ASection, ACle);
  return texte.empty() ? 0 : TexteEnEntier32(texte);
}

// The start-up fault injection of one section, with real sleeps; "after" may give a stop reason.
void InjecterDefauts(StringView ASection, bool AAvecRaison) {
  // The delay comes before the exception, so one section can simulate a start that is slow and
  // then fails.
  const TFichierIni fichier = TFichierIni::Lire(CheminInjectionDefauts());
  if (const int32_t ms = EntierIni(fichier, ASection, u"TempsSleep"); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  if (EntierIni(fichier, ASection, u"DeclencherException") != 0)
    throw Exception(u"GestionTestsLancementServiceWindows");
  if (!AAvecRaison) return;
  const String raison = fichier.Valeur(ASection, u"RaisonArret");
  if (raison.empty()) return;
  TypeRaisonArretServiceNT valeur = TypeRaisonArretServiceNT::RA_NonSpecifiee;
  TryValeurDepuisIdentifiant(raison, valeur);
  // The reason is recorded before the throw, so finalisation can still turn it into the exit code.
  TSingletonServiceNTVesk::SignalerRaisonArret(valeur);
  throw Exception(u"");
}

// Process-wide: the reason may come before the host exists (another relay runs in the context).
TypeRaisonArretServiceNT GRaisonArret = TypeRaisonArretServiceNT::RA_NonSpecifiee;
bool GFinalisationEnregistree = false;

// Both the start and a reported reason come here, in either order; the flag keeps it to one
// registration until Finaliser resets it.
void EnregistrerFinalisation() {
  if (GFinalisationEnregistree) return;
  GFinalisationEnregistree = true;
  TClasseFinalisable::EnregistrerPourFinalisation<TSingletonServiceNTVesk>(cfFinalisationPrecoce);
}

// systemd learns the end from the exit status: the service-specific code becomes it.
void DefinirCodeSortieService() {
  // An unspecified reason gives 0, which leaves the process's exit code as it was.
  if (const uint32_t code = CodeSortieSpecifiqueService(GRaisonArret))
    DefinirCodeSortieProcessus(static_cast<int32_t>(code));
}

// The host: the state reported so far, the status thread while stop pending is repeated.
class TServiceNTVesk {
 public:
  TServiceNTVesk(const IPtr<IParametresServicesNT>& AParametres, uint32_t AEstimationTempsArretMs)
      : FParametresServiceNT(AParametres),
        FEstLance(CommutateurServicePresent()),
        FEstimationTempsArret(AEstimationTempsArretMs) {}
  ~TServiceNTVesk() { LibererThread(FThreadSignalementStatusEnCours); }
  TServiceNTVesk(const TServiceNTVesk&) = delete;
  TServiceNTVesk& operator=(const TServiceNTVesk&) = delete;

  bool EstLance() const { return FEstLance; }

  // The service main routine in line: there is no dispatcher to wait for.
  void Demarrer() {
    // With the service switch but no notification socket the start fails here, and the state stays
    // at Aucun, so later status calls do nothing.
    if (!Notifier("STATUS=START_PENDING"))
      throw Exception(ChargerChaine(ServiceNTVesk_RS_ErreurInitialisation));
    FEtat = TypeEtatService::DemarrageEnCours;
  }

  void SetStatutDemarre() {
    // A start that finishes after a stop was requested must not announce READY once STOPPING has
    // gone out.
    if (!Signale() || Arretant()) return;
    FEtat = TypeEtatService::Demarre;
    Notifier("READY=1\nSTATUS=RUNNING");
  }

  void SetStatutArretEnCours(uint32_t AAttenteMs) {
    // Zero means the estimate given at start; if that is zero too, the thread's minimum of 5000 ms
    // applies.
    if (AAttenteMs == 0) AAttenteMs = FEstimationTempsArret;
    // A second stop request is ignored, so the first wait stays in force and the thread is not
    // restarted.
    if (!Signale() || Arretant()) return;
    FEtat = TypeEtatService::ArretEnCours;
    Notifier("STOPPING=1\nSTATUS=STOP_PENDING");
    LibererThread(FThreadSignalementStatusEnCours);
    FThreadSignalementStatusEnCours = new TThreadSignalementStatusEnCours(AAttenteMs);
    FThreadSignalementStatusEnCours->Demarrer();
  }

  void SetStatutArrete() {
    // The thread ends before the state changes, so no extension request follows the final status.
    LibererThread(FThreadSignalementStatusEnCours);
    if (!Signale()) return;
    FEtat = TypeEtatService::Arrete;
    DefinirCodeSortieService();
  }

  // Drops the host's reference; a later stop control still reports stop pending but is no longer
  // passed on.
  void ResetParametresServiceNT() { FParametresServiceNT = nullptr; }

  uint32_t TraiterControle(uint32_t AControle) {
    if (AControle == kControleServiceInterrogation) return 0;
    if (AControle != kControleServiceArret) return kReponseControleNonGere;
    // Stop pending is reported before the parameters object is told, so the extension thread
    // already runs while the application shuts down.
    SetStatutArretEnCours(FEstimationTempsArret);
    if (FParametresServiceNT) FParametresServiceNT->Signaler(AControle, 0, 0);
    return 0;
  }

 private:
  // False until Demarrer has succeeded, which makes the status methods do nothing in a run outside
  // the service.
  bool Signale() const { return FEtat != TypeEtatService::Aucun; }
  bool Arretant() const {
    return FEtat == TypeEtatService::ArretEnCours || FEtat == TypeEtatService::Arrete;
  }

  IPtr<IParametresServicesNT> FParametresServiceNT;
  const bool FEstLance;
  TypeEtatService FEtat = TypeEtatService::Aucun;
  const uint32_t FEstimationTempsArret;
  TThreadSignalementStatusEnCours* FThreadSignalementStatusEnCours = nullptr;
};

std::unique_ptr<TServiceNTVesk>& Hote() {
  static std::unique_ptr<TServiceNTVesk> hote;
  return hote;
}

}  // namespace

uint32_t CodeSortieSpecifiqueService(TypeRaisonArretServiceNT ARaison) {
  // Reasons are numbered on from 1000: the value 1 gives 1000 and 2 gives 1001.
  return ARaison == TypeRaisonArretServiceNT::RA_NonSpecifiee
             ? 0
             : 999 + static_cast<uint32_t>(ARaison);
}

uint32_t ControleServiceDepuisSignal(int ASignal) {
  return ASignal == SIGTERM || ASignal == SIGINT ? kControleServiceArret
                                                 : kControleServiceChangementParametres;
}

bool CommutateurServicePresent() {
  for (int32_t i = 0; i <= TLigneDeCommande::ParamCount(); ++i) {
    const String parametre = TLigneDeCommande::ParamStr(i);
    // The whole parameter must be the switch: "-svc" and "/Svc" match, "--svc" and "-svc=1" do not
    // because of their length.
    if (parametre.size() == 4 && (parametre[0] == u'-' || parametre[0] == u'/') &&
        MajusculesInvariantes(StringView(parametre).substr(1)) == u"SVC")
      return true;
  }
  return false;
}

void TSingletonServiceNTVesk::Demarrer(const IPtr<IParametresServicesNT>& AParametres,
                                       uint32_t AEstimationTempsArretMs) {
  // This injection runs before any host exists; the one at the end runs once start pending has
  // been reported, so the two sections simulate failures on either side of that report.
  InjecterDefauts(u"AvantDemarrage", false);
  Hote() = std::make_unique<TServiceNTVesk>(AParametres, AEstimationTempsArretMs);
  if (Hote()->EstLance()) {
    DefinirLanceCommeService(true);
    Hote()->Demarrer();
  }
  EnregistrerFinalisation();
  InjecterDefauts(u"ApresDemarrage", true);
}

bool TSingletonServiceNTVesk::EstLance() {
  // Answers from the command line before the host exists and after it is gone; in between, from
  // the value the host took at construction.
  return Hote() ? Hote()->EstLance() : CommutateurServicePresent();
}

void TSingletonServiceNTVesk::SetStatutDemarre() {
  if (Hote()) Hote()->SetStatutDemarre();
}

void TSingletonServiceNTVesk::SetStatutArretEnCours(uint32_t AAttenteMs) {
  if (Hote()) Hote()->SetStatutArretEnCours(AAttenteMs);
}

void TSingletonServiceNTVesk::SignalerRaisonArret(TypeRaisonArretServiceNT ARaison) {
  GRaisonArret = ARaison;
  // Registered here as well, because a reason given before any host exists would otherwise not
  // reach the exit code.
  EnregistrerFinalisation();
}

void TSingletonServiceNTVesk::ResetParametresServiceNT() {
  if (Hote()) Hote()->ResetParametresServiceNT();
}

uint32_t TSingletonServiceNTVesk::TraiterControle(uint32_t AControle) {
  return Hote() ? Hote()->TraiterControle(AControle) : kReponseControleNonGere;
}

void TSingletonServiceNTVesk::Finaliser() {
  // Reset first, so a later start or reason in the same process can register again.
  GFinalisationEnregistree = false;
  if (!Hote()) {
    // The start failed before the host was made: the reason is still the service's exit code.
    if (CommutateurServicePresent()) DefinirCodeSortieService();
    GRaisonArret = TypeRaisonArretServiceNT::RA_NonSpecifiee;
    return;
  }
  if (const int32_t secondes = OptionsLibrairies().TempsRalentissementArretServiceWindows;
      secondes > 0) {
    // The host is still alive during this delay, so a stop-pending thread goes on asking for time.
    std::this_thread::sleep_for(std::chrono::seconds(secondes));
  }
  // Must come before the reason is reset below, since the exit code is derived from it.
  Hote()->SetStatutArrete();
  Hote().reset();
  GRaisonArret = TypeRaisonArretServiceNT::RA_NonSpecifiee;
  // Withdraws the value set at start, so it does not outlive the host.
  DefinirLanceCommeService(std::nullopt);
}
