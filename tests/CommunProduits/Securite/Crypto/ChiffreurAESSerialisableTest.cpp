#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"

#include <algorithm>

#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

const TBytes kCle = Hex("603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4");
const TBytes kVecteur = Hex("000102030405060708090A0B0C0D0E0F");
constexpr char16_t kNomClasse[] = u"TChiffreurAESSerialisable";

class ChiffreurAESSerialisable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ModuleSecurite.Initialiser(); }

  static TPossede<TBinaryFormatter> Formateur(TBytes AOctets = {}) {
    return CreerPossede<TBinaryFormatter>(TEncodage::UTF8(),
                                          std::make_unique<TFluxMemoire>(std::move(AOctets)));
  }
  static const TBytes& Ecrits(TPossede<TBinaryFormatter>& AFormateur) {
    return static_cast<TFluxMemoire&>(AFormateur->GetFlux()).Octets();
  }
  static TBytes Ecrire(const IPtr<IChiffreur>& AChiffreur, TypeClasseFormatSerialisation AFormat) {
    TPossede<TBinaryFormatter> formateur = Formateur();
    static_cast<IBinaryFormatter&>(*formateur).EcrireObjetInterface(AChiffreur.get(), AFormat);
    return Ecrits(formateur);
  }
  static IPtr<IChiffreur> Lire(TBytes AOctets) {
    TPossede<TBinaryFormatter> formateur = Formateur(std::move(AOctets));
    return Supports<IChiffreur>(
        static_cast<IBinaryFormatter&>(*formateur).LireObjetInterface(TFSTout::Classe()));
  }
  // The bytes of an object written by hand: its meta-information, then the two blocks.
  static TBytes Objet(const TBytes& ACleOffusquee, const TBytes& AVecteurOffusque) {
    TPossede<TBinaryFormatter> formateur = Formateur();
    IBinaryFormatter& f = *formateur;
    f.EcrireChaine(kNomClasse);
    f.EcrireOctets(ACleOffusquee);
    f.EcrireOctets(AVecteurOffusque);
    return Ecrits(formateur);
  }
  // Offset of the key block's first byte: after the name and the block's count.
  static size_t DebutBlocCle() { return 4 + std::size(kNomClasse) - 1 + 4; }
};

TEST_F(ChiffreurAESSerialisable, WritesTheTwoObfuscatedBlocksAfterItsMetaInformation) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAESSerialisable(kCle, kVecteur);
  const TBytes ecrit = Ecrire(chiffreur, TFSTout::Classe());
  ASSERT_EQ(ecrit.size(), DebutBlocCle() + 52 + 4 + 36);
  EXPECT_EQ(TBytes(ecrit.begin(), ecrit.begin() + 4), (TBytes{25, 0, 0, 0}));
  EXPECT_EQ(TBytes(ecrit.begin() + DebutBlocCle() - 4, ecrit.begin() + DebutBlocCle()),
            (TBytes{52, 0, 0, 0}));
  const auto blocCle = ecrit.begin() + DebutBlocCle();
  EXPECT_EQ(Desoffusquer(TBytes(blocCle, blocCle + 52)), kCle);
  const auto blocVecteur = blocCle + 52 + 4;
  EXPECT_EQ(Desoffusquer(TBytes(blocVecteur, blocVecteur + 36)), kVecteur);

  const IPtr<IChiffreur> relu = Lire(ecrit);
  ASSERT_TRUE(relu);
  const TBytes clair{1, 2, 3, 4, 5};
  EXPECT_EQ(relu->Chiffrer(clair), chiffreur->Chiffrer(clair));
  EXPECT_EQ(relu->Chiffrer(clair), CreerChiffreurAES(kCle, kVecteur)->Chiffrer(clair));
  EXPECT_EQ(relu->Dechiffrer(chiffreur->Chiffrer(clair)), clair);
  EXPECT_TRUE(relu->PeutDechiffrer());
}

TEST_F(ChiffreurAESSerialisable, TraceFormHoldsNeitherBlock) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAESSerialisable(kCle, kVecteur);
  const TBytes complet = Ecrire(chiffreur, TFSTout::Classe());
  const TBytes trace = Ecrire(chiffreur, TFSPourTrace::Classe());
  EXPECT_EQ(trace, TBytes(complet.begin(), complet.begin() + DebutBlocCle() - 4));
  const TBytes blocCle(complet.begin() + DebutBlocCle(), complet.begin() + DebutBlocCle() + 52);
  EXPECT_EQ(std::search(trace.begin(), trace.end(), blocCle.begin(), blocCle.begin() + 8),
            trace.end());
}

TEST_F(ChiffreurAESSerialisable, DamagedBlocksFailOnReading) {
  const TBytes cle = Offusquer(kCle);
  const TBytes vecteur = Offusquer(kVecteur);
  ASSERT_TRUE(Lire(Objet(cle, vecteur)));
  // Any pad byte of the key block but the last: 32 key bytes, then 16 pad bytes.
  for (size_t position = 36; position < 51; ++position) {
    TBytes abimee = cle;
    abimee[position] ^= 0x01;
    EXPECT_RAISES_MESSAGE(Lire(Objet(abimee, vecteur)), Exception, u"Erreur de déssoffuscation.");
  }
  EXPECT_RAISES_MESSAGE(Lire(Objet(TBytes(cle.begin(), cle.end() - 1), vecteur)), Exception,
                        u"Erreur de déssoffuscation.");
  EXPECT_RAISES_MESSAGE(Lire(Objet(cle, TBytes(vecteur.begin(), vecteur.end() - 1))), Exception,
                        u"Erreur de déssoffuscation.");
  // Well obfuscated, but of lengths AES does not take.
  EXPECT_RAISES_MESSAGE(Lire(Objet(Offusquer(TBytes(20, 1)), vecteur)), EExceptionChiffrement,
                        u"Échec de l'opération de chiffrement");
  EXPECT_RAISES_MESSAGE(Lire(Objet(cle, Offusquer(TBytes(8, 1)))), EExceptionChiffrement,
                        u"Échec de l'opération de chiffrement");
  // Cut streams: the formatter's own error, no crash.
  const TBytes complet = Objet(cle, vecteur);
  for (size_t taille : {size_t{0}, DebutBlocCle() - 2, DebutBlocCle() + 10, complet.size() - 1})
    EXPECT_THROW(Lire(TBytes(complet.begin(), complet.begin() + taille)), Exception) << taille;
}

TEST_F(ChiffreurAESSerialisable, EmptyCipherRaisesInsteadOfCallingNothing) {
  IPtr<TChiffreurAESSerialisable> vide =
      CreerReference<TChiffreurAESSerialisable>(TCreationVirtuelle{true});
  const IPtr<IChiffreur> chiffreur = vide;
  EXPECT_RAISES_MESSAGE(chiffreur->Chiffrer(TBytes{1}), EExceptionChiffrement,
                        u"Échec de l'opération de chiffrement");
  TBytes clair;
  EXPECT_RAISES_MESSAGE(chiffreur->EssayerDechiffrer(TBytes(16, 0), clair), EExceptionChiffrement,
                        u"Échec de l'opération de chiffrement");
  EXPECT_RAISES_MESSAGE(chiffreur->PeutDechiffrer(), EExceptionChiffrement,
                        u"Échec de l'opération de chiffrement");
  EXPECT_RAISES_MESSAGE(CreerChiffreurAESSerialisable(TBytes(31, 0), kVecteur),
                        EExceptionChiffrement, u"Échec de l'opération de chiffrement");
}

}  // namespace
