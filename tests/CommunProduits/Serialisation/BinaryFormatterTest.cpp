#include "CommunProduits/Serialisation/BinaryFormatter.h"

#include <gtest/gtest.h>

#include <limits>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/Support.h"

namespace {

enum class TypeLettre : uint8_t { A, B, C, D };
KZ_DECRIRE_ENUMERATION(TypeLettre, A, B, C, D)

enum class TypeQuatre : uint8_t { Zero, Un, Deux, Trois };
KZ_DECRIRE_ENUMERATION(TypeQuatre, Zero, Un, Deux, Trois)

using TypeLettres = TEnsembleDe<TypeLettre>;

struct TypeEnregistrement {
  int32_t X;
};
KZ_DECRIRE_ENREGISTREMENT(TypeEnregistrement, KZ_CHAMP(X))

constexpr TGUID kGuidFormateur{"{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"};

// One value: how it is written, its bytes, and how reading them back is checked.
struct TCasOctets {
  const char* Nom;
  std::function<void(IFormatter&)> Ecrire;
  const char* Hexa;
  std::function<void(IFormatter&)> Relire;
};

template <class T>
TCasOctets ParType(const char* ANom, T AValeur, const char* AHexa,
                   OptionsValeur AOptions = OptionsValeur::Aucune) {
  return {ANom, [=](IFormatter& f) { f.GetMethodesParametrees().Ecrire(AValeur, AOptions); }, AHexa,
          [=](IFormatter& f) {
            EXPECT_TRUE(f.GetMethodesParametrees().Lire<T>(AOptions) == AValeur) << ANom;
          }};
}

const std::vector<TCasOctets>& CasOctets() {
  static const std::vector<TCasOctets> cas = {
      {"Booleen", [](IFormatter& f) { f.EcrireBooleen(true); }, "01",
       [](IFormatter& f) { EXPECT_TRUE(f.LireBooleen()); }},
      {"Entier8", [](IFormatter& f) { f.EcrireEntier8(-2); }, "FE",
       [](IFormatter& f) { EXPECT_EQ(f.LireEntier8(), -2); }},
      {"Naturel8", [](IFormatter& f) { f.EcrireNaturel8(200); }, "C8",
       [](IFormatter& f) { EXPECT_EQ(f.LireNaturel8(), 200); }},
      {"Entier16", [](IFormatter& f) { f.EcrireEntier16(-2); }, "FE FF",
       [](IFormatter& f) { EXPECT_EQ(f.LireEntier16(), -2); }},
      {"Naturel16", [](IFormatter& f) { f.EcrireNaturel16(4660); }, "34 12",
       [](IFormatter& f) { EXPECT_EQ(f.LireNaturel16(), 4660); }},
      {"Entier32", [](IFormatter& f) { f.EcrireEntier32(-2); }, "FE FF FF FF",
       [](IFormatter& f) { EXPECT_EQ(f.LireEntier32(), -2); }},
      {"Entier", [](IFormatter& f) { f.EcrireEntier(0x01020304); }, "04 03 02 01",
       [](IFormatter& f) { EXPECT_EQ(f.LireEntier(), 0x01020304); }},
      {"Naturel32", [](IFormatter& f) { f.EcrireNaturel32(0xFFFFFFFE); }, "FE FF FF FF",
       [](IFormatter& f) { EXPECT_EQ(f.LireNaturel32(), 0xFFFFFFFEu); }},
      {"Cardinal", [](IFormatter& f) { f.EcrireCardinal(0x80000000); }, "00 00 00 80",
       [](IFormatter& f) { EXPECT_EQ(f.LireCardinal(), 0x80000000u); }},
      {"Entier64", [](IFormatter& f) { f.EcrireEntier64(-2); }, "FE FF FF FF FF FF FF FF",
       [](IFormatter& f) { EXPECT_EQ(f.LireEntier64(), -2); }},
      {"Naturel64", [](IFormatter& f) { f.EcrireNaturel64(0x0102030405060708); },
       "08 07 06 05 04 03 02 01",
       [](IFormatter& f) { EXPECT_EQ(f.LireNaturel64(), 0x0102030405060708u); }},
      {"ReelSimple", [](IFormatter& f) { f.EcrireReelSimple(1.0f); }, "00 00 80 3F",
       [](IFormatter& f) { EXPECT_EQ(f.LireReelSimple(), 1.0f); }},
      {"Reel", [](IFormatter& f) { f.EcrireReel(-2.5); }, "00 00 00 00 00 00 04 C0",
       [](IFormatter& f) { EXPECT_EQ(f.LireReel(), -2.5); }},
      {"DateHeure", [](IFormatter& f) { f.EcrireDateHeure(TDateTime(2.5), false); },
       "00 00 00 00 00 00 04 40",
       [](IFormatter& f) { EXPECT_EQ(double(f.LireDateHeure(true)), 2.5); }},
      {"Caractere", [](IFormatter& f) { f.EcrireCaractere(u'\u00E9'); }, "E9 00",
       [](IFormatter& f) { EXPECT_EQ(f.LireCaractere(), u'\u00E9'); }},
      {"ChaineVide", [](IFormatter& f) { f.EcrireChaine(u""); }, "00 00 00 00",
       [](IFormatter& f) { EXPECT_EQ(f.LireChaine(), u""); }},
      {"ChaineAccent", [](IFormatter& f) { f.EcrireChaine(u"\u00E9"); }, "02 00 00 00 C3 A9",
       [](IFormatter& f) { EXPECT_EQ(f.LireChaine(), u"\u00E9"); }},
      {"ChaineHorsBmp", [](IFormatter& f) { f.EcrireChaine(u"a\U0001F600"); },
       "05 00 00 00 61 F0 9F 98 80",
       [](IFormatter& f) { EXPECT_EQ(f.LireChaine(), u"a\U0001F600"); }},
      {"Guid", [](IFormatter& f) { f.EcrireGuid(kGuidFormateur); },
       "81 35 9B C6 CD A8 B4 40 A2 2A 2E 1B 4D FB 30 B3",
       [](IFormatter& f) { EXPECT_EQ(f.LireGuid(), kGuidFormateur); }},
      {"Octets",
       [](IFormatter& f) {
         f.EcrireOctets(TBytes{1, 2, 3});
       },
       "03 00 00 00 01 02 03",
       [](IFormatter& f) {
         EXPECT_EQ(f.LireOctets(), (TBytes{1, 2, 3}));
       }},
      {"OctetsVides", [](IFormatter& f) { f.EcrireOctets({}); }, "00 00 00 00",
       [](IFormatter& f) { EXPECT_TRUE(f.LireOctets().empty()); }},
      {"TableauEntiersVide", [](IFormatter& f) { f.EcrireTableauEntiers({}); }, "00 00 00 00",
       [](IFormatter& f) { EXPECT_TRUE(f.LireTableauEntiers().empty()); }},
      {"TableauEntiers",
       [](IFormatter& f) {
         f.EcrireTableauEntiers(std::vector<int32_t>{-1, 2});
       },
       "02 00 00 00 FF FF FF FF 02 00 00 00",
       [](IFormatter& f) {
         EXPECT_EQ(f.LireTableauEntiers(), (std::vector<int32_t>{-1, 2}));
       }},
      {"TableauCardinaux",
       [](IFormatter& f) { f.EcrireTableauCardinaux(std::vector<uint32_t>{0xFFFFFFFF}); },
       "01 00 00 00 FF FF FF FF",
       [](IFormatter& f) {
         EXPECT_EQ(f.LireTableauCardinaux(), (std::vector<uint32_t>{0xFFFFFFFF}));
       }},
      {"Tampon", [](IFormatter& f) { f.EcrireTampon("abc", 3); }, "61 62 63",
       [](IFormatter& f) {
         char lu[3];
         f.LireTampon(lu, 3);
         EXPECT_EQ(std::string(lu, 3), "abc");
       }},
      {"ObjetNul", [](IFormatter& f) { f.EcrireObjet(nullptr, TFSTout::Classe()); },
       "03 00 00 00 4E 49 4C", [](IFormatter& f) { EXPECT_FALSE(f.LireObjet(TFSTout::Classe())); }},
      {"ObjetInterfaceNul",
       [](IFormatter& f) { f.EcrireObjetInterface(nullptr, TFSTout::Classe()); },
       "03 00 00 00 4E 49 4C",
       [](IFormatter& f) { EXPECT_FALSE(f.LireObjetInterface(TFSTout::Classe())); }},
      {"ClasseNulle", [](IFormatter& f) { f.EcrireClasse(nullptr); }, "03 00 00 00 4E 49 4C",
       [](IFormatter& f) { EXPECT_EQ(f.LireClasse(), nullptr); }},
      {"ElementsSansOctets",
       [](IFormatter& f) {
         f.DebutElementEcriture(u"Objet");
         f.EcrireNaturel8(7);
         f.FinElementEcriture();
       },
       "07",
       [](IFormatter& f) {
         f.DebutElementLecture(u"Objet");
         EXPECT_EQ(f.LireNaturel8(), 7);
         f.FinElementLecture();
       }},
      ParType("EnumerationUnOctet", TypeLettre::B, "01 00 00 00"),
      ParType("EnumerationParNom", TypeLettre::B, "01 00 00 00 42", OptionsValeur::ParNom),
      ParType("Booleen4Octets", true, "01 00 00 00"),
      ParType("EnsembleBD", TypeLettres{TypeLettre::B, TypeLettre::D}, "0A"),
      ParType("EnsembleBDParNom", TypeLettres{TypeLettre::B, TypeLettre::D},
              "02 00 00 00 01 00 00 00 42 01 00 00 00 44", OptionsValeur::ParNom),
      ParType("Ensemble0a9", TEnsembleDe<TIntervalle<0, 9>>{{9}}, "00 02"),
      ParType("Ensemble3a5", TEnsembleDe<TIntervalle<3, 5>>{{3}, {5}}, "28"),
      ParType("Ensemble7a8", TEnsembleDe<TIntervalle<7, 8>>{{8}}, "00 01"),
      ParType("Ensemble7a8ParNom", TEnsembleDe<TIntervalle<7, 8>>{{8}},
              "01 00 00 00 01 00 00 00 38", OptionsValeur::ParNom),
      ParType("Int64Signe", int64_t{-2}, "FE FF FF FF FF FF FF FF"),
      ParType("UInt64", std::numeric_limits<uint64_t>::max(), "FF FF FF FF FF FF FF FF"),
      ParType("EntierDeuxOctets", int16_t{-2}, "FE FF"),
      ParType("Single", 1.0f, "00 00 80 3F"),
      ParType("TDateTimeParType", TDateTime(2.5), "00 00 00 00 00 00 04 40"),
      ParType("Texte", String(u"ab"), "02 00 00 00 61 62"),
      ParType("TableauDynamique", std::vector<int16_t>{1, -1}, "02 00 00 00 01 00 FF FF"),
      ParType("TableauDEnumerations", std::vector<TypeLettre>{TypeLettre::D},
              "01 00 00 00 03 00 00 00"),
      ParType("TableauDeTableaux", std::vector<std::vector<uint8_t>>{{}, {5}},
              "02 00 00 00 00 00 00 00 01 00 00 00 05"),
      ParType("TableauDOctets", TBytes{1, 0xFF, 0}, "03 00 00 00 01 FF 00"),
      ParType("TableauDOctetsVide", TBytes{}, "00 00 00 00"),
      ParType("TableauDEntiers8", std::vector<int8_t>{-1, 2}, "02 00 00 00 FF 02"),
  };
  return cas;
}

TEST(BinaryFormatter, EachValueHasItsGoldenBytesAndReadsBack) {
  for (const TCasOctets& cas : CasOctets()) {
    EXPECT_EQ(HexaEcrit(cas.Ecrire), cas.Hexa) << cas.Nom;
    TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsHexa(cas.Hexa));
    cas.Relire(Binaire(lecteur));
    EXPECT_EQ(lecteur->GetFlux().OctetsRestants(), 0u) << cas.Nom << ": read all it wrote";
  }
}

