/*
 * Turns what happens on the relay's client channels into scored events for the blacklist engine
 * FMoteur, and cuts the channels of an address or machine that the engine then refuses. Openings
 * and errors arrive through a communication subscriber, machine identification through an
 * interlocuteur subscriber, and login answers through the SurReponse and SurVerification handlers;
 * the scored ones end in TraiterResultatEvenement. FCanaux, keyed by channel name, is the shared
 * state: opening creates the entry, identification completes it, later events look it up. The
 * setters change the engine's settings, then save them, which also rebuilds the address map. No
 * lock is taken here, in line with the engine's single-thread rule.
 */
#include "relay/securite/BlackListageServeurTCP.h"

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/connexions/AbonneInterlocuteurDelegue.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/securite/NiveauxSecurite.h"

// Apart from the first, which is an exception message, these texts are only the reason passed
// along with an event. The event itself is found by the literal name given in each handler, so
// rewording a text leaves the scoring unchanged, whereas altering a literal detaches it from its
// declared event.
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, ParametreIncorrect, u"Paramètre incorrect");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, ConnexionClient, u"Connexion Client");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, IdentificationMachine, u"Identification machine");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, Identification, u"Identification");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, Authentification, u"Authentification");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, VerificationCodePIN, u"Vérification code PIN");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, VerificationCodeReinitPIN,
                    u"Vérification code réinitialisation PIN");
KZ_CHAINE_RESSOURCE(BlackListageServeurTCP, VerificationCodeSecuriteOTPMail,
                    u"Vérification code sécurité OTP Mail");

namespace {

String TexteIp(const TBytes& AIp) { return AdresseIpEnTexte(AIp, fiCompresse); }

}  // namespace

// Passes the client channels' openings, closings and errors on; holds the owner plainly (the owner
// withdraws it before it goes).
class TBlackListageServeurTCP::TAbonnementCommunication final
    : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  explicit TAbonnementCommunication(TBlackListageServeurTCP& AProprietaire)
      : TImplemente(true), FProprietaire(AProprietaire) {}

  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    // Closings and errors carry only the channel number, while the owner works with names, so the
    // pair is remembered here.
    FNoms[ACanal] = ANomCanal;
    FProprietaire.SurOuvertureCanal(ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    const auto canal = FNoms.find(ACanal);
    // A channel opened before this subscriber was added, or already closed, has no name here and
    // is ignored.
    if (canal == FNoms.end()) return;
    // The name is moved out first because erasing the entry destroys it, and the owner still needs
    // it afterwards.
    const String nom = std::move(canal->second);
    FNoms.erase(canal);
    FProprietaire.SurFermetureCanal(nom);
  }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    if (const auto canal = FNoms.find(ACanal); canal != FNoms.end())
      FProprietaire.SurErreurCanal(canal->second, AMessage, AGravite);
  }
  void TraiterTrace(const String&) override {}

 private:
  TBlackListageServeurTCP& FProprietaire;
  std::unordered_map<uint64_t, String> FNoms;
};

// The engine is not copyable, so the storage and the report work on this object's own FMoteur,
// which has to remain alive as long as they use it.
TBlackListageServeurTCP::TBlackListageServeurTCP(
    IPtr<IInformationApplication> AInformation, IPtr<IPersistanceParametresApplicatif> APersistance,
    IPtr<IFiltreSocketsParAdresseIp> AFiltre,
    std::span<const TypeGenreApplicationVesk> AServeursControles,
    std::span<const TypeGenreApplicationVesk> AClientsControles,
    IPtr<IAdminJournalEvenement> AJournalEvenements, StringView ADossierJournaux,
    StringView ANomRapport)
    : TImplemente(true),
      FInformation(std::move(AInformation)),
      FMoteur(std::move(AFiltre), AServeursControles, AClientsControles,
              std::move(AJournalEvenements), ADossierJournaux),
      FStockage(std::move(APersistance), FMoteur, FNiveauSecurite),
      FRapport(CreerReference<TGestionLogBlackListage>(FMoteur, FLimitation, ADossierJournaux,
                                                       ANomRapport)) {
  // Reading comes first because the three steps after it depend on FNiveauSecurite. Nothing is
  // saved at this point, unlike in the setters.
  ChargerParametres();
  AppliquerNiveau();
  AppliquerLimitationDemandeDePresence(FLimitation, FNiveauSecurite);
  FRapport->AdapterMinuterie(FNiveauSecurite);
}

