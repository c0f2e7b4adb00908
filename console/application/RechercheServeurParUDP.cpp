/*
 * Searches for servers by sending one fixed request datagram over UDP and turning the answers into
 * rows that the view shows. Demarrer opens the sockets and sends the first requests; after that a
 * hidden window's handler passes timer ticks to TraiterTick and read notifications to Lire. Lire
 * hands each datagram that passes its check to TraiterReponse, which records the server in
 * FServeurs. Ticks and recorded answers both end in PurgerEtAfficher, which drops expired servers
 * and finds the selection again by key, since row numbers move.
 */
#include "console/application/RechercheServeurParUDP.h"

#include <exception>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/SocketsDatagrammes.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, Requete, u"Demande présence serveur depuis %s");
KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, EchecInitialisation,
                    u"L'initialisation de la recherche UDP a échoué (%2:s, %0:d) : %1:s");
KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, EchecRecherche,
                    u"La recherche UDP a échoué (%2:s, %0:d) : %1:s");
KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, NotificationInattendue,
                    u"On a reçu une notification à laquelle on ne s'est pas abonné");
KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, EchecRecvfrom,
                    u"Échec de la fonction recvfrom [%0:d] : %1:s");
KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, ConnexionFermee, u"Connexion fermée");
KZ_CHAINE_RESSOURCE(RechercheServeurParUDP, SansIPv6,
                    u"Recherche UDP sans IPv6 (%0:d : %1:s) : IPv4 seulement");

namespace {

constexpr uint32_t kHoteInaccessibleRecherche = 10065;  // WSAEHOSTUNREACH
constexpr uint32_t kReseauInaccessibleRecherche = 10051;  // WSAENETUNREACH
constexpr UINT_PTR kTimerRecherche = 1;

// The templates pick their arguments by index: %0 the code, %1 its system text, %2 the call. A
// sendto that fails with 10051 thus reads "La recherche UDP a échoué (sendto, 10051) : " and then
// the system's text.
[[noreturn]] void LeverEchecRecherche(const TChaineRessource& AChaine, StringView AAppel, uint32_t ACode) {
  throw Exception(Format(ChargerChaine(AChaine), {ACode, MessageErreurSysteme(ACode), AAppel}));
}

// Copies at most 4 bytes for IPv4 and 16 for any other family, and stops sooner when AOctets is
// shorter. Bytes not supplied keep the value that the new TAdresseSocket gave them.
TAdresseSocket DestinationRecherche(uint16_t AFamille, const TBytes& AOctets, uint16_t APort) {
  TAdresseSocket adresse;
  adresse.Famille = AFamille;
  adresse.DefinirPort(APort);
  uint8_t* octets = AFamille == kFamilleIPv4 ? adresse.OctetsIPv4() : adresse.OctetsIPv6();
  const size_t taille = AFamille == kFamilleIPv4 ? 4 : 16;
  for (size_t i = 0; i < taille && i < AOctets.size(); ++i) octets[i] = AOctets[i];
  return adresse;
}

}  // namespace

// The window is made last, so that its handler, which captures this, finds the request and the
// destinations ready. AVue is kept by reference and must outlive the search.
TRechercheServeurParUDP::TRechercheServeurParUDP(const TypeParametresRechercheUDPClient& AParametres,
                                                 StringView ANomApplication,
                                                 int32_t ANbPartiesVersion,
                                                 const TypeProduitsMorvane& AProduits,
                                                 const TypeGenresApplicationVesk& AGenres,
                                                 IVueRechercheServeurParUDP& AVue)
    : FParametres(AParametres),
      FRequete(Requete(ANomApplication)),
      FNbPartiesVersion(ANbPartiesVersion),
      FProduits(AProduits),
      FGenres(AGenres),
      FVue(AVue) {
  CalculerDestinations();
  FFenetre = AllocateHWnd([this](TMessage& AMessage) { TraiterMessage(AMessage); });
}

TRechercheServeurParUDP::~TRechercheServeurParUDP() {
  DeallocateHWnd(FFenetre);
  FermerSocketDatagrammes(FSocketIPv4);
  FermerSocketDatagrammes(FSocketIPv6);
}

