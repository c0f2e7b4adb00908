/*
 * Gives the tests one intermediary with both of its neighbours under control. Envoyer plays the
 * interlocutor's side and its result is read in the connector; Recevoir plays the peer's side and
 * its result is read in Interlocuteur->Recus. SetUp installs the built-in key and builds the
 * intermediary from the current members, and TearDown undoes this in reverse, so a test may run
 * the pair again for a new channel. Time comes from Horloge_ for as long as the fixture lives.
 */
#pragma once

// An intermediary on a recording connector, with an interlocutor that records what the
// intermediary hands it, a subscriber that records errors and traces, a manual clock, and known
// keys: a session key and a built-in key of the test's own.

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/CleInterneTrames.h"
#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/CommunProduits/Communication/Intermediaires/ConnecteurEssai.h"

namespace IntermediairesEssai {

// In UTF-8 this is 23 bytes, which is no AES key length; it is a secret from which
// ChiffreurDepuisSecret makes the actual key.
inline TBytes CleSessionEssai() {
  const std::string texte = "clé de test des trames";
  return TBytes(texte.begin(), texte.end());
}
// 32 bytes, an AES-256 key that CreerChiffreurAES can take as it is.
inline TBytes CleInterneEssai() { return TBytes(32, 0x5A); }

struct TMessageRecu {
  TGUID Source;
  TGUID Cible;
  int32_t IdEchange;
  int32_t Autorisations;
  TBytes Octets;
};

// Records what its hops hand it; executes nothing.
class TInterlocuteurEnregistreur : public TInterlocuteur {
 public:
  KZ_CLASSE(TInterlocuteurEnregistreur, TInterlocuteur)
  TInterlocuteurEnregistreur() : TInterlocuteur(TypeOptionsInterlocuteur{.Roles = 3}) {}

  void TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                      const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override {
    // The span is the caller's and may not outlive the call, so the bytes are copied. Recording
    // comes before raising, which lets a test count the message that failed.
    Recus.push_back({AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                     TBytes(AOctets.begin(), AOctets.end())});
    Hop = AIntermediaire.get();
    if (!Erreur.empty()) throw Exception(Erreur);
  }

  std::vector<TMessageRecu> Recus;
  // Not an owning reference: compare it with the expected intermediary, but do not call through it
  // once that one may be gone.
  IIntermediaire* Hop = nullptr;
  // Raised by every message, when set.
  String Erreur;
};

// Evenements comes from the base and also receives the intermediary's traces, so activations and
// traces share one list in order of arrival.
class TAbonneErreurs : public InterlocuteursEssai::TAbonneInterlocuteurEssai {
 public:
  KZ_CLASSE(TAbonneErreurs, InterlocuteursEssai::TAbonneInterlocuteurEssai)

  struct TErreur {
    String Message;
    TypeGenresErreurInterlocuteur Genres;
  };
  void SurErreur(const IPtr<IInterlocuteur>&, const String& AMessage,
                 TypeGenresErreurInterlocuteur AGenres) override {
    Erreurs.push_back({AMessage, AGenres});
  }
  void SurActivationConnecteur() override { Evenements.push_back("activation"); }
  void SurDesactivationConnecteur() override { Evenements.push_back("desactivation"); }

  std::vector<TErreur> Erreurs;
};

// The flags of each sub-message of a frame.
inline std::vector<int32_t> Drapeaux(const TBytes& ATrame) {
  std::vector<int32_t> drapeaux;
  for (std::span<const uint8_t> sousMessage : DecouperTrame(ATrame))
    drapeaux.push_back(LireEntierTrame(sousMessage, 0));
  return drapeaux;
}

// Has to differ from kCanalService, the value EstFerme takes for a closed channel. Tests use
// kCanal + 1 as somebody else's channel.
inline constexpr uint64_t kCanal = 4;
inline const TGUID kSource{"{11111111-2222-3333-4455-66778899AABB}"};
inline const TGUID kCible{"{CCCCCCCC-DDDD-EEEE-FF00-112233445566}"};

class Intermediaire : public ::testing::Test {
 protected:
  // The version is the connector's: 17 for frames of sub-messages, 3 for the legacy messages.
  explicit Intermediaire(int32_t AVersion = 17)
      : Connecteur(CreerReference<TConnecteurEssai>(AVersion)) {}

