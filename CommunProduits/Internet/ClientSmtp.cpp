#include "CommunProduits/Internet/ClientSmtp.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/SequenceurCommunication.h"
#include "CommunProduits/Internet/Punycode.h"
#include "CommunProduits/Internet/TachesClientSmtp.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

KZ_CHAINE_RESSOURCE(ClientSmtp, Reentrance, u"Erreur interne (réentrance)");
KZ_CHAINE_RESSOURCE(ClientSmtp, Interruption,
                    u"L'envoi de courriers électroniques a été interrompu (%s)");
KZ_CHAINE_RESSOURCE(ClientSmtp, DelaiDepasse,
                    u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
KZ_CHAINE_RESSOURCE(ClientSmtp, AdresseIncorrecte, u"Adresse e-mail incorrecte \"%s\"");
KZ_CHAINE_RESSOURCE(ClientSmtp, OctetsRecus, u"<- %d octets reçus");
KZ_CHAINE_RESSOURCE(ClientSmtp, OctetsEmis, u"-> %d octets émis");
KZ_CHAINE_RESSOURCE(ClientSmtp, NegociationTLS, u"(Négociation TLS)");
KZ_CHAINE_RESSOURCE(ClientSmtp, InfoTLS, u"Info TLS : ");
KZ_CHAINE_RESSOURCE(ClientSmtp, FinTLS, u"(Fin TLS)");
KZ_CHAINE_RESSOURCE(ClientSmtp, ExceptionIgnoree, u"Exception ignorée : ");
KZ_CHAINE_RESSOURCE(ClientSmtp, TachesTerminees,
                    u"[Info] Message reçu alors que les tâches sont terminées");

namespace {

// The longest reply (its lines together) a server may send.
constexpr size_t kTailleMaxReponse = 64 * 1024;
constexpr size_t kDebutReponseCite = 512;
constexpr int64_t kDelaiApresQuit = 1000;
constexpr uint32_t kDrapeauxTLS = 0x801C;
constexpr int32_t kIdEchange = 1;

constexpr std::array<StringView, 4> kNomsMethodes{u" PLAIN ", u" LOGIN ", u" OAUTHBEARER ",
                                                  u" XOAUTH2 "};

// CR and LF made visible, one trace line per line.
String Visible(StringView ATexte) {
  String resultat;
  for (char16_t c : ATexte) {
    if (c == u'\r')
      resultat += u"<cr>";
    else if (c == u'\n')
      resultat += u"<lf>\r\n";
    else
      resultat += c;
  }
  if (resultat.ends_with(u"\r\n")) resultat.resize(resultat.size() - 2);
  return resultat;
}

TBytes Encoder(StringView ATexte, bool AUtf8) {
  if (AUtf8) {
    const std::string utf8 = EnUtf8(ATexte);
    return TBytes(utf8.begin(), utf8.end());
  }
  TBytes octets(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i)
    octets[i] = ATexte[i] < 0x80 ? static_cast<uint8_t>(ATexte[i]) : '?';
  return octets;
}

String Decoder(std::span<const uint8_t> AOctets, bool AUtf8) {
  if (AUtf8) return DepuisUtf8({reinterpret_cast<const char*>(AOctets.data()), AOctets.size()});
  String texte(AOctets.size(), u'?');
  for (size_t i = 0; i < AOctets.size(); ++i)
    if (AOctets[i] < 0x80) texte[i] = AOctets[i];
  return texte;
}

// Runs the time-out check on every wait of the loop that ends without an event.
class TParamCommandeClientSmtp final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamCommandeClientSmtp, TParamOperationOverlapped)
  explicit TParamCommandeClientSmtp(TClientSmtp& AClientSmtp) : FClientSmtp(AClientSmtp) {}

  void TraiterTerminaison(uint32_t, uint32_t) override { FClientSmtp.VerifierDelaiReponse(); }

 private:
  TClientSmtp& FClientSmtp;
};

}  // namespace

