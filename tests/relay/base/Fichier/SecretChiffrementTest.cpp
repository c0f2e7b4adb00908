#include "relay/base/Fichier/SecretChiffrement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "relay/base/Fichier/ChiffreurBase.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/MesureAllocations.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/SourceOctetsFixe.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

using TGestion = TGestionSecretChiffrementSymetrique;

constexpr double kDateSecret = 46000.0;

// The value is copied because fields such as those at offsets 5 and 105 are not aligned for a
// direct read.
int32_t Entier32(const TBytes& AOctets, size_t AOffset) {
  int32_t valeur;
  std::memcpy(&valeur, AOctets.data() + AOffset, sizeof valeur);
  return valeur;
}

// The range must lie inside AOctets; nothing here checks it.
TBytes Morceau(const TBytes& AOctets, size_t ADebut, size_t ATaille) {
  return TBytes(AOctets.begin() + static_cast<ptrdiff_t>(ADebut),
                AOctets.begin() + static_cast<ptrdiff_t>(ADebut + ATaille));
}

TBytes Concatener(std::initializer_list<TBytes> AMorceaux) {
  TBytes tout;
  for (const TBytes& morceau : AMorceaux) tout.insert(tout.end(), morceau.begin(), morceau.end());
  return tout;
}

// The form a block takes in a file: its length on 4 bytes, then its content.
TBytes EnOctetsStockes(const TBytes& ABloc) {
  TBytes stocke(4);
  const auto taille = static_cast<int32_t>(ABloc.size());
  std::memcpy(stocke.data(), &taille, sizeof taille);
  return Concatener({stocke, ABloc});
}

TBytes Canary() {
  return TBytes(std::begin(Const_CanaryChiffrement), std::end(Const_CanaryChiffrement));
}

class SecretChiffrement : public TEssaiNetBase {
 protected:
  SecretChiffrement() { FEchangeur->DateSecret = kDateSecret; }

  IPtr<IGestionSecretChiffrementSymetrique> Nouveau(uint8_t AMode = 0) {
    return TGestion::CreerNouveau(FEchangeur, AMode, FSource);
  }
  IPtr<IGestionSecretChiffrementSymetrique> DepuisBloc(
      const TBytes& ABloc, uint8_t AMode = 0,
      IGestionSecretChiffrementSymetrique* ACourant = nullptr) {
    return TGestion::CreerDepuisBloc(FEchangeur, ABloc, AMode, ACourant, FSource);
  }
  // The clock AAgeSecondes after the stand-in's secret was made.
  void Vieillir(int64_t AAgeSecondes) {
    // The age counts from the secret's date and not from the current time, so successive calls
    // replace each other and do not add up.
    FHorloge.DefinirUTCMs(DateTimeEnUTCMs(kDateSecret, true) + AAgeSecondes * 1000);
  }
  std::vector<int> Appels() const {
    // Element 0 is left out, so positions shift by one: Appels()[1] is FEchangeur->Appels[2].
    // Tests use both forms; check which one before changing an expected count.
    return std::vector<int>(FEchangeur->Appels.begin() + 1, FEchangeur->Appels.end());
  }
  void OublierAppels() { FEchangeur->Appels = {}; }

  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
  TSourceOctetsFixe FSource{OctetsTousDansLOrdre()};
  // Declared before the substitution that refers to it, so it is destroyed after it.
  THorlogeManuelle FHorloge{0, DateTimeEnUTCMs(kDateSecret, true)};
  TSubstitutionHorloge FSubstitution{FHorloge};
};