TEST(BinaryFormatter, EveryTruncationFailsToRead) {
  for (const TCasOctets& cas : CasOctets()) {
    const TBytes octets = OctetsHexa(cas.Hexa);
    for (size_t longueur = 0; longueur < octets.size(); ++longueur) {
      TPossede<TBinaryFormatter> lecteur =
          FormateurSur(TBytes(octets.begin(), octets.begin() + longueur));
      EXPECT_RAISES_MESSAGE(cas.Relire(Binaire(lecteur)), Exception, u"Erreur de lecture du flux");
    }
  }
}

TEST(BinaryFormatter, AnyNonZeroByteReadsTrue) {
  EXPECT_TRUE(FormateurSur({0x02})->LireBooleen());
  EXPECT_FALSE(FormateurSur({0x00})->LireBooleen());
}

TEST(BinaryFormatter, InvalidTextNeverFails) {
  // A lone surrogate is written as U+FFFD; each maximal invalid subsequence reads as one U+FFFD.
  EXPECT_EQ(HexaEcrit([](IFormatter& f) { f.EcrireChaine(u"a\xD800"); }),
            "04 00 00 00 61 EF BF BD");
  EXPECT_EQ(FormateurSur(OctetsHexa("06 00 00 00 E2 82 41 F0 80 C0"))->LireChaine(),
            u"\uFFFDA\uFFFD\uFFFD\uFFFD");
}