// Turns the sequencer's events into steps of the task chain.
class TAbonneCommunicationClientSmtp final
    : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  KZ_CLASSE(TAbonneCommunicationClientSmtp, TObjetInterfacable)
  explicit TAbonneCommunicationClientSmtp(TClientSmtp& AClientSmtp)
      : TImplemente(true),
        FClientSmtp(AClientSmtp),
        FListeTaches(ConstruireChaineClientSmtp(AClientSmtp)) {}

  void TraiterActivation() override { FClientSmtp.SetDebutAttenteReponse(Horloge().Tick()); }
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t ACanal, const String&) override {
    FClientSmtp.SetCanal(ACanal);
    EtapeEnvoi();
  }
  void TraiterFermetureCanal(uint64_t) override {
    FClientSmtp.SetDebutAttenteReponse(0);
    FListeTaches->Annuler(true);
  }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {
    FClientSmtp.SetDebutAttenteReponse(Horloge().Tick());
  }
  void TraiterReceptionDonnees(uint64_t, TBytes& ADonnees) override {
    if (!FClientSmtp.ApresQuit()) FClientSmtp.SetDebutAttenteReponse(0);
    try {
      FClientSmtp.RecevoirDonnees(ADonnees);
    } catch (const Exception& e) {
      Echec(e.Message(), true);
      return;
    }
    while (true) {
      String ligne;
      try {
        ligne = FClientSmtp.ExtraireLigne();
      } catch (const Exception& e) {
        Echec(e.Message(), true);
        return;
      }
      if (ligne.empty()) break;
      try {
        if (FListeTaches->Terminee())
          FClientSmtp.Tracer(ChargerChaine(ClientSmtp_RS_TachesTerminees));
        else
          FListeTaches->TraiterMessage(ligne);
      } catch (const Exception& e) {
        Echec(e.Message(), false);
        break;
      }
    }
    EtapeEnvoi();
  }
  // Once the session is being stopped, the closing's own errors are consequences: traced only.
  void TraiterErreur(uint64_t, const String& AMessage, TypeGraviteErreurCommunication) override {
    if (FClientSmtp.FermetureCanalDemandee())
      FClientSmtp.Tracer(AMessage);
    else
      Echec(AMessage, true);
  }
  void TraiterTrace(const String& ATrace) override { FClientSmtp.Tracer(ATrace); }

 private:
  void Echec(const String& AMessage, bool AFatale) {
    FClientSmtp.SignalerErreur(AMessage, AFatale);
    FListeTaches->Annuler(AFatale);
  }

  void EtapeEnvoi() {
    try {
      if (FClientSmtp.InterruptionDemandee() && !FInterrompu) {
        FInterrompu = true;
        Echec(FClientSmtp.MessageInterruption(), false);
      }
      const String texte = FListeTaches->GetMessageAEnvoyer();
      if (!texte.empty()) FClientSmtp.EnvoyerCommande(texte);
      FClientSmtp.EmettreDonnees();
    } catch (const Exception& e) {
      Echec(e.Message(), true);
    }
  }

  TClientSmtp& FClientSmtp;
  std::unique_ptr<TListeTachesClientSmtp> FListeTaches;
  bool FInterrompu = false;
};

TypeMethodesAuthSmtp MethodesAuthDuGenre(TypeGenreAuthentificationSmtp AGenre) {
  return AGenre == TypeGenreAuthentificationSmtp::gasOAuth ? 12 : 3;
}