TEST_F(SecretChiffrement, ABlockHasEachItemAtItsOffsetAndFillsExactly1024Bytes) {
  const auto gestion = Nouveau();
  const TBytes bloc = gestion->ConstruireBloc(0, 0, false);
  ASSERT_EQ(bloc.size(), 1024u);
  TBytes secret, secondeForme, remplissage, donnees;
  gestion->GetDonneesSecret(secret, secondeForme, remplissage, donnees);
  // With n and m both 96, the digest starts at 13 + 96 + 96 = 205 and the filler at 237. Later
  // tests use these two offsets directly.
  const size_t n = secret.size();
  const size_t m = secondeForme.size();
  ASSERT_EQ(n, 96u);
  ASSERT_EQ(m, 96u);

  // Four bytes of version, then the date mark, zero since no date was given.
  EXPECT_EQ(EnHexa(Morceau(bloc, 0, 5)), "01 00 00 00 00");
  EXPECT_EQ(Entier32(bloc, 5), 96);
  EXPECT_EQ(Morceau(bloc, 9, n), secret);
  EXPECT_EQ(Entier32(bloc, 9 + n), 96);
  EXPECT_EQ(Morceau(bloc, 13 + n, m), secondeForme);
  // The digest covers all that comes before it, the version, the date mark and both lengths
  // included, but not the filler.
  const TBytes empreinte = Sha256Octets(Morceau(bloc, 0, 13 + n + m));
  EXPECT_EQ(Morceau(bloc, 13 + n + m, 32), empreinte);
  EXPECT_EQ(gestion->GetEmpreinte(), empreinte);
  // The filler, drawn from the source: its bytes 0, 1, 2...
  ASSERT_EQ(remplissage.size(), 1024 - 45 - n - m);
  // The fixed items take 4 + 1 + 4 + 4 + 32 = 45 bytes. The cast makes the expected value start
  // again at 0 after 255, as the source's bytes do.
  for (size_t i = 45 + n + m; i < 1024; ++i)
    ASSERT_EQ(bloc[i], static_cast<uint8_t>(i - 45 - n - m)) << i;
  // The source gave the filler and nothing else.
  EXPECT_EQ(FSource.Lus(), remplissage.size());
  // Mode 0 without the date form ciphers the secret again; the exchanger's data follow.
  EXPECT_EQ(FEchangeur->Appels[6], 1);
  EXPECT_EQ(donnees, TEchangeurSecretEssai::EmpreinteCertificat(
                         TypeStrategieCertificatChiffrement::SCC_CertificatConfigure));
}

TEST_F(SecretChiffrement, TheFillerIsKeptUnlessItsLengthChangesWithoutTheKeepFlag) {
  const auto gestion = Nouveau();
  const TBytes premier = gestion->ConstruireBloc(0, 2, false);
  // With both forms at 96 bytes the filler starts at 45 + 192 = 237 and takes the remaining 787.
  const TBytes remplissage = Morceau(premier, 237, 787);
  // A second build with the same forms gives the same bytes and draws nothing more, as the count
  // below confirms.
  EXPECT_EQ(gestion->ConstruireBloc(0, 2, false), premier);
  EXPECT_EQ(FSource.Lus(), 787u);

  // Ten more bytes of secret: kept, the filler is cut...
  FEchangeur->RembourrageBlocClient = 10;
  const TBytes coupe = gestion->ConstruireBloc(0, 0, true);
  EXPECT_EQ(Morceau(coupe, 247, 777), Morceau(remplissage, 0, 777));
  // ... then padded with zeros...
  FEchangeur->RembourrageBlocClient = 0;
  const TBytes complete = gestion->ConstruireBloc(0, 0, true);
  // The ten bytes cut by the previous build are lost: the filler returns to 787 bytes with zeros
  // at its end, not with its first content.
  EXPECT_EQ(Morceau(complete, 237, 787), Concatener({Morceau(remplissage, 0, 777), TBytes(10)}));
  EXPECT_EQ(FSource.Lus(), 787u);
  // ... and without the flag a new length is drawn anew.
  FEchangeur->RembourrageBlocClient = 5;
  gestion->ConstruireBloc(0, 0, false);
  // Five more bytes of secret leave 787 - 5 = 782 bytes of filler, all drawn again.
  EXPECT_EQ(FSource.Lus(), 787u + 782u);
}

TEST_F(SecretChiffrement, ADateStampMarksTheBlockAndBindsTheSecondForm) {
  const auto gestion = Nouveau();
  const TBytes bloc = gestion->ConstruireBloc(kDateSecret + 30, 0, false);
  EXPECT_EQ(bloc[4], 1);
  EXPECT_EQ(FEchangeur->Appels[5], 1);
  // Dated and supported: mode 0 keeps the ciphered secret.
  FEchangeur->SecondeFormeSupportee = true;
  OublierAppels();
  // No date is passed this time, yet the block stays dated: the mark belongs to the secret form
  // that was kept.
  const TBytes suivant = gestion->ConstruireBloc(0, 0, false);
  EXPECT_EQ(suivant[4], 1);
  EXPECT_EQ(FEchangeur->Appels[6], 0);
  EXPECT_EQ(FEchangeur->Appels[5], 0);
  // The first 205 bytes, all that comes before the digest, are equal, so neither form was made
  // again.
  EXPECT_EQ(Morceau(suivant, 0, 237 - 32), Morceau(bloc, 0, 237 - 32));
}

