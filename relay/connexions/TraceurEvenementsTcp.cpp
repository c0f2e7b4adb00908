/*
 * Writes a daily JSON journal of the clients' TCP side: channels opened and closed, interlocutors
 * arriving and leaving, and the steps of a login. Channel and interlocutor events come through two
 * forwarders, subscribed in the constructor and withdrawn in the destructor, while login events
 * are direct calls to the tracer. Both paths end in Entree, whose result receives its fields and
 * is then written. TracerLogin keeps an exception raised while writing away from the login code
 * that it wraps. The journal's on/off state is saved in the application parameters and read back
 * at construction.
 */
#include "relay/connexions/TraceurEvenementsTcp.h"

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/journaux/JournalJsonStats.h"
#include "relay/journaux/ThreadJournalAsync.h"

namespace {

constexpr StringView kNoeudJournaux = u"Journaux";
constexpr StringView kTracesConnexionsTCP = u"TracesConnexionsTCP";
// In kilobytes: 102400 / 1024 = 100 MB, for the journal's files taken together.
constexpr int32_t kTailleMaxKo = 102400;
constexpr int32_t kFormatJournal = 4;

// Channel 42 becomes "CN_42".
String IdCanal(int64_t ACanal) { return u"CN_" + DepuisUtf8(std::to_string(ACanal)); }

// The identification and the authentication write these failures, the login its own list.
bool EchecIdentificationEcrit(TypeResultatReponseLogin AResultat) {
  // A result that is neither success nor in this list leaves no entry at all, so a silent journal
  // does not prove that the step succeeded.
  switch (AResultat) {
    case RRL_LoginInconnu:
    case RRL_MotDePasseIncorrect:
    case RRL_GroupeInconnu:
    case RRL_DemandeIncompatibleAvecGroupe:
    case RRL_LimiteAtteinte:
    case RRL_ConnexionRefusee:
    case RRL_TokenAuthExpire:
    case RRL_UtilisateurDesactive:
      return true;
    default:
      return false;
  }
}

// Differs from the list above by three results: insufficient rights and an unauthorised client
// kind are added, an expired token is left out.
bool EchecLoginEcrit(TypeResultatReponseLogin AResultat) {
  switch (AResultat) {
    case RRL_LoginInconnu:
    case RRL_MotDePasseIncorrect:
    case RRL_DroitsInsuffisants:
    case RRL_GroupeInconnu:
    case RRL_DemandeIncompatibleAvecGroupe:
    case RRL_LimiteAtteinte:
    case RRL_ConnexionRefusee:
    case RRL_GenreClientNonAutorise:
    case RRL_UtilisateurDesactive:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each option stands between semicolons, so that one can be searched for as ";SAV;". 0 gives ";",
// 2 gives ";SAV;" and 3 gives ";MAJ;SAV;". The other bits are ignored.
String TexteOptionsClient(uint8_t AOptions) {
  String texte = u";";
  if (AOptions & 1) texte += u"MAJ;";
  if (AOptions & 2) texte += u"SAV;";
  return texte;
}

// Each forwarder holds the tracer plainly: the tracer withdraws it before it goes.
class TTraceurEvenementsTcp::TDelegueAbonneCommunication final
    : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  explicit TDelegueAbonneCommunication(TTraceurEvenementsTcp& ATraceur)
      : TImplemente(true), FTraceur(ATraceur) {}

  void TraiterActivation() override { FTraceur.Entree(u"ActivationComm")->Ecrire(); }
  void TraiterDesactivation() override { FTraceur.Entree(u"DesactivationComm")->Ecrire(); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    FTraceur.SurOuvertureCanal(ACanal, ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override { FTraceur.SurFermetureCanal(ACanal); }
  // Data traffic leaves no entry, in either direction.
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    FTraceur.SurErreurCanal(ACanal, AMessage, AGravite);
  }
  // The communication's own traces are ignored; the Trace entries come from the interlocutor's
  // forwarder.
  void TraiterTrace(const String&) override {}

 private:
  TTraceurEvenementsTcp& FTraceur;
};

// The journal is set up completely before either subscription, because events may arrive as soon
// as a forwarder is added.
TTraceurEvenementsTcp::TTraceurEvenementsTcp(
    IPtr<IInvocateurMultipleInterface> AAbonnesCommunication, IPtr<IInterlocuteur> AInterlocuteur,
    IPtr<IGestionSessionsUtilisateurs> ASessions, IPtr<IInformationApplication> AInformation,
    StringView ARepertoire, IPtr<IPersistanceParametresApplicatif> AParametres,
    int32_t AMasqueRoles)
    : TImplemente(true),
      FAbonnesCommunication(std::move(AAbonnesCommunication)),
      FInterlocuteur(std::move(AInterlocuteur)),
      FSessions(std::move(ASessions)),
      FParametres(std::move(AParametres)),
      FMasqueRoles(AMasqueRoles),
      FJournal(CreerReference<IJournal, TJournalJsonStats>(
          u"EvenementsTcp", CombinerChemin(ARepertoire, u"*.log", false), u"EvenementsTcp",
          pQuotidien)) {
  FJournal->AjouterPurgateur(CreerReference<IPurgateur, TPurgateurTailleTotale>(kTailleMaxKo));
  FJournal->SetVersion(AInformation->GetVersionApplication().EnChaine(), kFormatJournal);
  // Switched on before the parameters are read: ChargerParametres takes the current state as its
  // default, so a missing setting leaves the journal on.
  FJournal->Activer(true);
  ChargerParametres();
  // The forwarder is cast to its subscriber interface before it becomes an IInterface, and the
  // pointer is kept because the destructor must withdraw the same one. The routines have no
  // captures: they receive the tracer as an argument.
  FDelegueInterlocuteur = IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(
      CreerReference<TDelegueAbonneInterlocuteur>(
          *this,
          TDelegueAbonneInterlocuteur::TypeRoutines{
              .Connexion =
                  [](TTraceurEvenementsTcp& ATraceur, const IPtr<IInterlocuteur>& AInterlocuteur) {
                    ATraceur.SurConnexion(AInterlocuteur);
                  },
              .Deconnexion =
                  [](TTraceurEvenementsTcp& ATraceur, const IPtr<IInterlocuteur>& AInterlocuteur) {
                    ATraceur.SurDeconnexion(AInterlocuteur);
                  },
              .Trace = [](TTraceurEvenementsTcp& ATraceur,
                          const String& AMessage) { ATraceur.SurTrace(AMessage); }})
          .get()));
  FInterlocuteur->GetAbonnes()->Ajouter(FDelegueInterlocuteur);
  FDelegueCommunication = IPtr<IInterface>(
      static_cast<IAbonneCommunication*>(CreerReference<TDelegueAbonneCommunication>(*this).get()));
  FAbonnesCommunication->Ajouter(FDelegueCommunication);
}

// The members are still alive while this body runs, so an event that arrives before the withdrawal
// still finds the journal.
TTraceurEvenementsTcp::~TTraceurEvenementsTcp() {
  FInterlocuteur->GetAbonnes()->Retirer(FDelegueInterlocuteur);
  FAbonnesCommunication->Retirer(FDelegueCommunication);
}

// The state is saved at once, so that the choice holds at the next start.
void TTraceurEvenementsTcp::Activer() {
  FJournal->Activer(true);
  SauverParametres();
}

void TTraceurEvenementsTcp::Desactiver() {
  FJournal->Activer(false);
  SauverParametres();
}

// Without the node, or without the value in it, the journal keeps its current state. The node is
// tested as well as the result, since a successful search may still give none.
void TTraceurEvenementsTcp::ChargerParametres() {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (FParametres->AtteindreNoeud(kNoeudJournaux, noeud, modele, version) && noeud)
    FJournal->Activer(TXMLUtils::ValeurBool(noeud, kTracesConnexionsTCP, FJournal->EstActif()));
}

// Saves the state that FJournal reports, so the journal must be switched before this is called, as
// Activer and Desactiver do.
void TTraceurEvenementsTcp::SauverParametres() {
  const TNoeudXml noeud = FParametres->AjouterNoeud(kNoeudJournaux, 0, false);
  // An existing value is changed in place; adding without this test would give a second node of
  // the same name.
  if (TNoeudXml valeur = SelectionnerNoeud(noeud, kTracesConnexionsTCP))
    TXMLUtils::AffecterBool(valeur, FJournal->EstActif());
  else
    TXMLUtils::AjouterNoeudBool(noeud, kTracesConnexionsTCP, FJournal->EstActif());
  FParametres->EcrireFichier();
}

// Each entry has the information level, errors and failed logins included, so the event name is
// what tells them apart. The caller adds its fields and must end the chain with Ecrire.
IPtr<IJournalObject> TTraceurEvenementsTcp::Entree(StringView AEvenement) {
  return FJournal->NouvelleEntree(lnInformation, TypeEvenementJournal{String(AEvenement)});
}

// The try covers the whole of AEcrire, so an exception raised while texts are built or a session
// is looked up is swallowed too. With the journal off, AEcrire is not run, which saves that work.
template <class F>
void TTraceurEvenementsTcp::TracerLogin(F&& AEcrire) {
  try {
    if (FJournal->EstActif()) AEcrire();
  } catch (...) {
    // A trace never disturbs a login.
  }
}

// ADescription is already JSON text, so it is added as structure and not as a quoted string.
void TTraceurEvenementsTcp::SurOuvertureCanal(uint64_t ACanal, const String& ADescription) {
  Entree(u"OuvertureCanalComm")
      ->Ajouter(u"idCanal", IdCanal(static_cast<int64_t>(ACanal)))
      .AjouterJson(u"infoCanal", ADescription)
      .Ecrire();
}

void TTraceurEvenementsTcp::SurFermetureCanal(uint64_t ACanal) {
  Entree(u"FermetureCanalComm")
      ->Ajouter(u"idCanal", IdCanal(static_cast<int64_t>(ACanal)))
      .Ecrire();
}

// The severity is written as the number of its enumerator, so reordering
// TypeGraviteErreurCommunication would change how older journals read.
void TTraceurEvenementsTcp::SurErreurCanal(uint64_t ACanal, const String& AMessage,
                                           TypeGraviteErreurCommunication AGravite) {
  Entree(u"ErreurComm")
      ->Ajouter(u"gravite", static_cast<int32_t>(AGravite))
      .Ajouter(u"idCanal", IdCanal(static_cast<int64_t>(ACanal)))
      .Ajouter(u"message", AMessage)
      .Ecrire();
}

// An interlocutor without any role is traced as well. With a mask of 6, roles 4 pass (4 & 6 = 4),
// roles 8 do not (8 & 6 = 0), and roles 0 pass by the first test.
bool TTraceurEvenementsTcp::EstTrace(IInterlocuteur& AInterlocuteur) {
  const int32_t roles = AInterlocuteur.GetRoles();
  return (roles == 0 || (roles & FMasqueRoles) != 0) && FJournal->EstActif();
}

void TTraceurEvenementsTcp::SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (!EstTrace(*AInterlocuteur)) return;
  TypeIdentificationClient client;
  uint8_t options = 0;
  String idCanal;
  TBytes ip;
  // The route is looked up from FInterlocuteur towards the newcomer's original identifier. An
  // entry needs the complete identification, the application, and the channel's identifier and
  // address; when one is missing, the connection goes unrecorded. The InfoApp test also protects
  // the dereference below.
  if (!LireIdentificationClient(FInterlocuteur, AInterlocuteur->GetIdInterlocuteurOrig(), client,
                                options) ||
      !client.InfoApp || !TUtilitaireInfoProtection::TryGetId(client.DescriptionCanal, idCanal) ||
      !TUtilitaireInfoProtection::TryGetAdresseIp(client.DescriptionCanal, ip))
    return;
  IInformationApplication& application = *client.InfoApp;
  // intPasserelle is empty when no image follows the client's first channel. nbInterlocuteurs is
  // the count at the time of writing, not a running total kept by the tracer.
  Entree(u"ConnexionInterlocuteur")
      ->Ajouter(u"idCanal", idCanal)
      .Ajouter(u"intPasserelle", client.IdInterlocuteur)
      .Ajouter(u"intOrig", AInterlocuteur->GetIdInterlocuteurOrig().Texte())
      .Ajouter(u"adresseIp", AdresseIpEnTexte(ip, fiCompresse))
      .Ajouter(u"nomPoste", client.Poste)
      .Ajouter(u"idBlacklistage", client.IDBlacklistage.Texte())
      .Ajouter(u"processId", client.ProcessID)
      .Ajouter(u"produit", CodeProduit(application.GetProduit()))
      .Ajouter(u"application", application.GetCodeGenreApplication())
      .Ajouter(u"distribution", CodePaysDistribution(application.GetPaysDistribution()))
      .Ajouter(u"version", application.GetVersionApplication().EnChaine())
      .Ajouter(u"os", client.InformationsOS)
      .Ajouter(u"options", TexteOptionsClient(options))
      .Ajouter(u"nbInterlocuteurs", NombreInterlocuteursConnectes())
      .Ecrire();
}

// No identification is needed here, so an entry can appear for an interlocutor whose connection
// was not recorded. intOrig is the field that pairs the two events.
void TTraceurEvenementsTcp::SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (!EstTrace(*AInterlocuteur)) return;
  Entree(u"DeconnexionInterlocuteur")
      ->Ajouter(u"intOrig", AInterlocuteur->GetIdInterlocuteurOrig().Texte())
      .Ajouter(u"nbInterlocuteurs", NombreInterlocuteursConnectes())
      .Ecrire();
}