std::vector<uint8_t> TRechercheServeurParUDP::Requete(StringView ANomApplication) {
  std::vector<uint8_t> requete(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie));
  const std::string texte =
      EnUtf8(Format(ChargerChaine(RechercheServeurParUDP_RS_Requete), {ANomApplication}));
  requete.insert(requete.end(), texte.begin(), texte.end());
  return requete;
}

bool TRechercheServeurParUDP::LireReponse(std::span<const uint8_t> ADatagramme,
                                          TEnvoiHostServeurAncien& ADescription) {
  if (ADatagramme.size() > kTailleLecture) return false;
  const TBytes corps = ExtraireCorpsVerifie(ADatagramme.data(), ADatagramme.size());
  return !corps.empty() && ADescription.Deserialiser(corps);
}

void TRechercheServeurParUDP::CalculerDestinations() {
  static const TBytes kDiffusion{255, 255, 255, 255};
  FGroupeIPv4 = DestinationRecherche(kFamilleIPv4, FParametres.AdresseMulticastIPv4, FParametres.Port);
  FDiffusionIPv4 = DestinationRecherche(kFamilleIPv4, kDiffusion, FParametres.Port);
  FGroupeIPv6 = DestinationRecherche(kFamilleIPv6, FParametres.AdresseMulticastIPv6, FParametres.Port);
}

// A missing IPv6 family is only traced; the other failures raise. appel follows the step under
// way, so that the message names the call that failed.
void TRechercheServeurParUDP::OuvrirSocket(uint16_t AFamille, int& ADescripteur) {
  uint32_t code = CreerSocketDatagrammes(AFamille, ADescripteur);
  if (code == CodesErreur::WsaFamilleNonSupportee && AFamille == kFamilleIPv6) {
    Tracer(Format(ChargerChaine(RechercheServeurParUDP_RS_SansIPv6),
                  {code, MessageErreurSysteme(code)}));
    return;
  }
  if (code != 0) LeverEchecRecherche(RechercheServeurParUDP_RS_EchecInitialisation, u"socket", code);
  StringView appel;
  if (SelectionAsynchrone(ADescripteur, FFenetre, kMessageLecture, FD_READ) != 0) {
    code = GetLastError();
    appel = u"WSAAsyncSelect";
  } else {
    TAdresseSocket joker;
    joker.Famille = AFamille;
    code = LierSocketDatagrammes(ADescripteur, joker);
    appel = u"bind";
    if (code == 0) {
      code = AutoriserDiffusionDatagrammes(ADescripteur);
      appel = u"setsockopt";
    }
  }
  if (code == 0) return;
  // The watch is withdrawn while the descriptor is still valid; -1 is then what PortLocal and
  // TraiterMessage take for no socket.
  SelectionAsynchrone(ADescripteur, FFenetre, kMessageLecture, 0);
  FermerSocketDatagrammes(ADescripteur);
  ADescripteur = -1;
  LeverEchecRecherche(RechercheServeurParUDP_RS_EchecInitialisation, appel, code);
}

void TRechercheServeurParUDP::Demarrer() {
  OuvrirSocket(kFamilleIPv4, FSocketIPv4);
  OuvrirSocket(kFamilleIPv6, FSocketIPv6);
  // The timer starts before the first send: if that send raises out of Demarrer, the sockets stay
  // open and the next tick tries again.
  SetTimer(FFenetre, kTimerRecherche, kIntervalleRequetes);
  EnvoyerRequetes(diGroupe);
}

void TRechercheServeurParUDP::Envoyer(int ADescripteur, const TAdresseSocket& ADestination) {
  const uint32_t code = EnvoyerDatagramme(ADescripteur, FRequete.data(), FRequete.size(), ADestination);
  // An unreachable host counts as sent: the round goes on, and a later tick tries again.
  if (code == 0 || code == kHoteInaccessibleRecherche) return;
  // An unreachable network on IPv6 ends that half of the search, as ticks and Redemarrer do not
  // reopen the socket; the same code on IPv4 raises.
  if (ADescripteur == FSocketIPv6 && code == kReseauInaccessibleRecherche) {
    Tracer(Format(ChargerChaine(RechercheServeurParUDP_RS_SansIPv6),
                  {code, MessageErreurSysteme(code)}));
    AbandonnerIPv6();
    return;
  }
  LeverEchecRecherche(RechercheServeurParUDP_RS_EchecRecherche, u"sendto", code);
}