TClientSmtp::TClientSmtp(const TypeConfigSmtp& AConfigSmtp,
                         const IPtr<ICallBackClientSmtp>& ACallBack, bool AModeDecouverte,
                         TTransportClientSmtp ATransport)
    : FConfigSmtp(AConfigSmtp), FCallBack(ACallBack), FModeDecouverte(AModeDecouverte) {
  if (FModeDecouverte) {
    if (FConfigSmtp.PortTcpServeur == 465) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = true;
    } else if (FConfigSmtp.PortTcpServeur == 587) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = false;
    }
    FMethodesAuthAcceptees = 15;
  } else {
    FConfigSmtp.Verifier();
    if (FConfigSmtp.AvecAuthentification)
      FMethodesAuthAcceptees = MethodesAuthDuGenre(FConfigSmtp.GenreAuthentification);
  }
  FAbonne = CreerReference<TAbonneCommunicationClientSmtp>(*this);
  const TAdresseSocket adresse = PremiereAdresseIPv4(
      ResoudreNom(FConfigSmtp.NomServeur, Format(u"%d", {FConfigSmtp.PortTcpServeur}), AI_PASSIVE,
                  AF_UNSPEC, SOCK_STREAM, 0));
  IPtr<IPointDAttacheCanauxCommunication> pointDAttache =
      ATransport.CreerPointDAttache
          ? ATransport.CreerPointDAttache(adresse)
          : CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(adresse);
  FSequenceur = std::make_unique<TSequenceurCommunication>(
      pointDAttache, FAbonne, false, ATransport.CreerPort ? ATransport.CreerPort() : nullptr);
  FSequenceur->SetParamCommandes(std::make_unique<TParamCommandeClientSmtp>(*this));
  FSequenceur->SetAttenteMax(1000);
}

TClientSmtp::~TClientSmtp() {
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
  for (String& secret : FSecretsMasques) Effacer(secret);
}

void TClientSmtp::EnvoyerTout() {
  if (std::exchange(FEnvoiCommence, true)) throw Exception(ChargerChaine(ClientSmtp_RS_Reentrance));
  // The TLS context is counted by the thread that made it: it goes with the session.
  struct TFin {
    TClientSmtp& Client;
    ~TFin() {
      Client.FSequenceur->Finaliser();
      Client.FContexteSecurite = nullptr;
    }
  } fin{*this};
  FSequenceur->Initialiser();
  FSequenceur->Boucler();
}

void TClientSmtp::DemanderInterruption(StringView ARaison) {
  if (FInterruptionDemandee.load(std::memory_order_acquire) != 0) return;
  FMessageInterruption = Format(ChargerChaine(ClientSmtp_RS_Interruption), {String(ARaison)});
  FInterruptionDemandee.store(1, std::memory_order_release);
}

void TClientSmtp::Tracer(const String& ATexte) { FCallBack->TraiterTrace(ATexte); }

void TClientSmtp::SignalerErreur(const String& AMessage, bool AFatale) {
  if (FApresQuit)
    Tracer(ChargerChaine(ClientSmtp_RS_ExceptionIgnoree) + AMessage);
  else
    FCallBack->TraiterErreur(AMessage);
  if (AFatale && !FFermetureCanalDemandee) {
    FFermetureCanalDemandee = true;
    FSequenceur->DemanderArret(true);
  }
}

void TClientSmtp::SignalerEchecCourrier(const String& AErreur, const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterEchecCourrierEnvoye(AErreur, ACourrier);
}

void TClientSmtp::SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterSuccesCourrierEnvoye(ACourrier);
}

void TClientSmtp::EnvoyerCommande(const String& ATexte) {
  String trace = Visible(ATexte);
  for (const String& secret : FSecretsMasques)
    for (size_t position; (position = trace.find(secret)) != String::npos;)
      trace.replace(position, secret.size(), u"****");
  Tracer(u">> " + trace);
  TBytes octets = Encoder(ATexte, FSupporteSmtpUtf8);
  if (FContexteSecurite) {
    FContexteSecurite->Chiffrer(octets);
    Effacer(octets);
  } else {
    FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), octets.begin(), octets.end());
  }
}

void TClientSmtp::RecevoirDonnees(const TBytes& ADonnees) {
  Tracer(Format(ChargerChaine(ClientSmtp_RS_OctetsRecus), {static_cast<int64_t>(ADonnees.size())}));
  if (!FContexteSecurite) {
    FDonneesRecues.insert(FDonneesRecues.end(), ADonnees.begin(), ADonnees.end());
    return;
  }
  FContexteSecurite->RecevoirDonnees(ADonnees);
  FDernierEchangeTLSComplet = FContexteSecurite->GetEtat() == kEtatTLSEtabli;
  const TBytes clair = FContexteSecurite->ExtraireDonneesRecues();
  FDonneesRecues.insert(FDonneesRecues.end(), clair.begin(), clair.end());
}

