#pragma once

// The console's UDP search under test: answers built as a relay builds them and sent from a
// socket of the test to the search's own sockets, the requests the search sends taken by the
// socket-call substitution (recorded, not sent) and socket set-up steps made to fail, on the
// loop's real descriptor watch and the manual clock of the loop timers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "console/application/RechercheServeurParUDP.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/Support/SubstitutionAppelsSockets.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

// The requests sent, by destination text ("239.192.0.48:55200"), recorded and, when asked, sent;
// a step named in
// EchouerA ("socket", "bind", "setsockopt") fails with EACCES on the family given.
class TAppelsRechercheUDPEssai final : public TSubstitutionAppelsSockets {
 public:
  std::vector<std::string> Envois;
  std::string EchouerA;
  int FamilleEchec = AF_INET;
  int ErreurEnvoi = 0;
  // The requests go out too, else they are only recorded.
  bool Transmettre = false;
  // Makes the sockets in place of the system's (in a network namespace), when set.
  std::function<int(int ADomaine, int AType, int AProtocole)> Createur;
  // The next read is reported cut, as a datagram longer than the buffer is.
  bool CouperLecture = false;

  ssize_t RecevoirMessage(int ADescripteur, msghdr* AMessage, int AFlags) override {
    const ssize_t lus = TSubstitutionAppelsSockets::RecevoirMessage(ADescripteur, AMessage, AFlags);
    if (lus > 0 && CouperLecture) {
      CouperLecture = false;
      AMessage->msg_flags |= MSG_TRUNC;
    }
    return lus;
  }

  int Creer(int ADomaine, int AType, int AProtocole) override {
    if (EchouerA == "socket" && ADomaine == FamilleEchec) return Echec();
    if (Createur) return Createur(ADomaine, AType, AProtocole);
    return TSubstitutionAppelsSockets::Creer(ADomaine, AType, AProtocole);
  }
  int Lier(int ADescripteur, const sockaddr* AAdresse, socklen_t ALongueur) override {
    if (EchouerA == "bind" && AAdresse->sa_family == FamilleEchec) return Echec();
    return TSubstitutionAppelsSockets::Lier(ADescripteur, AAdresse, ALongueur);
  }
  int DefinirOption(int ADescripteur, int ANiveau, int ANom, const void* AValeur,
                    socklen_t ALongueur) override {
    if (EchouerA == "setsockopt" && ANom == SO_BROADCAST) return Echec();
    return TSubstitutionAppelsSockets::DefinirOption(ADescripteur, ANiveau, ANom, AValeur,
                                                     ALongueur);
  }
  ssize_t EnvoyerMessage(int ADescripteur, const msghdr* AMessage, int AFlags) override {
    if (!AMessage->msg_name)
      return TSubstitutionAppelsSockets::EnvoyerMessage(ADescripteur, AMessage, AFlags);
    char texte[INET6_ADDRSTRLEN] = {};
    const auto* adresse = static_cast<const sockaddr*>(AMessage->msg_name);
    uint16_t port;
    if (adresse->sa_family == AF_INET) {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(adresse);
      inet_ntop(AF_INET, &v4->sin_addr, texte, sizeof texte);
      port = ntohs(v4->sin_port);
    } else {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(adresse);
      inet_ntop(AF_INET6, &v6->sin6_addr, texte, sizeof texte);
      port = ntohs(v6->sin6_port);
    }
    Envois.push_back(std::string(texte) + ":" + std::to_string(port));
    if (ErreurEnvoi != 0) {
      errno = ErreurEnvoi;
      return -1;
    }
    if (Transmettre)
      return TSubstitutionAppelsSockets::EnvoyerMessage(ADescripteur, AMessage, AFlags);
    return static_cast<ssize_t>(AMessage->msg_iov[0].iov_len);
  }

 private:
  static int Echec() {
    errno = EACCES;
    return -1;
  }
};

// A relay's answer datagram for a host and a TCP port.
inline TEnvoiHostServeurAncien DescriptionRelaisEssai(StringView AHote, uint16_t APort) {
  TEnvoiHostServeurAncien relais;
  relais.FGenreProduit = TypeProduitMorvane::PKW_QOV;
  relais.FGenreApplication = TypeGenreApplicationVesk::GAI_Vevezo;
  relais.FVersion = TypeVersion{2026, 2, 6};
  relais.FStrVersion = u"2026.2.6";
  relais.FPaysDeDistribution = TypePaysDistribution::FRANCE;
  relais.FNomFichier = u"Base.vvz";
  relais.FHost = String(AHote);
  relais.FPortTCP = APort;
  return relais;
}
inline std::vector<uint8_t> ReponseEssai(const TEnvoiHostServeurAncien& ADescription) {
  const std::string texte = ADescription.EnXml();
  return ConstruireCorpsVerifie(TBytes(texte.begin(), texte.end()));
}

// Every product and kind accepted.
inline TypeProduitsMorvane TousProduitsEssai() {
  TypeProduitsMorvane produits;
  for (int i = 0; i <= static_cast<int>(TypeProduitMorvane::PKW_CONSOLEHEBKJ); ++i)
    produits.Inclure(static_cast<TypeProduitMorvane>(i));
  return produits;
}
inline TypeGenresApplicationVesk TousGenresEssai() {
  TypeGenresApplicationVesk genres;
  for (int i = TypeGenresApplicationVesk::Min; i <= TypeGenresApplicationVesk::Max; ++i)
    genres.Inclure(static_cast<TypeGenreApplicationVesk>(i));
  return genres;
}

// A socket of the test that sends datagrams to the search's sockets on the loopback, from a port
// of its own.
class TEmetteurUDPEssai {
 public:
  explicit TEmetteurUDPEssai(int AFamille) : FFamille(AFamille) {
    FSocket = socket(AFamille, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  }
  ~TEmetteurUDPEssai() { close(FSocket); }
  void Envoyer(const std::vector<uint8_t>& ADatagramme, uint16_t APort) const {
    sockaddr_storage adresse{};
    socklen_t longueur;
    if (FFamille == AF_INET) {
      auto& v4 = reinterpret_cast<sockaddr_in&>(adresse);
      v4.sin_family = AF_INET;
      v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      v4.sin_port = htons(APort);
      longueur = sizeof v4;
    } else {
      auto& v6 = reinterpret_cast<sockaddr_in6&>(adresse);
      v6.sin6_family = AF_INET6;
      v6.sin6_addr = in6addr_loopback;
      v6.sin6_port = htons(APort);
      longueur = sizeof v6;
    }
    sendto(FSocket, ADatagramme.data(), ADatagramme.size(), 0,
           reinterpret_cast<sockaddr*>(&adresse), longueur);
  }

 private:
  int FFamille;
  int FSocket;
};

class TRechercheUDPEssai : public TFichesConsoleEssai, public THorlogeBoucleEssai {
 protected:
  TRechercheUDPEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, FInformation);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FMessages, mrOk))));
  }
  ~TRechercheUDPEssai() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
  // Turns of the loop until AFait holds, at most 50; the turn sleeps until a message comes.
  void TournerJusqua(const std::function<bool()>& AFait) {
    for (int tours = 0; !AFait() && tours < 50; ++tours)
      FBoucle->TraiterMessage(IPtr<IConditionFinDAttente>());
  }

  const IPtr<IInformationApplication> FInformation = CreerInformationApplicationConsole();
  TAppelsRechercheUDPEssai FAppels;
  // "message <text>" of each simple message shown.
  std::vector<std::string> FMessages;
};