// A trace names no interlocutor, so the role mask is not applied.
void TTraceurEvenementsTcp::SurTrace(const String& AMessage) {
  Entree(u"Trace")->Ajouter(u"message", AMessage).Ecrire();
}

// Asks for the count with the same role mask that EstTrace uses.
int32_t TTraceurEvenementsTcp::NombreInterlocuteursConnectes() {
  return static_cast<int32_t>(FInterlocuteur->GetNombreImagesAccessibles(FMasqueRoles));
}

void TTraceurEvenementsTcp::SurInitialisationLogin(const TGUID& AIdInterlocuteur,
                                                   const TGUID& AIdPasserelle,
                                                   const String& ANomCanal,
                                                   const String& ANomServiceLogin,
                                                   const String& AContexte) {
  // ANomCanal holds a JSON description of the channel, from which the identifier alone is kept. A
  // gateway identifier equal to the default TGUID is written as an empty text.
  Entree(u"Initialisationlogin")
      ->Ajouter(u"service", ANomServiceLogin)
      .Ajouter(u"contexte", AContexte)
      .Ajouter(u"idCanal", TUtilitaireInfoProtection::GetId(RefJsonObjectDepuisChaine(ANomCanal)))
      .Ajouter(u"intPasserelle", AIdPasserelle == TGUID() ? String() : AIdPasserelle.Texte())
      .Ajouter(u"intSrc", AIdInterlocuteur.Texte())
      .Ecrire();
}