void TClientSmtp::EmettreDonnees() {
  if (FContexteSecurite) {
    const TBytes sortie = FContexteSecurite->ExtraireDonneesAEmettre();
    FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), sortie.begin(), sortie.end());
  }
  if (FDonneesAEnvoyer.empty()) return;
  Tracer(Format(ChargerChaine(ClientSmtp_RS_OctetsEmis),
                {static_cast<int64_t>(FDonneesAEnvoyer.size())}));
  FSequenceur->DemanderEnvoiDonnees(FCanal, std::exchange(FDonneesAEnvoyer, {}), kIdEchange);
}

String TClientSmtp::ExtraireLigne() {
  const auto debut = FDonneesRecues.begin() + static_cast<ptrdiff_t>(FPositionLecture);
  const uint8_t motif[] = {'\r', '\n'};
  const auto fin = std::search(debut, FDonneesRecues.end(), std::begin(motif), std::end(motif));
  const size_t disponibles = static_cast<size_t>(fin - debut);
  if (FTailleReponse + disponibles > kTailleMaxReponse) {
    const size_t cites = std::min(disponibles, kDebutReponseCite);
    const String debutReponse =
        Decoder({&*debut, cites}, FSupporteSmtpUtf8).substr(0, kDebutReponseCite);
    FDonneesRecues.clear();
    FPositionLecture = 0;
    LeverErreurEchangeSmtp(debutReponse);
  }
  if (fin == FDonneesRecues.end()) {
    if (FPositionLecture > 0) {
      FDonneesRecues.erase(FDonneesRecues.begin(), debut);
      FPositionLecture = 0;
    }
    return {};
  }
  const size_t longueur = disponibles + 2;
  String ligne = Decoder({&*debut, longueur}, FSupporteSmtpUtf8);
  FPositionLecture += longueur;
  if (FPositionLecture == FDonneesRecues.size()) {
    FDonneesRecues.clear();
    FPositionLecture = 0;
  }
  // A continuation line adds to the reply; a final line ends it.
  const bool continuation = EstLigneContinuation(ligne);
  FTailleReponse = continuation ? FTailleReponse + longueur : 0;
  Tracer(u"<< " + Visible(ligne));
  return ligne;
}

void TClientSmtp::VerifierDelaiReponse() {
  if (FFermetureCanalDemandee || FDebutAttenteReponse == 0) return;
  const int64_t delai = FApresQuit ? kDelaiApresQuit : FConfigSmtp.TimeOut;
  if (FDebutAttenteReponse + delai >= Horloge().Tick()) return;
  FFermetureCanalDemandee = true;
  const String texte = ChargerChaine(ClientSmtp_RS_DelaiDepasse);
  if (FApresQuit)
    Tracer(texte);
  else
    FCallBack->TraiterErreur(texte);
  FSequenceur->DemanderArret(true);
}

void TClientSmtp::DebuterTLS() {
  if (FContexteSecurite) return;
  Tracer(ChargerChaine(ClientSmtp_RS_NegociationTLS));
  // Clear bytes after the STARTTLS reply were not protected: a man in the middle may have put them.
  FDonneesRecues.clear();
  FPositionLecture = 0;
  FTailleReponse = 0;
  FContexteSecurite = CreerContexteSecuriteTLS(CreerIdentificationTLSClient(
      FConfigSmtp.NomServeur, FConfigSmtp.AccepterAnciennesVersionsTLS || FModeDecouverte, nullptr,
      kDrapeauxTLS));
  FContexteSecurite->Demarrer();
}

bool TClientSmtp::TLSEtabli() {
  if (!FDernierEchangeTLSComplet) return false;
  bool ancienne = false;
  Tracer(ChargerChaine(ClientSmtp_RS_InfoTLS) + FContexteSecurite->DecrireConnexion(ancienne));
  if (FModeDecouverte) FConfigSmtp.AccepterAnciennesVersionsTLS = ancienne;
  return true;
}