TEST(BinaryFormatter, SetBitsOutsideTheElementBoundsAreRangeErrors) {
  using TypeTroisACinq = TEnsembleDe<TIntervalle<3, 5>>;
  const TTypeInfo& info = TypeInfoDe<TypeTroisACinq>();
  TPossede<TBinaryFormatter> formateur = NouveauFormateur();
  uint8_t horsBornes = 0x04;  // ordinal 2
  EXPECT_RAISES_MESSAGE(
      formateur->GetMethodesParametrees().EcrireValeur(&horsBornes, OptionsValeur::Aucune, info),
      ERangeError, u"Erreur d'écriture dans le flux");

  TypeTroisACinq lu;
  EXPECT_RAISES_MESSAGE(
      FormateurSur({0x48})->GetMethodesParametrees().LireValeur(&lu, OptionsValeur::Aucune, info),
      ERangeError, u"Erreur de lecture du flux");
  FormateurSur({0x48})->GetMethodesParametrees().LireValeur(&lu, OptionsValeur::Tolerant, info);
  EXPECT_EQ(lu, (TypeTroisACinq{{3}})) << "stray bits cleared";
}

TEST(BinaryFormatter, EnumerationsOutOfBoundsAreRangeErrorsUnlessTolerant) {
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsHexa("07 00 00 00"));
  EXPECT_RAISES_MESSAGE(lecteur->GetMethodesParametrees().Lire<TypeQuatre>(), ERangeError,
                        u"Erreur de lecture du flux");
  EXPECT_EQ(FormateurSur(OctetsHexa("07 00 00 00"))
                ->GetMethodesParametrees()
                .Lire<TypeQuatre>(OptionsValeur::Tolerant),
            TypeQuatre::Zero);

  const auto horsBornes = static_cast<TypeQuatre>(4);
  for (OptionsValeur options : {OptionsValeur::Aucune, OptionsValeur::ParNom})
    EXPECT_RAISES_MESSAGE(NouveauFormateur()->GetMethodesParametrees().Ecrire(horsBornes, options),
                          ERangeError, u"Erreur d'écriture dans le flux");
}