  // The subscriber is added before the intermediary exists so that nothing it reports is missed.
  // Abonne itself is not renewed here, so its records add up over repeated calls.
  void SetUp() override {
    DefinirCleInterneTramesOffusquee(Offusquer(CleInterneEssai()));
    Interlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
    Intermediaire_ = CreerReference<TIntermediaireServiceCommunication>(
        IPtr<IInterlocuteur>(Interlocuteur.get()), Liste,
        IPtr<IConnecteurServiceCommunication>(Connecteur.get()), Aiguillage, kCanal,
        u"{\"type\":\"essai\"}");
  }
  // Intermediaire_ must not be null. It is closed while its connector and interlocutor are still
  // in place, and the default built-in key is put back for the tests that follow.
  void TearDown() override {
    Intermediaire_->Fermer();
    Intermediaire_ = nullptr;
    Liste.clear();
    Interlocuteur->Fermer();
    DefinirCleInterneTramesOffusquee(CleInterneTramesOffusqueeParDefaut());
  }

  // The defaults suit tests in which only the flags matter; 7 is recognisable where the connector
  // should be given 0 or -1 instead.
  void Envoyer(int32_t AAutorisations, const TBytes& AOctets = {1, 2, 3}, int32_t AIdEchange = 7) {
    Intermediaire_->TraiterMessage(nullptr, kSource, kCible, AIdEchange, AAutorisations, AOctets);
  }
  // A sub-message as a peer makes it: the clear block, deflated with 0x400, under the session
  // key, or the built-in key with 0x100.
  TypeSousMessage SousMessage(int32_t AAutorisations, const TBytes& ABloc) {
    TBytes bloc = ABloc;
    if (AAutorisations & 0x400) bloc = Compression.Compresser(bloc);
    const IPtr<IChiffreur> chiffreur = (AAutorisations & 0x100)
                                           ? CreerChiffreurAES(CleInterneEssai(), std::nullopt)
                                           : ChiffreurDepuisSecret(CleSessionEssai());
    return {AAutorisations, chiffreur->Chiffrer(bloc)};
  }
  // Writes the same flags inside the block and outside it, as a receiver requires.
  TypeSousMessage SousMessage(int32_t AAutorisations, const TBytes& AOctets, int32_t AIdEchange) {
    return SousMessage(AAutorisations,
                       EcrireBlocClair(AAutorisations, kSource, kCible, AIdEchange, AOctets));
  }
  // What is left of the bytes after the delivery.
  TBytes Recevoir(const std::vector<TypeSousMessage>& ASousMessages) {
    return Connecteur->Recevoir(kCanal, ConstruireTrame(17, ASousMessages));
  }
  bool EstFerme() { return Intermediaire_->GetCanal() == kCanalService; }
  // A fresh connector, with its dispatcher, for the next SetUp.
  void RemplacerConnecteur(int32_t AVersion) {
    // The dispatcher is bound to one connector, so the two are replaced together.
    Connecteur = CreerReference<TConnecteurEssai>(AVersion);
    Aiguillage = CreerReference<TAiguillageIntermediaires>(
        IPtr<IConnecteurServiceCommunication>(Connecteur.get()));
  }

  // Declared first so that the substitution is in force before the members below are built and
  // ends after they are destroyed.
  THorlogeManuelle Horloge_{1000000, 13349793600000};
  TSubstitutionHorloge Substitution{Horloge_};
  IPtr<TConnecteurEssai> Connecteur;
  // Its initialiser reads Connecteur, which therefore has to stay declared above it.
  IPtr<TAiguillageIntermediaires> Aiguillage = CreerReference<TAiguillageIntermediaires>(
      IPtr<IConnecteurServiceCommunication>(Connecteur.get()));
  IPtr<TInterlocuteurEnregistreur> Interlocuteur = CreerReference<TInterlocuteurEnregistreur>();
  IPtr<TAbonneErreurs> Abonne = CreerReference<TAbonneErreurs>();
  // Handed to the intermediary, and declared before it so as to be destroyed after it.
  TListeIntermediaires Liste;
  IPtr<TIntermediaireServiceCommunication> Intermediaire_;
  TCompressionTrames Compression;
};

}  // namespace IntermediairesEssai