TEST_F(SecretChiffrement, FormsThatLeaveNoRoomBuildNothing) {
  const auto gestion = Nouveau();
  const TBytes premier = gestion->ConstruireBloc(0, 2, false);
  // n + m = 979: a block without filler.
  FEchangeur->RembourrageBlocClient = 979 - 192;
  EXPECT_EQ(gestion->ConstruireBloc(0, 0, false).size(), 1024u);
  const TBytes empreinte = gestion->GetEmpreinte();
  TBytes secret, secondeForme, remplissage, donnees;
  gestion->GetDonneesSecret(secret, secondeForme, remplissage, donnees);
  EXPECT_TRUE(remplissage.empty());

  FEchangeur->RembourrageBlocClient = 980 - 192;
  // One byte more and the build raises. A date is passed as well, to show below that a failed
  // build does not leave its mark either.
  EXPECT_RAISES_MESSAGE(gestion->ConstruireBloc(kDateSecret, 0, false), Exception,
                        u"Incohérence entre les tailles de bloc de chiffrement");
  TBytes secretApres, secondeFormeApres, remplissageApres, donneesApres;
  gestion->GetDonneesSecret(secretApres, secondeFormeApres, remplissageApres, donneesApres);
  // The new forms replace the old ones only once their sizes are known to fit, so forms and digest
  // are those of the last successful build.
  EXPECT_EQ(secretApres, secret);
  EXPECT_EQ(secondeFormeApres, secondeForme);
  EXPECT_EQ(gestion->GetEmpreinte(), empreinte);
  // The padding is still too large here. The build succeeds because mode 2 reuses the kept forms
  // and does not cipher the secret again.
  EXPECT_EQ(gestion->ConstruireBloc(0, 2, false)[4], 0) << "the date form was not kept";
}

TEST_F(SecretChiffrement, AReadBlockGivesTheCiphersOfTheSecretThatWroteIt) {
  const auto ecrivain = Nouveau();
  const TBytes bloc = ecrivain->ConstruireBloc(0, 2, false);
  OublierAppels();
  const auto lecteur = DepuisBloc(bloc);
  EXPECT_EQ(Appels(), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0}));
  for (int32_t position : {0, 1}) {
    const TBytes clair{'c', 'l', 'a', 'i', 'r'};
    // Positions 0 and 1 are the normal and the sensitive cipher; each must read what the writer's
    // cipher of the same position produced.
    EXPECT_EQ(lecteur->GetChiffreurLecture(position)->Dechiffrer(
                  ecrivain->GetChiffreurEcriture(position)->Chiffrer(clair)),
              clair);
    // Not renewed: the writing ciphers are the reading ones.
    EXPECT_EQ(lecteur->GetChiffreurEcriture(position), lecteur->GetChiffreurLecture(position));
  }
  EXPECT_FALSE(lecteur->SecretChange());
  EXPECT_EQ(lecteur->GetEmpreinte(), ecrivain->GetEmpreinte());
  // A position outside 0 and 1 gives a null cipher and does not raise.
  EXPECT_FALSE(lecteur->GetChiffreurLecture(2));
  EXPECT_FALSE(lecteur->GetChiffreurEcriture(-1));
}

TEST_F(SecretChiffrement, TheCurrentManagerOfTheSameSecretIsReusedWithoutTheExchanger) {
  const TBytes bloc = Nouveau()->ConstruireBloc(0, 2, false);
  const auto premier = DepuisBloc(bloc, 1);
  // The secret is far older than the limit of 10 and renewal is allowed, so mode 1 would renew it
  // if the current manager were not reused.
  Vieillir(1'000'000);
  FEchangeur->RenouvellementAutorise = true;
  FEchangeur->AgeMaximum = 10;
  OublierAppels();
  const auto second = DepuisBloc(bloc, 1, premier.get());
  EXPECT_EQ(FEchangeur->TotalAppels(), 0);
  // The cipher objects themselves are shared, not made again from the same key.
  EXPECT_EQ(second->GetChiffreurLecture(0), premier->GetChiffreurLecture(0));
  EXPECT_EQ(second->GetChiffreurEcriture(1), premier->GetChiffreurEcriture(1));
}