TEST(BinaryFormatter, NamesReadWithoutRegardToCase) {
  EXPECT_EQ(FormateurSur(OctetsHexa("01 00 00 00 62"))
                ->GetMethodesParametrees()
                .Lire<TypeLettre>(OptionsValeur::ParNom),
            TypeLettre::B);
  TPossede<TBinaryFormatter> inconnu = FormateurSur(OctetsHexa("01 00 00 00 7A"));
  EXPECT_RAISES_MESSAGE(inconnu->GetMethodesParametrees().Lire<TypeLettre>(OptionsValeur::ParNom),
                        ERangeError, u"Erreur de lecture du flux");
  EXPECT_EQ(FormateurSur(OctetsHexa("02 00 00 00 01 00 00 00 7A 01 00 00 00 64"))
                ->GetMethodesParametrees()
                .Lire<TypeLettres>(OptionsValeur::ParNom | OptionsValeur::Tolerant),
            (TypeLettres{TypeLettre::D}))
      << "an unknown member is skipped when tolerant";
}

TEST(BinaryFormatter, KindsWithoutAFormAreRefusedNamingTheFormatter) {
  TypeEnregistrement enregistrement{1};
  TPossede<TBinaryFormatter> formateur = NouveauFormateur();
  EXPECT_RAISES_MESSAGE(
      formateur->GetMethodesParametrees().Ecrire(enregistrement), Exception,
      u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkRecord");
  EXPECT_RAISES_MESSAGE(formateur->GetMethodesParametrees().Ecrire(u'x'), Exception,
                        u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkWChar");
  EXPECT_RAISES_MESSAGE(
      FormateurSur(OctetsHexa("00 00 00 00"))->GetMethodesParametrees().Lire<TypeEnregistrement>(),
      Exception, u"TBinaryFormatter.Read () ne sait pas lire une donnée de type tkRecord");

  // An array of records reads its count, then fails as its first element would.
  EXPECT_RAISES_MESSAGE(FormateurSur(OctetsHexa("01 00 00 00 00 00 00 00"))
                            ->GetMethodesParametrees()
                            .Lire<std::vector<TypeEnregistrement>>(),
                        Exception,
                        u"TBinaryFormatter.Read () ne sait pas lire une donnée de type tkRecord");
  EXPECT_TRUE(FormateurSur(OctetsHexa("00 00 00 00"))
                  ->GetMethodesParametrees()
                  .Lire<std::vector<TypeEnregistrement>>()
                  .empty());
}

TEST(BinaryFormatter, AnArrayWithoutElementDescriptionIsRefused) {
  // Descriptions made by hand may lack what the templates always give.
  TTypeInfo sansElement = TypeInfoDe<std::vector<int32_t>>();
  sansElement.Element = nullptr;
  std::vector<int32_t> tableau{1};
  EXPECT_RAISES_MESSAGE(
      NouveauFormateur()->GetMethodesParametrees().EcrireValeur(&tableau, OptionsValeur::Aucune,
                                                                sansElement),
      Exception,
      u"Les éléments d'un tableau de type TArray<Integer> n'ont pas d'informations de type à "
      u"l'exécution");
}

TEST(BinaryFormatter, TestersConsumeOnlyWhatTheyFind) {
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsHexa("2A 00 00 00 2A 00"));
  EXPECT_FALSE(lecteur->TesterEntier(43));
  EXPECT_EQ(lecteur->GetFlux().Position(), 0u);
  EXPECT_TRUE(lecteur->TesterEntier(42));
  EXPECT_EQ(lecteur->GetFlux().Position(), 4u);
  EXPECT_FALSE(lecteur->TesterEntier(42)) << "two bytes left";
  EXPECT_EQ(lecteur->GetFlux().Position(), 4u);

  TPossede<TBinaryFormatter> vide = FormateurSur(OctetsHexa("00 00 00 00"));
  EXPECT_TRUE(vide->TesterOctets({}));
  EXPECT_EQ(vide->GetFlux().Position(), 4u);

  TPossede<TBinaryFormatter> chaine = FormateurSur(OctetsHexa("02 00 00 00 C3 A9"));
  EXPECT_FALSE(chaine->TesterChaine(u"e\u0301"));
  EXPECT_FALSE(chaine->TesterOctets(TBytes{0xC3}));
  EXPECT_EQ(chaine->GetFlux().Position(), 0u);
  EXPECT_TRUE(chaine->TesterChaine(u"\u00E9"));
  EXPECT_EQ(chaine->GetFlux().Position(), 6u);

  TPossede<TBinaryFormatter> court = FormateurSur(OctetsHexa("02 00 00 00 C3"));
  EXPECT_FALSE(court->TesterOctets(TBytes{0xC3, 0xA9}));
  EXPECT_EQ(court->GetFlux().Position(), 0u);
}

// Counts the reads and writes of a memory stream.
class TFluxCompte : public TFluxMemoire {
 public:
  using TFluxMemoire::TFluxMemoire;
  size_t Lire(void* ATampon, size_t ATaille) override {
    Lectures.push_back(ATaille);
    return TFluxMemoire::Lire(ATampon, ATaille);
  }
  size_t Ecrire(const void* ATampon, size_t ATaille) override {
    Ecritures.push_back(ATaille);
    return TFluxMemoire::Ecrire(ATampon, ATaille);
  }
  std::vector<size_t> Lectures;
  std::vector<size_t> Ecritures;
};

TEST(BinaryFormatter, StreamContentsAreCopiedByMebibyte) {
  const size_t taille = TBinaryFormatter::kTailleMorceauCopie * 2 + 5;
  TBytes contenu(taille);
  for (size_t i = 0; i < taille; ++i) contenu[i] = static_cast<uint8_t>(i * 7);
  TFluxCompte source(contenu);
  source.SetPosition(taille);
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  ecrivain->EcrireContenuFlux(source);
  EXPECT_EQ(source.Lectures, (std::vector<size_t>{0x100000, 0x100000, 5})) << "from its start";

  TBytes ecrit = OctetsEcrits(Binaire(ecrivain));
  EXPECT_EQ(EnHexa(std::span(ecrit).first(4)), "05 00 20 00");
  TFluxCompte cible;
  cible.Ecrire("xy", 2);
  cible.Ecritures.clear();
  FormateurSur(std::move(ecrit))->LireContenuFlux(cible);
  EXPECT_EQ(cible.Ecritures, (std::vector<size_t>{0x100000, 0x100000, 5}));
  EXPECT_TRUE(std::equal(contenu.begin(), contenu.end(), cible.Octets().begin() + 2));
}

TEST(BinaryFormatter, EmptyStreamContentsAreTheCountAlone) {
  TFluxMemoire vide;
  EXPECT_EQ(HexaEcrit([&](IFormatter& f) {
              As<IBinaryFormatter>(IPtr<IFormatter>(&f))->EcrireContenuFlux(vide);
            }),
            "00 00 00 00");
  TFluxMemoire cible(TBytes{9});
  FormateurSur(OctetsHexa("00 00 00 00"))->LireContenuFlux(cible);
  EXPECT_EQ(cible.Octets(), TBytes{9});
}

// A stream that copies its bytes out instead of lending them.
class TFluxSansPlace : public TFluxMemoire {
 public:
  using TFluxMemoire::TFluxMemoire;
  const uint8_t* LireSurPlace(size_t) override { return nullptr; }
};

TEST(BinaryFormatter, ByteArraysReadFromAStreamThatDoesNotLendItsBytes) {
  const TBytes octets = OctetsHexa("03 00 00 00 01 FF 00 02 00 00 00 07 08");
  auto formateur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxSansPlace>(octets));
  EXPECT_EQ(formateur->GetMethodesParametrees().Lire<TBytes>(), (TBytes{1, 0xFF, 0}));
  EXPECT_EQ(formateur->LireOctets(), (TBytes{7, 8}));
}