TBlackListageServeurTCP::~TBlackListageServeurTCP() {
  // Runs before the members are destroyed: the subscribers refer to this object without keeping it
  // alive, so none may remain registered once it goes.
  for (const auto& desabonner : FDesabonnements) desabonner();
}

void TBlackListageServeurTCP::AbonnerCommunication(
    const IPtr<IInvocateurMultipleInterface>& AAbonnes) {
  const auto abonnement = CreerReference<TAbonnementCommunication>(*this);
  const IPtr<IInterface> abonne(static_cast<IAbonneCommunication*>(abonnement.get()));
  AAbonnes->Ajouter(abonne);
  // The closure keeps both the list and the subscriber alive, and removes the very pointer that
  // was added.
  FDesabonnements.push_back([AAbonnes, abonne] { AAbonnes->Retirer(abonne); });
}

// To be called once per interlocuteur to watch; a second call for the same one would add a second
// subscriber, and its identifications would be scored twice.
void TBlackListageServeurTCP::AbonnerInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur) {
  using TAbonnementInterlocuteur =
      TAbonneInterlocuteurDelegue<TBlackListageServeurTCP, IPtr<IInterlocuteur>>;
  const auto abonnement = CreerReference<TAbonnementInterlocuteur>(
      *this,
      TAbonnementInterlocuteur::TypeRoutines{
          .VerificationContraintes =
              [](TBlackListageServeurTCP& AProprietaire,
                 const IPtr<IInterlocuteur>& AInterlocuteurSuivi, const TGUID& AImage,
                 TPossede<TExceptionParametre>& AException) {
                // A refusal already set by another subscriber is kept; this check neither replaces
                // nor repeats it.
                if (!AException)
                  AProprietaire.SurVerificationContraintes(AInterlocuteurSuivi, AImage, AException);
              },
          .AjoutIdentifiantImage =
              [](TBlackListageServeurTCP& AProprietaire,
                 const IPtr<IInterlocuteur>& AInterlocuteurSuivi, const TGUID& AImage) {
                AProprietaire.SurIdentificationMachine(AInterlocuteurSuivi, AImage);
              }},
      AInterlocuteur);
  const IPtr<IInterface> abonne(static_cast<IAbonneInterlocuteur*>(abonnement.get()));
  AInterlocuteur->GetAbonnes()->Ajouter(abonne);
  FDesabonnements.push_back(
      [AInterlocuteur, abonne] { AInterlocuteur->GetAbonnes()->Retirer(abonne); });
}

TArrayIPsPosteConnecte TBlackListageServeurTCP::GetListePostesConnectes() {
  TArrayIPsPosteConnecte entrees = FMoteur.ListeIPPostesConnectes();
  // Works on the list returned by value, so the engine's own table keeps the entries left out
  // here.
  std::erase_if(entrees, [](const TypeIPPosteConnecte& AEntree) { return AEntree.IP.empty(); });
  return entrees;
}

void TBlackListageServeurTCP::GetParametres(
    int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
    TypeParametreInterdictionApplication& AInterdictionApplication,
    TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) {
  const TypeReglagesBlackListage& r = FMoteur.Reglages();
  ANiveauSecurite = FNiveauSecurite;
  AFiltrageDesApplications = r.FiltrageDesApplications;
  AGererParInterdiction = r.GererParInterdiction;
  AInterdictionApplication = r.InterdictionApplication;
  ABlocsIpBlacklistage = FMoteur.GetBlocsIpBlacklistage();
  AConsistant = FMoteur.ControlerCoherenceParametres();
}

// Order matters: the flag is set, points gathered under the former mode are wiped, the level is
// applied again under the new mode, and the result is saved last.
void TBlackListageServeurTCP::SetModePasDeBlackListage(bool AValeur) {
  FMoteur.Reglages().ModePasDeBlacklistage = AValeur;
  FMoteur.EffacerBlacklist();
  AppliquerNiveau();
  SauverParametres();
}

void TBlackListageServeurTCP::SetModeBlackListageMachine(bool AValeur) {
  FMoteur.Reglages().ModeBlackListageMachine = AValeur;
  FMoteur.EffacerBlacklist();
  AppliquerNiveau();
  SauverParametres();
}

