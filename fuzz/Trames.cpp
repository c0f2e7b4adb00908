// Hands a live intermediary the bytes of its channel. The first byte picks the mode:
//   0  version 17: the rest is a list of [flags 4][n 2][n bytes]; each n-byte clear block is
//      ciphered under the test keys (the built-in one with 0x100, else the session one) and the
//      sub-messages are framed, so that deciphering gives back the fuzzer's bytes and the
//      clear-block reader, the inflation bound and the interlocutor's dispatch are reached;
//   1  version 3: [flags 4][exchange 4][kind 1][body]; the body is ciphered under the built-in
//      key behind a legacy head;
//   2  the rest as a raw version 17 channel message (the frame reader, the ciphers' failures);
//   3  the rest as a raw version 3 channel message (the legacy head's reader).
// The interlocutor behind the intermediary, and the intermediary of each version, are reset
// between inputs.
// Integers are little-endian.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Communication/Intermediaires/CleInterneTrames.h"
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "fuzz/InterlocuteurReutilise.h"
#include "tests/CommunProduits/Communication/Intermediaires/ConnecteurEssai.h"

namespace {

constexpr uint64_t kCanal = 1;

const TBytes& CleInterne() {
  static const TBytes cle(32, 0x5A);
  return cle;
}
const TBytes& CleSession() {
  static const TBytes cle{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'};
  return cle;
}
// A cipher starts again from its vector on every call: one of each serves every input.
IChiffreur& ChiffreurInterne() {
  static const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(CleInterne(), std::nullopt);
  return *chiffreur;
}
IChiffreur& ChiffreurSession() {
  static const IPtr<IChiffreur> chiffreur = ChiffreurDepuisSecret(CleSession());
  return *chiffreur;
}

class TLecteur {
 public:
  TLecteur(const uint8_t* AOctets, size_t ATaille) : FOctets(AOctets), FReste(ATaille) {}
  bool Reste(size_t ATaille) const { return FReste >= ATaille; }
  uint32_t Entier(int ATaille) {
    uint32_t valeur = 0;
    for (int i = 0; i < ATaille; ++i) valeur |= uint32_t{FOctets[i]} << (8 * i);
    Avancer(static_cast<size_t>(ATaille));
    return valeur;
  }
  TBytes Octets(size_t ATaille) {
    TBytes octets(FOctets, FOctets + ATaille);
    Avancer(ATaille);
    return octets;
  }
  TBytes Tout() { return Octets(FReste); }

 private:
  void Avancer(size_t ATaille) {
    FOctets += ATaille;
    FReste -= ATaille;
  }
  const uint8_t* FOctets;
  size_t FReste;
};

TBytes MessageVersion17(TLecteur& ALecteur) {
  std::vector<TypeSousMessage> sousMessages;
  while (ALecteur.Reste(6)) {
    const auto autorisations = static_cast<int32_t>(ALecteur.Entier(4));
    const size_t taille = ALecteur.Entier(2);
    if (!ALecteur.Reste(taille)) break;
    const TBytes bloc = ALecteur.Octets(taille);
    sousMessages.push_back(
        {autorisations,
         ((autorisations & 0x100) ? ChiffreurInterne() : ChiffreurSession()).Chiffrer(bloc)});
  }
  return ConstruireTrame(kVersionTrames, sousMessages);
}

TBytes MessageVersion3(TLecteur& ALecteur) {
  if (!ALecteur.Reste(9)) return {};
  const auto autorisations = static_cast<int32_t>(ALecteur.Entier(4));
  const auto echange = static_cast<int32_t>(ALecteur.Entier(4));
  const auto genre = static_cast<uint8_t>(ALecteur.Entier(1));
  const TBytes chiffre = ChiffreurInterne().Chiffrer(ALecteur.Tout());
  TBytes message;
  EcrireEnTeteAncien(message, autorisations, echange, genre, chiffre.size());
  message.insert(message.end(), chiffre.begin(), chiffre.end());
  return message;
}

// One connector and intermediary per version, made once and reopened for each input.
struct TCanalFuzz {
  explicit TCanalFuzz(int32_t AVersion)
      : Connecteur(CreerReference<IntermediairesEssai::TConnecteurEssai>(AVersion)) {
    const IPtr<IConnecteurServiceCommunication> commeConnecteur(Connecteur.get());
    Intermediaire = CreerReference<TIntermediaireServiceCommunication>(
        IPtr<IInterlocuteur>(&InterlocuteurReutilise()), Liste, commeConnecteur,
        CreerReference<TAiguillageIntermediaires>(commeConnecteur), kCanal, u"{\"type\":\"fuzz\"}");
    Intermediaire->Fermer();
    Liste.clear();
  }

  IPtr<IntermediairesEssai::TConnecteurEssai> Connecteur;
  TListeIntermediaires Liste;
  IPtr<TIntermediaireServiceCommunication> Intermediaire;
};

TCanalFuzz& CanalFuzz(int32_t AVersion) {
  // Kept for the whole run, as the interlocutor they reach.
  static TCanalFuzz* const trames = new TCanalFuzz(kVersionTrames);
  static TCanalFuzz* const ancien = new TCanalFuzz(kVersionAncienne);
  return AVersion == kVersionTrames ? *trames : *ancien;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  DefinirCleInterneTramesOffusquee(Offusquer(CleInterne()));
  // The bound is what is checked; 64 MiB blocks would only slow the search.
  OptionsLibrairies().Interlocuteur.TailleMaxMessage = 1 << 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 1) return 0;
  TLecteur lecteur(AOctets + 1, ATaille - 1);
  const uint8_t mode = AOctets[0] % 4;
  TBytes message = mode == 0   ? MessageVersion17(lecteur)
                   : mode == 1 ? MessageVersion3(lecteur)
                               : lecteur.Tout();

  TCanalFuzz& canal = CanalFuzz(mode % 2 ? kVersionAncienne : kVersionTrames);
  IPtr<TInterlocuteur> interlocuteur = ReferenceVers<TInterlocuteur>(&InterlocuteurReutilise());
  interlocuteur->Reinitialiser();
  canal.Connecteur->Envois.clear();
  canal.Connecteur->Fermetures.clear();
  canal.Intermediaire->Rouvrir(IPtr<IInterlocuteur>(interlocuteur.get()), kCanal);
  canal.Intermediaire->SetCle(CleSession());
  canal.Connecteur->Recevoir(kCanal, std::move(message));
  canal.Connecteur->Tour();
  canal.Intermediaire->Fermer();
  canal.Liste.clear();
  return 0;
}