void TClientSmtp::TerminerTLS() {
  if (!FContexteSecurite) return;
  Tracer(ChargerChaine(ClientSmtp_RS_FinTLS));
  FContexteSecurite->Terminer();
}

void TClientSmtp::AnalyserCapacite(const String& ALigne) {
  if (ALigne == u"PIPELINING\r\n") {
    FSupportePipeLining = true;
  } else if (ALigne == u"STARTTLS\r\n") {
    FSupporteStartTLS = true;
  } else if (ALigne == u"SMTPUTF8\r\n") {
    FSupporteSmtpUtf8 = true;
  } else if (FMethodesAuthAcceptees != 0 && ALigne.starts_with(u"AUTH")) {
    String methodes = ALigne.substr(4);
    const size_t finLigne = methodes.find(u"\r\n");
    if (finLigne != String::npos) methodes.replace(finLigne, 2, u" ");
    if (methodes.starts_with(u'=')) methodes[0] = u' ';
    for (size_t i = 0; i < kNomsMethodes.size(); ++i)
      if (methodes.find(kNomsMethodes[i]) != String::npos)
        FMethodesAuthSupportees |= static_cast<TypeMethodesAuthSmtp>(1u << i);
  }
}

TypeMethodeAuthSmtp TClientSmtp::ChoisirMethodeAuth() const {
  for (uint8_t i = 0; i < kNomsMethodes.size(); ++i) {
    const auto methode = static_cast<TypeMethodeAuthSmtp>(i);
    if (FMethodesAuthAcceptees & FMethodesAuthSupportees & MasqueMethodeAuth(methode))
      return methode;
  }
  if (FMethodesAuthSupportees == 0 &&
      (FMethodesAuthAcceptees & MasqueMethodeAuth(TypeMethodeAuthSmtp::masPlain)))
    return TypeMethodeAuthSmtp::masPlain;
  LeverMethodeAuthNonSupportee();
}

bool TClientSmtp::AuthentificationDecouverte() {
  if (!FModeDecouverte) return false;
  FConfigSmtp.AvecAuthentification = FMethodesAuthSupportees != 0;
  if (FMethodesAuthSupportees != 0 &&
      (MethodesAuthDuGenre(FConfigSmtp.GenreAuthentification) & FMethodesAuthSupportees) == 0) {
    for (auto genre : {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse,
                       TypeGenreAuthentificationSmtp::gasOAuth})
      if (MethodesAuthDuGenre(genre) & FMethodesAuthSupportees) {
        FConfigSmtp.GenreAuthentification = genre;
        break;
      }
  }
  return true;
}

bool TClientSmtp::CourrierSuivant(TypeCourrierSmtp& ACourrier) {
  if (FIndiceProchainCourrier >= FCourriers.size()) {
    FCourriers.clear();
    FCallBack->DemanderApprovisionement(FCourriers);
    FIndiceProchainCourrier = 0;
  }
  if (FIndiceProchainCourrier >= FCourriers.size()) return false;
  ACourrier = FCourriers[FIndiceProchainCourrier++];
  return true;
}

String TClientSmtp::FormaterAdresse(const String& AAdresse) const {
  const bool interdit = std::any_of(AAdresse.begin(), AAdresse.end(),
                                    [](char16_t c) { return c < 0x20 || c == u'<' || c == u'>'; });
  if (interdit) throw Exception(Format(ChargerChaine(ClientSmtp_RS_AdresseIncorrecte), {AAdresse}));
  if (EstAscii(AAdresse) || FSupporteSmtpUtf8) return u"<" + AAdresse + u">";
  const size_t arobase = AAdresse.rfind(u'@');
  if (arobase == String::npos)
    throw Exception(Format(ChargerChaine(ClientSmtp_RS_AdresseIncorrecte), {AAdresse}));
  return u"<" + EncoderIdna(StringView(AAdresse).substr(0, arobase)) + u"@" +
         EncoderIdna(StringView(AAdresse).substr(arobase + 1)) + u">";
}