void TBlackListageServeurTCP::SetNiveauSecurite(int32_t ANiveau) {
  // A level the tables do not know would be stored, reported and change nothing.
  if (ANiveau < kNiveauSecuriteMin || ANiveau > kNiveauSecuriteMax)
    throw Exception(ChargerChaine(BlackListageServeurTCP_RS_ParametreIncorrect));
  // Stored before AppliquerNiveau, which reads the member and would otherwise apply the former
  // level. The range check above comes before any change, so a rejected level leaves settings and
  // points as they were.
  FNiveauSecurite = ANiveau;
  AppliquerLimitationDemandeDePresence(FLimitation, ANiveau);
  FMoteur.EffacerBlacklist();
  AppliquerNiveau();
  FRapport->AdapterMinuterie(ANiveau);
  SauverParametres();
}

// These options are read from the engine's settings when needed, so neither the points nor the
// level have to be redone; saving is enough.
void TBlackListageServeurTCP::SetOptionsSecurite(bool AFiltrageDesApplications,
                                                 bool AGererParInterdiction) {
  FMoteur.Reglages().FiltrageDesApplications = AFiltrageDesApplications;
  FMoteur.Reglages().GererParInterdiction = AGererParInterdiction;
  SauverParametres();
}

void TBlackListageServeurTCP::SetInterdictionApplication(
    const TypeParametreInterdictionApplication& AValeur) {
  FMoteur.Reglages().InterdictionApplication = AValeur;
  SauverParametres();
}

// The engine receives the blocks first, because saving takes the values from it.
void TBlackListageServeurTCP::SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) {
  FMoteur.SetBlocsIpBlacklistage(ABlocs);
  SauverParametres();
  AppliquerNiveau();
}

void TBlackListageServeurTCP::ChargerParametres() {
  FStockage.Lire();
  // The address map is derived from the lists just read; without this step it would still reflect
  // the previous ones.
  FMoteur.ReconstruireAssocAdressesIpParamSec();
}

// Common end of the setters. The rebuild is done whichever setting changed, so a new address list
// cannot be saved without reaching the map.
void TBlackListageServeurTCP::SauverParametres() {
  FStockage.Ecrire();
  FMoteur.ReconstruireAssocAdressesIpParamSec();
}

void TBlackListageServeurTCP::AppliquerNiveau() {
  AppliquerNiveauSecurite(FMoteur, FNiveauSecurite, FLimiteMachine);
}

// Scores the event, then cuts channels if the address or machine is now refused. AIp and AStrIp
// must be the same address, as bytes for the test and as text for the scoring; an empty AMachine
// means the machine is not known yet.
void TBlackListageServeurTCP::TraiterResultatEvenement(StringView AEvenement, const TBytes& AIp,
                                                       StringView AStrIp, StringView AMachine,
                                                       bool AEchec, bool AForcer,
                                                       StringView ARaison) {
  FMoteur.EnregistrerResultatEvenement(AEvenement, AStrIp, AMachine, AEchec, ARaison);
  // A success only removes points, so it cannot cause a suspension and needs no test. AForcer asks
  // for the test anyway, for a success that reveals a machine possibly suspended earlier.
  if (!AEchec && !AForcer) return;
  TypeGenreEntiteABlacklister nature;
  int64_t delai = 0;
  // nature and delai are meaningful only on refusal, so they are not read before this test.
  if (FMoteur.AutoriserEvenement(AIp, AMachine, nature, delai)) return;
  // Channels not identified yet are left: the filter refuses their address's next connection.
  std::vector<std::pair<IPtr<IInterlocuteur>, TGUID>> aCouper;
  // Channels are collected first and closed afterwards, since a closing reported back during the
  // loop could change FCanaux under the iteration. The copied references also keep each
  // interlocuteur alive until its turn.
  for (const auto& [nom, canal] : FCanaux) {
    if (canal.AdresseIp.empty() || !canal.InterlocuteurLocal) continue;
    // With machines A and B identified behind one address, suspending the address selects the
    // channels of both, while suspending machine A selects only those bearing A's identifier. In
    // the machine case the address is not compared.
    const bool concerne = nature == TypeGenreEntiteABlacklister::EntiteIP
                              ? ComparerAdressesIp(canal.AdresseIp, AIp) == 0
                              : canal.IdBlacklistage == AMachine;
    if (concerne) aCouper.emplace_back(canal.InterlocuteurLocal, canal.IdInterlocuteur);
  }
  for (const auto& [interlocuteur, image] : aCouper) {
    // The notification goes out before the closing, while the client still has its channel, and
    // carries the exit delay of the suspended kind. It is optional.
    if (FNotificationBlacklistage) FNotificationBlacklistage(interlocuteur, image, delai);
    FermerPremierCanal(interlocuteur, image);
  }
}