TEST(BinaryFormatter, ReservingCapacityWritesNothing) {
  TPossede<TBinaryFormatter> formateur = NouveauFormateur();
  formateur->EcrireEntier(1);
  formateur->ReserverCapacite(1000);
  EXPECT_GE(OctetsEcrits(Binaire(formateur)).capacity(), 1004u);
  EXPECT_EQ(OctetsEcrits(Binaire(formateur)).size(), 4u);
}

// A stream that takes only so many bytes.
class TFluxPlein : public TFluxMemoire {
 public:
  explicit TFluxPlein(size_t ALimite) : FLimite(ALimite) {}
  size_t Ecrire(const void* ATampon, size_t ATaille) override {
    const size_t n = std::min(ATaille, FLimite - std::min<size_t>(FLimite, Taille()));
    return TFluxMemoire::Ecrire(ATampon, n);
  }

 private:
  size_t FLimite;
};

// A stream that announces more than it holds.
class TFluxAnnonce : public TFluxMemoire {
 public:
  explicit TFluxAnnonce(uint64_t ATaille) : FTaille(ATaille) {}
  uint64_t Taille() const override { return FTaille; }

 private:
  uint64_t FTaille;
};

TEST(BinaryFormatter, BlocksBeyondTheirCountSizeAreRefused) {
  TFluxAnnonce enorme(uint64_t{5} << 30);
  EXPECT_RAISES_MESSAGE(NouveauFormateur()->EcrireContenuFlux(enorme), Exception,
                        u"Les éléments de plus de 4 Go ne sont pas gérés.");
  TFluxAnnonce menteur(10);
  EXPECT_RAISES_MESSAGE(NouveauFormateur()->EcrireContenuFlux(menteur), Exception,
                        u"Erreur d'écriture dans le flux");

  // An array claiming 2^31 elements, through a description made by hand.
  static const TOperationsTableau kTropLong{[](const void*) -> size_t { return size_t{1} << 31; },
                                            nullptr, nullptr};
  TTypeInfo tropLong = TypeInfoDe<std::vector<int32_t>>();
  tropLong.Tableau = &kTropLong;
  std::vector<int32_t> tableau;
  EXPECT_RAISES_MESSAGE(NouveauFormateur()->GetMethodesParametrees().EcrireValeur(
                            &tableau, OptionsValeur::Aucune, tropLong),
                        Exception, u"Les éléments de plus de 2 Go ne sont pas gérés.");
}

TEST(BinaryFormatter, AShortWriteFails) {
  auto formateur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxPlein>(3));
  EXPECT_RAISES_MESSAGE(formateur->EcrireEntier(1), Exception, u"Erreur d'écriture dans le flux");
  EXPECT_RAISES_MESSAGE(formateur->EcrireChaine(u"abcdef"), Exception,
                        u"Erreur d'écriture dans le flux");
}

}  // namespace