void TTraceurEvenementsTcp::SurReponseIdentification(const String&, const TGUID& AIdInterlocuteur,
                                                     bool, uint8_t AGenreUtilisateur,
                                                     uint32_t AIdentUtilisateur,
                                                     const String& AStrIdentite,
                                                     TypeResultatReponseLogin AResultat) {
  TracerLogin([&] {
    // The genre is widened from uint8_t so that it is written as a number. The user identifier
    // goes through double, which holds each 32-bit value exactly, whereas int32_t would turn
    // 4294967295 into -1.
    if (AResultat == RRL_LoginOk)
      Entree(u"Identification")
          ->Ajouter(u"intSrc", AIdInterlocuteur.Texte())
          .Ajouter(u"identite", AStrIdentite)
          .Ajouter(u"genreUtilisateur", int32_t{AGenreUtilisateur})
          .Ajouter(u"identUtilisateur", static_cast<double>(AIdentUtilisateur))
          .Ecrire();
    else if (EchecIdentificationEcrit(AResultat))
      Entree(u"EchecIdentification")
          ->Ajouter(u"intSrc", AIdInterlocuteur.Texte())
          .Ajouter(u"raison", TexteResultatReponseLogin(AResultat))
          .Ecrire();
  });
}

// Shares the failure list of the identification, so both steps record the same kinds of failure.
// intSrc ties this entry to the Identification entry of the same interlocutor.
void TTraceurEvenementsTcp::SurReponseAuthentification(const String&, const TGUID& AIdInterlocuteur,
                                                       bool, TypeResultatReponseLogin AResultat) {
  TracerLogin([&] {
    if (AResultat == RRL_LoginOk)
      Entree(u"Authentification")->Ajouter(u"intSrc", AIdInterlocuteur.Texte()).Ecrire();
    else if (EchecIdentificationEcrit(AResultat))
      Entree(u"EchecAuthentification")
          ->Ajouter(u"intSrc", AIdInterlocuteur.Texte())
          .Ajouter(u"raison", TexteResultatReponseLogin(AResultat))
          .Ecrire();
  });
}