// The channel name is itself the JSON description from which the address is read. Opening counts
// as a failure, so each connection costs its malus, to be offset by later successes. Supposing a
// malus of 5 and a limit of 20, the fourth opening without any bonus in between reaches 20 and
// suspends the address.
void TBlackListageServeurTCP::SurOuvertureCanal(const String& ANomCanal) {
  const TBytes ip = TUtilitaireInfoProtection::GetAdresseIp(RefJsonObjectDepuisChaine(ANomCanal));
  const String texte = TexteIp(ip);
  TraiterResultatEvenement(u"Connexion", ip, texte, u"", true, false,
                           ChargerChaine(BlackListageServeurTCP_RS_ConnexionClient));
  // Recorded after the check: the connection that reaches the limit is not cut by it.
  TypeInfoCanal& canal = FCanaux[ANomCanal];
  // Clears whatever an earlier channel of the same name left, above all its machine identifier and
  // interlocuteur.
  canal = TypeInfoCanal();
  canal.NomCanal = ANomCanal;
  canal.StrAdresseIp = texte;
  canal.AdresseIp = ip;
}

void TBlackListageServeurTCP::SurErreurCanal(const String& ANomCanal, const String& AMessage,
                                             TypeGraviteErreurCommunication AGravite) {
  // Only incompatibility errors are scored; other severities cost the client nothing.
  if (AGravite != gecIncompatibilite) return;
  const auto canal = FCanaux.find(ANomCanal);
  if (canal == FCanaux.end()) return;
  // A copy, because the call below may cut this very channel, and the entry could vanish while its
  // address and texts are still in use by reference.
  const TypeInfoCanal info = canal->second;
  TraiterResultatEvenement(u"EchangeDonnées", info.AdresseIp, info.StrAdresseIp,
                           info.IdBlacklistage, true, false, AMessage);
}

// Returns null when the image's route gives no client channel description or when no recorded
// channel bears that name. The match is on text, so the same description with its keys in another
// order would not be found. The pointer is valid only while the entry stays in FCanaux.
TBlackListageServeurTCP::TypeInfoCanal* TBlackListageServeurTCP::CanalDeImage(
    const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage) {
  IPtr<IRefJsonObject> description;
  if (!InfoProtectionCanalClient(AInterlocuteur->GetItineraire(AImage), description) ||
      !description)
    return nullptr;
  // The channel's name is its description's compact text, keys in their order.
  const auto canal = FCanaux.find(DepuisUtf8(description->GetObjetJson().dump()));
  return canal == FCanaux.end() ? nullptr : &canal->second;
}

void TBlackListageServeurTCP::SurIdentificationMachine(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                       const TGUID& AImage) {
  TypeInfoCanal* canal = CanalDeImage(AInterlocuteur, AImage);
  if (!canal) return;
  // If the machine name cannot be read, the entry stays unidentified: its later events count
  // without a machine, and the cutting loop skips it.
  String machine;
  if (!TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(
          InfoProtectionCible(AInterlocuteur->GetItineraire(AImage)), machine))
    return;
  // Filled in before scoring, unlike at opening, so that this channel can itself be cut if its
  // machine or address turns out to be suspended.
  canal->IdBlacklistage = machine;
  canal->InterlocuteurLocal = AInterlocuteur;
  canal->IdInterlocuteur = AImage;
  const TypeInfoCanal info = *canal;
  // Identification is a success, hence a bonus, but the test is forced: this is the first moment
  // the machine is known, and it may have been suspended through an earlier channel.
  TraiterResultatEvenement(u"IdentificationMachine", info.AdresseIp, info.StrAdresseIp, machine,
                           false, true,
                           ChargerChaine(BlackListageServeurTCP_RS_IdentificationMachine));
}