void TRechercheServeurParUDP::AbandonnerIPv6() {
  SelectionAsynchrone(FSocketIPv6, FFenetre, kMessageLecture, 0);
  FermerSocketDatagrammes(FSocketIPv6);
  FSocketIPv6 = -1;
}

void TRechercheServeurParUDP::EnvoyerRequetes(TypeDestinationIPv4 ADestinationIPv4) {
  // Noted before the send, so a send that raises still counts: after a failed group send with no
  // answer so far, the next tick tries the broadcast address.
  FDerniereDestinationIPv4 = ADestinationIPv4;
  Envoyer(FSocketIPv4, ADestinationIPv4 == diGroupe ? FGroupeIPv4 : FDiffusionIPv4);
  if (FSocketIPv6 >= 0) Envoyer(FSocketIPv6, FGroupeIPv6);
}

void TRechercheServeurParUDP::EnvoyerRequetesEnPause(TypeDestinationIPv4 ADestinationIPv4) {
  try {
    EnvoyerRequetes(ADestinationIPv4);
  } catch (const Exception& e) {
    // A view that runs a message loop while it reports, as a dialog does, would otherwise receive
    // ticks that could fail and report again. The full 5 s start over once it returns.
    KillTimer(FFenetre, kTimerRecherche);
    FVue.SignalerEchec(e.Message());
    SetTimer(FFenetre, kTimerRecherche, kIntervalleRequetes);
  }
}

// The sockets stay open, because only the destinations depend on the settings.
void TRechercheServeurParUDP::Redemarrer(const TypeParametresRechercheUDPClient& AParametres) {
  FParametres = AParametres;
  CalculerDestinations();
  FVue.Selectionner(-1);
  FVue.AfficherNombreServeurs(0);
  FServeurs.Vider();
  EnvoyerRequetesEnPause(diGroupe);
}

void TRechercheServeurParUDP::TraiterTick() {
  // Demarrer has sent to the group, so without an answer the ticks go to broadcast, group,
  // broadcast and so on. Once Lire has cleared FSansReponseIPv4DepuisGroupe, the second test holds
  // and each tick goes to the group.
  const bool groupe = FDerniereDestinationIPv4 == diDiffusion || !FSansReponseIPv4DepuisGroupe;
  EnvoyerRequetesEnPause(groupe ? diGroupe : diDiffusion);
  TXiServeurSignaleUDP::TypeCle selection;
  const bool avecSelection = FVue.ServeurSelectionne(selection);
  PurgerEtAfficher(avecSelection, selection);
}

void TRechercheServeurParUDP::TraiterMessage(TMessage& AMessage) {
  if (AMessage.Msg == WM_TIMER && AMessage.WParam == kTimerRecherche) {
    TraiterTick();
    return;
  }
  if (AMessage.Msg != kMessageLecture) {
    AMessage.Result = DefWindowProc(FFenetre, AMessage.Msg, AMessage.WParam, AMessage.LParam);
    return;
  }
  const int descripteur = static_cast<int>(AMessage.WParam);
  // The negative test is needed because a closed socket's member is -1, which a WParam of -1 would
  // match. A late notification for an abandoned IPv6 socket matches neither member and is dropped.
  if (descripteur < 0 || (descripteur != FSocketIPv4 && descripteur != FSocketIPv6)) return;
  // The whole LParam is compared, so FD_READ with an error code in the high word is traced and not
  // read.
  if (AMessage.LParam != FD_READ) {
    Tracer(u"[EXCEPTION] " + ChargerChaine(RechercheServeurParUDP_RS_NotificationInattendue));
    return;
  }
  // The watch resumes once this returns: the whole burst is read now. An empty datagram is
  // taken from the queue; a failed read ends the burst.
  for (bool suite = true; suite;) {
    try {
      suite = Lire(descripteur);
    } catch (const Exception& e) {
      // suite is still true when Lire raises, so the loop goes on to the next datagram.
      Tracer(u"[EXCEPTION] " + e.Message());
    }
  }
}