TEST_F(SecretChiffrement, RenewalHappensOnlyWhenTheModeAndTheExchangerAskForIt) {
  struct TCas {
    const char* Nom;
    bool Autorise;
    int32_t AgeMaximum;
    int64_t Age;
    uint8_t Mode;
    // With a current manager of the same secret, modes 0 and 1 reuse it without a call, and mode 2
    // renews without opening the secret again. One of another secret counts for nothing.
    int Courant;  // current manager: 0 none, 1 of the same secret, 2 of another
    std::vector<int> Appels;
  };
  // The second counter is the renewal. It needs the exchanger's permission, then either mode 2, or
  // mode 1 with a secret past a non-zero age limit: at a limit of 10, age 10 is kept and age 11
  // renewed. Mode 0 does not renew, whatever the age.
  const TCas cas[] = {
      {"relay answer, mode 2", false, 0, 0, 2, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
      {"relay answer, old, mode 1", false, 0, 999999, 1, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
      {"allowed, mode 2", true, 0, 0, 2, 0, {1, 1, 1, 0, 0, 0, 0, 0}},
      {"allowed, mode 0, old", true, 10, 11, 0, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
      {"allowed, mode 1, old", true, 10, 11, 1, 0, {1, 1, 1, 0, 0, 0, 0, 0}},
      {"allowed, mode 1, at the age", true, 10, 10, 1, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
      {"allowed, mode 1, no age limit", true, 0, 999999, 1, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
      {"forbidden, mode 1, old", false, 10, 11, 1, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
      {"current, mode 0", true, 10, 11, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"current, mode 1, old", true, 10, 11, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"current, mode 2", true, 10, 11, 2, 1, {1, 1, 0, 0, 0, 0, 0, 0}},
      {"another current, mode 1, old", true, 10, 11, 1, 2, {1, 1, 1, 0, 0, 0, 0, 0}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new exchanger for each case, so neither counters nor settings pass from one to the next.
    FEchangeur = CreerReference<TEchangeurSecretEssai>();
    FEchangeur->DateSecret = kDateSecret;
    const TBytes bloc = Nouveau()->ConstruireBloc(0, 2, false);
    const auto courant = c.Courant == 0   ? nullptr
                         : c.Courant == 1 ? DepuisBloc(bloc)
                                          : DepuisBloc(Nouveau()->ConstruireBloc(0, 2, false));
    FEchangeur->RenouvellementAutorise = c.Autorise;
    FEchangeur->AgeMaximum = c.AgeMaximum;
    Vieillir(c.Age);
    // Building the block and the current manager also called the exchanger; only the read itself
    // must be counted.
    OublierAppels();
    const auto lu = DepuisBloc(bloc, c.Mode, courant.get());
    EXPECT_EQ(Appels(), c.Appels);
    // A renewed secret is a changed one: values are re-ciphered on their way into memory.
    EXPECT_EQ(lu->SecretChange(), c.Appels[1] == 1);
  }
}

TEST_F(SecretChiffrement, ADatedBlockIsReadThroughItsSecondFormWhereSupported) {
  const TBytes bloc = Nouveau()->ConstruireBloc(kDateSecret + 30, 2, false);
  FEchangeur->SecondeFormeSupportee = true;
  OublierAppels();
  const auto lu = DepuisBloc(bloc);
  // The secret comes from the second form alone: the two calls that open the first form in other
  // reads are absent.
  EXPECT_EQ(Appels(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_TRUE(lu->GetChiffreurLecture(1));
  FEchangeur->SecondeFormeSupportee = false;
  OublierAppels();
  DepuisBloc(bloc);
  // The same block without that support goes back to the first form. The last counter stays at 1
  // in both reads, while a block without a date leaves it at 0.
  EXPECT_EQ(Appels(), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 1}));
}

// Blocks from a file or a peer: every damage gives a clean error, and no count read sizes
// anything before it is checked against the bytes left.
TEST_F(SecretChiffrement, HostileBlocksAreRefusedBeforeAnythingIsSized) {
  const TBytes bon = Nouveau()->ConstruireBloc(0, 2, false);
  // Overwrites one 32-bit field of a good block: the version at 0, n at 5 or, since n is 96, m at
  // 9 + 96 = 105.
  const auto avec = [&](size_t AOffset, int32_t AValeur) {
    TBytes bloc = bon;
    std::memcpy(bloc.data() + AOffset, &AValeur, sizeof AValeur);
    return bloc;
  };
  struct TCas {
    std::string Nom;
    TBytes Bloc;
    const char16_t* Message;
  };
  // For the sum of 980, n stays 96 and m becomes 884: 45 + 980 = 1025, one byte more than the
  // block holds, although each length alone would fit.
  std::vector<TCas> cas = {
      {"version 2", avec(0, 2), u"La version du secret de chiffrement (2) est inconnue"},
      {"version -1", avec(0, -1), u"La version du secret de chiffrement (-1) est inconnue"},
      {"n negative", avec(5, -1), u"Erreur de lecture du flux"},
      {"n huge", avec(5, 0x7FFFFFFF), u"Erreur de lecture du flux"},
      {"m negative", avec(9 + 96, -1), u"Erreur de lecture du flux"},
      {"m huge", avec(9 + 96, 0x7FFFFFFF), u"Erreur de lecture du flux"},
      {"n + m = 980", avec(9 + 96, 980 - 96), u"Erreur de lecture du flux"},
  };
  // Cut anywhere before the end of the digest.
  for (size_t longueur = 0; longueur < 237; ++longueur)
    cas.push_back({"cut at " + std::to_string(longueur), Morceau(bon, 0, longueur),
                   u"Erreur de lecture du flux"});
  TMesureAllocations mesure;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    try {
      // The exchanger is null, so every refusal here comes from parsing alone, before a secret is
      // needed.
      PlusGrandeAllocation(
          mesure, [&] { TGestion::CreerDepuisBloc(nullptr, c.Bloc, 2, nullptr, FSource); });
      ADD_FAILURE() << "read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // The limit leaves room for copies of a 1024-byte block but not for a buffer sized by a length
    // such as 0x7FFFFFFF.
    EXPECT_LT(mesure.PlusGrande, 4096u) << "allocated before checking";
  }
  // Past the digest only the filler is shorter: the block parses.
  const auto court = TGestion::CreerDepuisBloc(nullptr, Morceau(bon, 0, 237), 2, nullptr, FSource);
  EXPECT_EQ(court->GetEmpreinte(), Morceau(bon, 205, 32));
}

TEST_F(SecretChiffrement, WithoutAnExchangerASecretIsNeitherMadeNorRenewed) {
  const TBytes bloc = Nouveau()->ConstruireBloc(0, 2, false);
  const auto lu = TGestion::CreerDepuisBloc(nullptr, bloc, 2, nullptr, FSource);
  // The block is read and a manager returned, but without an exchanger it has no cipher to give.
  EXPECT_FALSE(lu->GetChiffreurLecture(0));
  EXPECT_RAISES_MESSAGE(lu->RenouvellementNecessaire(0), Exception, u"Chiffreur non assigné");
  EXPECT_RAISES_MESSAGE(lu->ConstruireBloc(0, 1, false), Exception, u"Chiffreur non assigné");
  // Mode 2 only reassembles the kept forms and filler, so it needs no exchanger and gives the same
  // block byte for byte. Mode 1 above needs one and raises.
  EXPECT_EQ(lu->ConstruireBloc(0, 2, false), bloc);
  EXPECT_RAISES_MESSAGE(TGestion::CreerNouveau(nullptr, 0), Exception, u"Chiffreur non assigné");
  EXPECT_RAISES_MESSAGE(
      TGestion::CreerDepuisCle(nullptr, Offusquer(TBytes(16, 1)), Offusquer(TBytes(16, 2)), false),
      Exception, u"Chiffreur non assigné");
}

TEST_F(SecretChiffrement, AnOldFilesKeyBecomesTheReadingNormalCipher) {
  // Fourteen bytes, not an AES key length: the cipher can only come from the 16 bytes of the
  // digest.
  const TBytes cle{'c', 'l', 'e', ' ', 'd', 'e', ' ', 'f', 'i', 'c', 'h', 'i', 'e', 'r'};
  const TBytes vecteur(16, 0x42);
  const TBytes clair{'d', 'o', 'n', 'n', 'e', 'e'};
  // 1.5: the key is its MD5 digest.
  const auto hachee =
      TGestion::CreerDepuisCle(FEchangeur, Offusquer(cle), Offusquer(vecteur), true, FSource);
  const TBytes chiffre = CreerChiffreurAES(HacherOctets(ALGO_MD5, cle), vecteur)->Chiffrer(clair);
  EXPECT_EQ(hachee->GetChiffreurLecture(0)->Dechiffrer(chiffre), clair);
  // An old file has a single key, so there is no reading cipher for sensitive values.
  EXPECT_FALSE(hachee->GetChiffreurLecture(1));
  // The old key serves for reading only: a new secret was made for writing, which the exchanger's
  // counter confirms on the next line.
  EXPECT_TRUE(hachee->SecretChange());
  EXPECT_EQ(FEchangeur->Appels[2], 1);

  const TBytes cle32(32, 0x17);
  // With the flag false the key is used as it is and must already have a length AES accepts, here
  // 32 bytes.
  const auto directe =
      TGestion::CreerDepuisCle(FEchangeur, Offusquer(cle32), Offusquer(vecteur), false, FSource);
  EXPECT_EQ(directe->GetChiffreurLecture(0)->Dechiffrer(
                CreerChiffreurAES(cle32, vecteur)->Chiffrer(clair)),
            clair);

  // Bytes that Offusquer did not produce raise an error and do not end up as a wrong key.
  EXPECT_RAISES_MESSAGE(
      TGestion::CreerDepuisCle(FEchangeur, TBytes{1, 2, 3}, Offusquer(vecteur), true, FSource),
      Exception, u"Erreur de déssoffuscation.");
}

TEST_F(SecretChiffrement, TheCipherBaseFallsBackOnTheWritingCipherForReading) {
  const auto base = CreerReference<TChiffreurBase>();
  TBytes sortie;
  // Without a manager both directions raise, and no value passes through unciphered.
  EXPECT_RAISES_MESSAGE(base->Dechiffrer(sortie, TBytes{1}, 0, 0), Exception,
                        u"Chiffreur non assigné");
  EXPECT_RAISES_MESSAGE(base->Chiffrer(sortie, TBytes{1}, 0), Exception, u"Chiffreur non assigné");
  EXPECT_FALSE(base->SecretChange());

  const TBytes vecteur(16, 0x42);
  base->SetGestionSecret(
      TGestion::CreerDepuisCle(FEchangeur, Offusquer(TBytes(16, 9)), Offusquer(vecteur), false));
  const IPtr<IChiffreur> ancien = CreerChiffreurAES(TBytes(16, 9), vecteur);
  const TBytes clair{'x', 'y'};
  base->Dechiffrer(sortie, ancien->Chiffrer(clair), 0, 0);
  EXPECT_EQ(sortie, clair);
  // In GetChiffreur the first index is 0 for reading and 1 for writing, the second 0 for normal
  // and 1 for sensitive.
  EXPECT_EQ(base->ChiffreurNormal(true), base->GetChiffreur(0, 0));
  EXPECT_EQ(base->ChiffreurNormal(false), base->GetChiffreur(1, 0));
  // No reading sensitive cipher: the writing one.
  EXPECT_EQ(base->ChiffreurSensible(true), base->GetChiffreur(1, 1));
  base->Chiffrer(sortie, clair, 1);
  TBytes relu;
  // The value was written by the sensitive writing cipher; reading it back works only through the
  // fallback.
  base->Dechiffrer(relu, sortie, 0, 1);
  EXPECT_EQ(relu, clair);
  EXPECT_TRUE(base->SecretChange());
  // An index out of range gives null here, while Dechiffrer with the same index raises, as the end
  // of the test shows.
  EXPECT_FALSE(base->GetChiffreur(2, 0));

  // From here on reading uses the writing ciphers, so values still under the old key must have
  // been ciphered again before this call.
  base->OublierChiffreursLecture();
  EXPECT_FALSE(base->SecretChange());
  EXPECT_EQ(base->ChiffreurNormal(true), base->GetChiffreur(1, 0));
  base->Chiffrer(sortie, clair, 0);
  base->Dechiffrer(relu, sortie, 0, 0);
  EXPECT_EQ(relu, clair);
  EXPECT_RAISES_MESSAGE(base->Dechiffrer(relu, sortie, 2, 0), Exception, u"Chiffreur non assigné");
}

class CanaryChiffrement : public SecretChiffrement {
 protected:
  // "AVANT", the canary, the stored block, "APRES".
  void SetUp() override {
    FGestion = Nouveau();
    FBloc = FGestion->ConstruireBloc(0, 2, false);
    FImage = Concatener({TBytes{'A', 'V', 'A', 'N', 'T'}, Canary(), EnOctetsStockes(FBloc),
                         TBytes{'A', 'P', 'R', 'E', 'S'}});
    // The calls made to build the block are dropped, so the counters in each test start from zero.
    OublierAppels();
  }
  // 5 bytes of "AVANT" and 16 of canary. The block's length is at 21, its content from 25 to 1048,
  // and "APRES" starts at 21 + 1028 = 1049.
  static constexpr size_t kFinCanary = 21;

  IPtr<IGestionSecretChiffrementSymetrique> FGestion;
  TBytes FBloc;
  TBytes FImage;
};

TEST_F(CanaryChiffrement, TheFirstCanaryIsFoundWhereverItLies) {
  TFluxMemoire sans(TBytes(70000, 0x5B));
  EXPECT_EQ(TrouverCanary(sans), -1);
  // At 65530 the canary lies across offset 65536, at 65536 it starts right on it, and at 69984 it
  // ends with the stream's last byte.
  for (size_t debut : {size_t{0}, size_t{5}, size_t{65530}, size_t{65536}, size_t{69984}}) {
    TBytes octets(70000, 0x11);
    std::memcpy(octets.data() + debut, Const_CanaryChiffrement, 16);
    // A second canary placed 4 bytes after the first one must not be the one found.
    if (debut + 40 < octets.size())
      std::memcpy(octets.data() + debut + 20, Const_CanaryChiffrement, 16);
    TFluxMemoire flux(octets);
    // The result is the offset just after the canary, where the block's length begins.
    EXPECT_EQ(TrouverCanary(flux), static_cast<int64_t>(debut + 16)) << debut;
  }
  // Fifteen of the 16 bytes are not a match, even at the very end of the stream.
  TFluxMemoire partiel(Morceau(Canary(), 0, 15));
  EXPECT_EQ(TrouverCanary(partiel), -1);
}

TEST_F(CanaryChiffrement, NothingIsRewrittenWithoutRenewalOrDateStamp) {
  TFluxMemoire flux(FImage);
  flux.SetPosition(7);
  EXPECT_EQ(FGestion->MettreAJourBloc(flux, 0, 0, false), 0);
  EXPECT_EQ(flux.Octets(), FImage);
  // The search goes through the stream, but the caller's position is put back.
  EXPECT_EQ(flux.Position(), 7u);
  // The exchanger was asked once; its answer, and not a shortcut, left the block as it was.
  EXPECT_EQ(FEchangeur->Appels[7], 1);
}

TEST_F(CanaryChiffrement, ADateStampRewritesOnlyTheStoredBlock) {
  TFluxMemoire flux(FImage);
  flux.SetPosition(3);
  EXPECT_EQ(FGestion->MettreAJourBloc(flux, 0, kDateSecret + 30, false), 1);
  const TBytes& apres = flux.Octets();
  ASSERT_EQ(apres.size(), FImage.size());
  // The canary and the block's length, the first 21 + 4 bytes, are not touched.
  EXPECT_EQ(Morceau(apres, 0, kFinCanary + 4), Morceau(FImage, 0, kFinCanary + 4));
  EXPECT_EQ(Morceau(apres, kFinCanary + 1028, 5), Morceau(FImage, kFinCanary + 1028, 5));
  const TBytes nouveau = Morceau(apres, kFinCanary + 4, 1024);
  EXPECT_EQ(nouveau[4], 1);
  // Both forms keep their 96 bytes, so the filler still starts at 237 and can be compared in
  // place.
  EXPECT_EQ(Morceau(nouveau, 205 + 32, 1024 - 237), Morceau(FBloc, 237, 1024 - 237))
      << "the filler is kept";
  EXPECT_EQ(flux.Position(), 3u);
}

TEST_F(CanaryChiffrement, ARenewalAskedByTheExchangerRewritesTheBlock) {
  FEchangeur->RechiffrementNecessaire = true;
  TFluxMemoire flux(FImage);
  // No date is given, so the exchanger's request alone causes the rewrite.
  EXPECT_EQ(FGestion->MettreAJourBloc(flux, 1, 0, false), 1);
  EXPECT_EQ(FEchangeur->Appels[6], 1);
}

TEST_F(CanaryChiffrement, AMissingCanaryIsToleratedOnlyWhenAsked) {
  TFluxMemoire flux(Concatener({TBytes{'A'}, EnOctetsStockes(FBloc)}));
  flux.SetPosition(1);
  EXPECT_EQ(FGestion->MettreAJourBloc(flux, 0, kDateSecret, true), 0);
  EXPECT_RAISES_MESSAGE(FGestion->MettreAJourBloc(flux, 0, kDateSecret, false), Exception,
                        u"Canary chiffrement introuvable");
  // The position is put back even when the call raises.
  EXPECT_EQ(flux.Position(), 1u);
  // The canary is looked for first: when it is missing, no exchanger call is made.
  EXPECT_EQ(FEchangeur->TotalAppels(), 0);
}

TEST_F(CanaryChiffrement, AStoredBlockOfAnotherLengthIsNotOverwritten) {
  const TBytes court = Morceau(FBloc, 0, 1000);
  // The 50 bytes that follow leave room for 1024 in the stream. So the refusal comes from the
  // stored length of 1000: writing a full block would overwrite 24 of those bytes.
  const TBytes image = Concatener({Canary(), EnOctetsStockes(court), TBytes(50, 7)});
  TFluxMemoire flux(image);
  EXPECT_RAISES_MESSAGE(FGestion->MettreAJourBloc(flux, 0, kDateSecret, false), Exception,
                        u"Incohérence entre les tailles de bloc de chiffrement");
  EXPECT_EQ(flux.Octets(), image);
  TFluxMemoire cible;
  EXPECT_RAISES_MESSAGE(FGestion->RecopierAvecNouveauBloc(flux, cible, 0, 0), Exception,
                        u"Incohérence entre les tailles de bloc de chiffrement");
}

TEST_F(CanaryChiffrement, ACopyCarriesANewBlockBetweenTheUnchangedParts) {
  TFluxMemoire source(FImage);
  source.SetPosition(9);
  // The target already holds five bytes; the size checked below shows that the copy replaces them
  // and is not added after them.
  TFluxMemoire cible(TBytes{'v', 'i', 'e', 'u', 'x'});
  FGestion->RecopierAvecNouveauBloc(source, cible, 0, kDateSecret + 30);
  EXPECT_EQ(source.Position(), 9u);
  EXPECT_EQ(source.Octets(), FImage);
  const TBytes& copie = cible.Octets();
  ASSERT_EQ(copie.size(), FImage.size());
  EXPECT_EQ(Morceau(copie, 0, kFinCanary), Morceau(FImage, 0, kFinCanary));
  // 1024 in little-endian order, the length of the new block.
  EXPECT_EQ(EnHexa(Morceau(copie, kFinCanary, 4)), "00 04 00 00");
  EXPECT_EQ(Morceau(copie, kFinCanary + 1028, 5), Morceau(FImage, kFinCanary + 1028, 5));
  const TBytes nouveau = Morceau(copie, kFinCanary + 4, 1024);
  EXPECT_EQ(nouveau[4], 1);
  // The manager now carries the digest of the block it has just put in the copy, although the
  // source still holds the old one.
  EXPECT_EQ(Morceau(nouveau, 205, 32), FGestion->GetEmpreinte());

  TFluxMemoire sansCanary(TBytes(2000, 1));
  EXPECT_RAISES_MESSAGE(FGestion->RecopierAvecNouveauBloc(sansCanary, cible, 0, 0), Exception,
                        u"Canary chiffrement introuvable");
}

}  // namespace