// The session identifier and the status appear in the success entry alone; a failed login is known
// by intSrc and its reason.
void TTraceurEvenementsTcp::SurReponseLogin(const TGUID& AIdInterlocuteurLogin,
                                            const TGUID& AIdSession, uint8_t,
                                            TypeStatutConnexion AStatutObtenu,
                                            TypeResultatReponseLogin AResultat) {
  TracerLogin([&] {
    if (AResultat == RRL_LoginOk) {
      FSessions->GetSession(AIdSession);
      Entree(u"Login")
          ->Ajouter(u"intSrc", AIdInterlocuteurLogin.Texte())
          .Ajouter(u"idSession", AIdSession.Texte())
          .Ajouter(u"statut", LibelleStatutConnexion(AStatutObtenu))
          .Ecrire();
    } else if (EchecLoginEcrit(AResultat)) {
      Entree(u"EchecLogin")
          ->Ajouter(u"intSrc", AIdInterlocuteurLogin.Texte())
          .Ajouter(u"raison", TexteResultatReponseLogin(AResultat))
          .Ecrire();
    }
  });
}

// The entry names no interlocutor: the idSession of the Login entry leads back to it.
void TTraceurEvenementsTcp::SurAnnulationLogin(const TGUID& AIdSession) {
  TracerLogin(
      [&] { Entree(u"AnnulationLogin")->Ajouter(u"idSession", AIdSession.Texte()).Ecrire(); });
}

// The field is idPasserelle here but intPasserelle in the connection and login start entries, so a
// search by gateway has to cover both names.
void TTraceurEvenementsTcp::SurAbsencePasserelle(const TGUID& AIdPasserelle) {
  TracerLogin([&] {
    Entree(u"AbsencePasserelle")->Ajouter(u"idPasserelle", AIdPasserelle.Texte()).Ecrire();
  });
}

// The login interlocutor is written as idInterlocuteurLogin, while SurReponseLogin writes it as
// intSrc; a search by interlocutor has to cover both names.
void TTraceurEvenementsTcp::SurSessionReloginAbsente(const TGUID& AIdInterlocuteurLogin,
                                                     const TGUID& AIdSession) {
  TracerLogin([&] {
    Entree(u"SessionReloginAbsente")
        ->Ajouter(u"idInterlocuteurLogin", AIdInterlocuteurLogin.Texte())
        .Ajouter(u"idSession", AIdSession.Texte())
        .Ecrire();
  });
}