// Decides whether an identified client may stay. The refusal is handed back through AException
// rather than thrown, and costs no points.
void TBlackListageServeurTCP::SurVerificationContraintes(
    const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage,
    TPossede<TExceptionParametre>& AException) {
  const TypeInfoCanal* canal = CanalDeImage(AInterlocuteur, AImage);
  // An image that matches no recorded client channel is not judged here, so no refusal is set.
  if (!canal) return;
  uint8_t options = 0;
  const IPtr<IInformationApplication> client = TUtilitaireInfoProtection::LireInfoApp(
      InfoProtectionCible(AInterlocuteur->GetItineraire(AImage)), options);
  // All three conditions must hold: readable application information, the same millésime as the
  // relay, and an application kind admitted from this address. A client of another millésime is
  // thus refused even from an admitted address. The null test has to stay first, as the others
  // dereference client.
  if (client &&
      client->GetVersionApplication().VersionMillesime() ==
          FInformation->GetVersionApplication().VersionMillesime() &&
      FMoteur.ConnexionClientDuGenreAutorisee(client->GetGenreApplication(), canal->AdresseIp))
    return;
  AException = CreerPossede<TExceptionParametre>(
      EExceptionDeconnexionClient(MDA_AdresseIpInterditeACeTypeDeClient, String(), String()));
}

// Shared end of the login handlers. A failure is scored and may cut channels; a success only
// removes its bonus, since the test is not forced.
void TBlackListageServeurTCP::SurReponseLogin(const String& ANomCanal, bool AConnexionDirecte,
                                              StringView AEvenement, bool AEchec,
                                              StringView ARaison) {
  // Answers that do not concern a direct connection are left out, so they neither charge nor
  // credit this channel's address.
  if (!AConnexionDirecte) return;
  const auto canal = FCanaux.find(ANomCanal);
  if (canal == FCanaux.end()) return;
  const TypeInfoCanal info = canal->second;
  TraiterResultatEvenement(AEvenement, info.AdresseIp, info.StrAdresseIp, info.IdBlacklistage,
                           AEchec, false, ARaison);
}

void TBlackListageServeurTCP::SurReponseIdentification(const String& ANomCanal, const TGUID&,
                                                       bool AConnexionDirecte, uint8_t, uint32_t,
                                                       const String&,
                                                       TypeResultatReponseLogin AResultat) {
  // Any result other than RRL_LoginOk counts as a failure, whatever its cause.
  SurReponseLogin(ANomCanal, AConnexionDirecte, u"Identification", AResultat != RRL_LoginOk,
                  ChargerChaine(BlackListageServeurTCP_RS_Identification));
}

void TBlackListageServeurTCP::SurReponseAuthentification(const String& ANomCanal, const TGUID&,
                                                         bool AConnexionDirecte,
                                                         TypeResultatReponseLogin AResultat) {
  SurReponseLogin(ANomCanal, AConnexionDirecte, u"Authentification", AResultat != RRL_LoginOk,
                  ChargerChaine(BlackListageServeurTCP_RS_Authentification));
}

void TBlackListageServeurTCP::SurVerificationCodePIN(const String& ANomCanal, const TGUID&,
                                                     bool AConnexionDirecte, bool ASucces) {
  // ASucces is inverted because the shared routine expects the failure flag.
  SurReponseLogin(ANomCanal, AConnexionDirecte, u"VerificationCodePIN", !ASucces,
                  ChargerChaine(BlackListageServeurTCP_RS_VerificationCodePIN));
}

void TBlackListageServeurTCP::SurVerificationCodeSecurite(TypeGenreCodeSecurite AGenreCodeSecurite,
                                                          const String& ANomCanal, const TGUID&,
                                                          bool AConnexionDirecte, bool ASucces) {
  // Each kind of code has its own event, so its malus and bonus can be declared separately. A kind
  // not listed scores nothing.
  switch (AGenreCodeSecurite) {
    case GCS_ReInitialisationCodePIN:
      SurReponseLogin(ANomCanal, AConnexionDirecte, u"VerificationCodeReinitPIN", !ASucces,
                      ChargerChaine(BlackListageServeurTCP_RS_VerificationCodeReinitPIN));
      break;
    case GCS_MFAOTPMail:
      SurReponseLogin(ANomCanal, AConnexionDirecte, u"VerificationCodeSecuriteOTPMail", !ASucces,
                      ChargerChaine(BlackListageServeurTCP_RS_VerificationCodeSecuriteOTPMail));
      break;
  }
}