bool TRechercheServeurParUDP::Lire(int ADescripteur) {
  // The buffer is kept between reads, and datagramme below points into it: an answer must be used
  // up before the next read overwrites it.
  FTampon.resize(kTailleLecture);
  size_t lus = 0;
  TAdresseSocket source;
  const uint32_t code =
      RecevoirDatagramme(ADescripteur, FTampon.data(), FTampon.size(), lus, source);
  if (code == CodesErreur::WsaBloquant) return false;
  if (code == CodesErreur::WsaMessageTropLong) return true;
  if (code != 0) {
    Tracer(u"[EXCEPTION] " + Format(ChargerChaine(RechercheServeurParUDP_RS_EchecRecvfrom),
                                    {code, MessageErreurSysteme(code)}));
    return false;
  }
  if (lus == 0) throw Exception(ChargerChaine(RechercheServeurParUDP_RS_ConnexionFermee));
  const std::span<const uint8_t> datagramme(FTampon.data(), lus);
  // LireReponse checks the body too, but the flag below must not be cleared by a stray datagram,
  // which would end the broadcasts.
  if (ExtraireCorpsVerifie(datagramme.data(), datagramme.size()).empty()) return true;
  // An answer that comes while the broadcast address was the last IPv4 destination leaves the
  // alternation running.
  if (ADescripteur == FSocketIPv4 && FDerniereDestinationIPv4 == diGroupe)
    FSansReponseIPv4DepuisGroupe = false;
  TraiterReponse(datagramme, source);
  return true;
}

void TRechercheServeurParUDP::TraiterReponse(std::span<const uint8_t> ADatagramme,
                                             const TAdresseSocket& ASource) {
  TXiServeurSignaleUDP::TypeCle selection;
  // Taken before the server is recorded, as an insertion can shift the rows: with row 2 selected,
  // a new server that sorts first pushes it to row 3.
  const bool avecSelection = FVue.ServeurSelectionne(selection);
  try {
    TEnvoiHostServeurAncien description;
    if (!LireReponse(ADatagramme, description)) return;
    TAdresseSocket adresse = ASource;
    // The address text is half of the list's key, so without the port the answers of one server
    // share a key even if they leave from different ports.
    adresse.DefinirPort(0);
    String texteAdresse;
    if (AdresseSocketEnChaine(adresse, texteAdresse) != 0) return;
    TypeAffichageServeurUDP serveur;
    serveur.Hote = description.FHost;
    serveur.PortTCP = description.FPortTCP;
    // The kind comes from the datagram; a value above PKW_CONSOLEHEBKJ is listed as
    // PKW_NONASSIGNE.
    serveur.GenreProduit = description.FGenreProduit <= TypeProduitMorvane::PKW_CONSOLEHEBKJ
                               ? description.FGenreProduit
                               : TypeProduitMorvane::PKW_NONASSIGNE;
    serveur.NomBase = description.FNomFichier;
    serveur.StrVersion = description.FStrVersion;
    serveur.StrAdresseIp = std::move(texteAdresse);
    uint8_t raison = 0;
    serveur.VersionCompatible =
        description.EvaluerCompatibilite(FNbPartiesVersion, 0, 0, FProduits, FGenres, raison);
    // An answer at tick 100 lasts through 7100. If the request at 5000 gets no answer, the server
    // survives that tick's purge and leaves at the one of 10000 at the latest.
    serveur.TickcountMax = Horloge().Tick() + kDureeVie;
    FServeurs.Enregistrer(std::move(serveur));
  } catch (const std::exception&) {
    // A failure while decoding or recording drops this answer alone; the purge and the display
    // wait for the next answer or tick.
    return;
  }
  PurgerEtAfficher(avecSelection, selection);
}

// The count reaches the view before the row, which must lie within it. If the selected server has
// just been purged, Rang gives -1 and the selection is emptied.
void TRechercheServeurParUDP::PurgerEtAfficher(bool AAvecSelection,
                                               const TXiServeurSignaleUDP::TypeCle& ASelection) {
  FServeurs.Purger(Horloge().Tick());
  FVue.AfficherNombreServeurs(FServeurs.Nombre());
  if (AAvecSelection) FVue.Selectionner(FServeurs.Rang(ASelection));
}

uint16_t TRechercheServeurParUDP::PortLocal(uint16_t AFamille) const {
  const int descripteur = AFamille == kFamilleIPv4 ? FSocketIPv4 : FSocketIPv6;
  TAdresseSocket adresse;
  if (descripteur < 0 || AdresseLocaleDatagrammes(descripteur, adresse) != 0) return 0;
  return adresse.Port();
}

void TRechercheServeurParUDP::Tracer(StringView ATexte) const {
  if (SurTrace) SurTrace(ATexte);
}
