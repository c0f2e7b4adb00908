/*
 * Writes a small base through the formatter into memory, compares the bytes with a layout built by
 * hand, then reads them back whole, damaged, cut or in older header versions. Ecrire and Lire
 * drive the formatter in the order it needs: the header first, then one section after another.
 * Non-fatal errors are returned as messages and fatal ones raise, which EchecLecture turns into a
 * message to compare. A fixed byte source and a manual clock keep the results repeatable. The last
 * test covers the probe that recognises a file without loading it.
 */
#include "relay/base/Fichier/NetDatabaseFormatter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/MesureAllocations.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SourceOctetsFixe.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

constexpr char16_t kIdentifiant[] = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

class NetDatabaseFormatter : public TEssaiNetBase {
 protected:
  // FEchangeur and FSource have their member initialisers run before this body, which Base()
  // relies on.
  NetDatabaseFormatter() {
    FEchangeur->DateSecret = 46000.0;
    FBase = Base();
    FBase->Donnees = {Donnee(u"Table1", {1, 2, 3}), Donnee(u"Table2", {})};
  }

  static IPtr<TNetDonneeEssai> Donnee(String ANom, TBytes AContenu) {
    return CreerReference<TNetDonneeEssai>(std::move(ANom), std::move(AContenu));
  }
  IPtr<TInfosNetBaseEssai> Base() {
    auto base = CreerReference<TInfosNetBaseEssai>();
    base->Identifiant = kIdentifiant;
    base->Gestion = TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0, FSource);
    return base;
  }
  // A base that knows the fixture's two tables, empty.
  IPtr<TInfosNetBaseEssai> BaseVide() {
    // What the read must supply is cleared, so an identifier, version or secret found afterwards
    // can only come from the file.
    auto base = Base();
    base->Gestion = nullptr;
    base->Identifiant.clear();
    base->Version = {};
    base->Donnees = {Donnee(u"Table1", {}), Donnee(u"Table2", {})};
    return base;
  }

  TBytes Ecrire(TInfosNetBaseEssai& ABase) {
    TFluxMemoire flux;
    {
      // The header goes out first and the sections follow in index order; a reader meets them in
      // that same order.
      const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, &ABase, FEchangeur);
      EXPECT_EQ(formateur->EcrireEntete(0, 0), nullptr);
      for (int32_t i = 0; i < ABase.NombreNetDonnees(); ++i)
        EXPECT_EQ(formateur->EcrireDonnee(*ABase.GetNetDonnee(i)), nullptr);
    }
    return flux.Octets();
  }
  // The non-fatal errors' messages; fatal ones raise.
  std::vector<String> Lire(const TBytes& AOctets, TInfosNetBaseEssai& ABase) {
    TFluxMemoire flux(AOctets);
    const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, &ABase, FEchangeur);
    std::vector<String> erreurs;
    // A null result means no error. A non-fatal one is recorded and the reading goes on to the
    // sections.
    if (const IPtr<IResultat> erreur = formateur->LireEntete(0))
      erreurs.push_back(erreur->GetMessage());
    IPtr<INetDonnee> donnee;
    // DonneeSuivante moves to the next section and LireDonnee consumes it; the loop ends when no
    // section is left.
    while (formateur->DonneeSuivante())
      if (const IPtr<IResultat> erreur = formateur->LireDonnee(donnee))
        erreurs.push_back(erreur->GetMessage());
    // A read that did not raise must have consumed the stream to its last byte, skipped sections
    // included.
    EXPECT_EQ(flux.OctetsRestants(), 0u);
    return erreurs;
  }
  // The message of the read's failure, empty when it succeeds.
  String EchecLecture(const TBytes& AOctets) {
    // Each call gets a new base, so a read interrupted halfway leaves nothing behind for the next.
    // Non-fatal messages are dropped here: an empty answer means only that nothing fatal was
    // raised.
    const auto base = BaseVide();
    try {
      Lire(AOctets, *base);
    } catch (EExceptionLectureStream& e) {
      return e.GetResultat()->GetMessage();
    }
    return u"";
  }
  TBytes EcrireVersion(TypeVersion AVersion) {
    // The version stays in FBase after the call, so a later Ecrire writes it too.
    FBase->Version = std::move(AVersion);
    return Ecrire(*FBase);
  }

  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
  TSourceOctetsFixe FSource{OctetsTousDansLOrdre()};
  // The clock stands at the date given to the secret, which therefore has no age in these tests.
  // It is declared before the substitution that refers to it, and so is destroyed after it.
  THorlogeManuelle FHorloge{0, DateTimeEnUTCMs(46000.0, true)};
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<TInfosNetBaseEssai> FBase;
};

// The canary takes the 16 bytes from 72, so the stored block starts at 88. Its 4-byte length and
// 1024 bytes then put the parameters at 88 + 4 + 1024 = 1116.
constexpr size_t kPositionBloc = 88;
constexpr size_t kPositionParametres = 1116;

TEST_F(NetDatabaseFormatter, TheWriterPutsEachItemOfTheLayoutAtItsOffset) {
  const TBytes fichier = Ecrire(*FBase);
  const std::string identifiant = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  const TBytes avantBloc = TConstructeurOctets().EnteteJusquAuBloc(identifiant).Fin();
  const TBytes apresBloc = TConstructeurOctets()
                               .Chaine("PARAM")
                               .Section({})
                               .Chaine("DATA")
                               .Chaine("Table1")
                               .Chaine("TNetDonneeEssai")
                               .Section({1, 2, 3})
                               .Chaine("DATA")
                               .Chaine("Table2")
                               .Chaine("TNetDonneeEssai")
                               .Section({})
                               .Fin();
  // The block's own bytes are left out of the hand-built layout; only its size is counted here,
  // and its content is checked through its digest at the end.
  ASSERT_EQ(fichier.size(), avantBloc.size() + kTailleBlocChiffrement + apresBloc.size());
  EXPECT_EQ(EnHexa(TBytes(fichier.begin(), fichier.begin() + long(avantBloc.size()))),
            EnHexa(avantBloc));
  EXPECT_EQ(EnHexa(TBytes(fichier.begin() + long(kPositionParametres), fichier.end())),
            EnHexa(apresBloc));
  // The 4 bytes skipped are the stored length, which is not part of the block.
  const TBytes bloc(fichier.begin() + long(kPositionBloc + 4),
                    fichier.begin() + long(kPositionParametres));
  EXPECT_EQ(
      TGestionSecretChiffrementSymetrique::CreerDepuisBloc(FEchangeur, bloc, 0, nullptr, FSource)
          ->GetEmpreinte(),
      FBase->Gestion->GetEmpreinte());
}

TEST_F(NetDatabaseFormatter, AFileReadsBackEqualAndRewritesIdentically) {
  FBase->Flags = 0x81;
  FBase->Pays = TypePaysDistribution::SUISSE;
  FBase->Parametres = {9, 8};
  FBase->EtatsPresents = {kEtatNetBaseSauvegardeFlux};
  const TBytes fichier = Ecrire(*FBase);

  const auto relue = BaseVide();
  relue->EtatsPresents = {kEtatNetBaseLectureFlux};
  // The buffer gets its size before the read, because the length found in the file is checked
  // against what the base expects.
  relue->Parametres.resize(2);
  EXPECT_TRUE(Lire(fichier, *relue).empty());
  EXPECT_EQ(relue->Identifiant, kIdentifiant);
  EXPECT_EQ(relue->Flags, 0x81u);
  EXPECT_EQ(relue->Produit, TypeProduitMorvane::PKW_QOV);
  EXPECT_EQ(relue->Pays, TypePaysDistribution::SUISSE);
  EXPECT_EQ(relue->Version, TypeVersion{14});
  EXPECT_EQ(relue->Preparations, 1);
  EXPECT_EQ(relue->Parametres, (TBytes{9, 8}));
  EXPECT_EQ(relue->Donnees[0]->Contenu, (TBytes{1, 2, 3}));
  EXPECT_TRUE(relue->Donnees[1]->Lue);
  ASSERT_TRUE(relue->Gestion);
  EXPECT_EQ(relue->Gestion->GetEmpreinte(), FBase->Gestion->GetEmpreinte());

  relue->EtatsPresents = {kEtatNetBaseSauvegardeFlux};
  // Equal bytes here cover the cipher block too: saving a base just read changes neither its
  // secret forms nor its filler.
  EXPECT_EQ(EnHexa(Ecrire(*relue)), EnHexa(fichier));
}

TEST_F(NetDatabaseFormatter, TheWriterCutsTheIdentifierAndWritesTheClientKindIntoAStream) {
  // The identifier grows from 38 to 41 characters. Its field runs from byte 32, which holds the
  // length, to byte 71, just before the canary. Length 38 fills bytes 33 to 70, and the zero at 71
  // shows that X was not written.
  FBase->Identifiant = String(kIdentifiant) + u"XYZ";
  FBase->Genre = 8;
  const TBytes fichier = Ecrire(*FBase);
  EXPECT_EQ(fichier[8], 8);
  EXPECT_EQ(fichier[32], 38);
  EXPECT_EQ(fichier[71], 0);
  FBase->EtatsPresents = {kEtatNetBaseSauvegardeFlux};
  // With the stream-save state present, the kind in byte 8 no longer comes from Genre but is the
  // fixed client one.
  EXPECT_EQ(Ecrire(*FBase)[8], kGenreApplicationClient);
}

TEST_F(NetDatabaseFormatter, UnknownVersionsAndAFlippedCanaryBitAreRefused) {
  const TBytes fichier = Ecrire(*FBase);
  // Bytes 2 and 3 hold the version and sub-version, as in the 00 00 01 05 that opens a 1.5 file.
  // The three pairs try a sub-version too high, a major version too high and one too low.
  for (const auto& [version, sousVersion] : {std::pair{1, 7}, std::pair{2, 0}, std::pair{0, 6}}) {
    TBytes modifie = fichier;
    modifie[2] = static_cast<uint8_t>(version);
    modifie[3] = static_cast<uint8_t>(sousVersion);
    EXPECT_EQ(EchecLecture(modifie), kMessageSignatureInconnue) << version << "." << sousVersion;
  }
  // The step of 37 takes bits 0, 37, 74 and 111 of the 128, which fall in bytes 0, 4, 9 and 13 of
  // the canary: one changed bit anywhere must be enough.
  for (size_t bit = 0; bit < 8 * sizeof Const_CanaryChiffrement; bit += 37) {
    TBytes modifie = fichier;
    modifie[72 + bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    EXPECT_EQ(EchecLecture(modifie), kMessageCanaryBloc) << bit;
  }
}

TEST_F(NetDatabaseFormatter, OnlyReasonableVersionsAreRead) {
  // Each refused version has a single component at its limit: 2100, 10 or 40. The accepted
  // 2099.9.39 lies just below all three, and an empty version is also let through by the reader.
  for (const TypeVersion& version :
       {TypeVersion{2100, 0, 0}, TypeVersion{1, 10, 0}, TypeVersion{1, 0, 40}})
    EXPECT_EQ(EchecLecture(EcrireVersion(version)), kMessageVersionNonRaisonnable)
        << EnUtf8(version.EnChaine());
  for (const TypeVersion& version : {TypeVersion{2099, 9, 39}, TypeVersion{5}, TypeVersion{}})
    EXPECT_EQ(EchecLecture(EcrireVersion(version)), u"") << EnUtf8(version.EnChaine());
}

TEST_F(NetDatabaseFormatter, TheParameterSectionIsCheckedBeforeItsPayloadIsRead) {
  const TBytes fichier = Ecrire(*FBase);
  const size_t parametres = kPositionParametres;
  TBytes marque = fichier;
  // The 4 bytes skipped are the length of the string "PARAM", so only its first letter changes.
  marque[parametres + 4] = 'p';
  EXPECT_EQ(EchecLecture(marque), kMessageSignatureParametres);
  // The base read into has no parameters. So 5 is refused although the file has that many bytes
  // left, as are a negative length and one far beyond the file.
  for (const int32_t longueur : {-1, 5, 0x7FFFFFFF}) {
    TBytes modifie = fichier;
    // The section's length follows the 4 + 5 bytes of "PARAM". It is copied with memcpy because
    // 1116 + 9 is not a multiple of 4.
    std::memcpy(modifie.data() + parametres + 9, &longueur, sizeof longueur);
    EXPECT_EQ(EchecLecture(modifie), kMessageTailleParametres) << longueur;
  }
}

TEST_F(NetDatabaseFormatter, ASectionReadShortOrLongFailsWithItsName) {
  const TBytes fichier = Ecrire(*FBase);
  // Table1 holds three bytes: reading 2 leaves one over and reading 4 goes one too far. Both must
  // be reported with the table's name.
  for (const int64_t aLire : {2, 4}) {
    const auto base = BaseVide();
    base->Donnees[0]->ALire = aLire;
    try {
      Lire(fichier, *base);
      ADD_FAILURE() << aLire;
    } catch (EExceptionLectureStream& e) {
      EXPECT_EQ(e.GetResultat()->GetMessage(),
                u"Différence de taille écrite et lue de la netdonnee Table1");
    }
  }
  TBytes longueur = fichier;
  const size_t section = kPositionParametres + 13 + 10 + 10 + 19;
  longueur[section] = 200;
  EXPECT_EQ(EchecLecture(longueur), u"Différence de taille écrite et lue de la netdonnee Table1");
}

TEST_F(NetDatabaseFormatter, TheCountOfSectionsMustBeTheHeadersAndUnknownOnesAreSkipped) {
  const TBytes fichier = Ecrire(*FBase);
  FBase->Donnees.pop_back();
  const TBytes uneDeMoins = Ecrire(*FBase);
  // Byte 24 of the header holds the number of sections. The count is made wrong both ways: two
  // announced for one written, then one announced for two.
  TBytes uneDeMoinsCompteDeux = uneDeMoins;
  uneDeMoinsCompteDeux[24] = 2;
  EXPECT_EQ(EchecLecture(uneDeMoinsCompteDeux), kMessageNombreTables);
  TBytes compteUn = fichier;
  compteUn[24] = 1;
  EXPECT_EQ(EchecLecture(compteUn), kMessageNombreTables);

  // Ancienne is unknown to the base being read, and Table2 is known but marked Ignoree. Both are
  // skipped with the same message, in file order, and neither stops the read.
  FBase->Donnees = {Donnee(u"Table1", {4}), Donnee(u"Ancienne", {5, 6}), Donnee(u"Table2", {})};
  const auto base = BaseVide();
  base->Donnees[1]->Ignoree = true;
  EXPECT_EQ(Lire(Ecrire(*FBase), *base),
            (std::vector<String>{u"La netdonnee Ancienne est écrite dans le fichier mais n'est "
                                 u"plus connue (peut-être normal)",
                                 u"La netdonnee Table2 est écrite dans le fichier mais n'est "
                                 u"plus connue (peut-être normal)"}));
  EXPECT_EQ(base->Donnees[0]->Contenu, (TBytes{4}));
}

TEST_F(NetDatabaseFormatter, ACutOrFlippedFileFailsCleanlyWithinItsOwnSize) {
  FBase->Parametres = {1, 2, 3, 4};
  const TBytes fichier = Ecrire(*FBase);
  // Reads AOctets: true when read whole, false when refused with the library's exception.
  const auto lire = [&](const TBytes& AOctets) {
    // Declared outside the try block so that the measure can still be checked after a refused
    // read.
    TMesureAllocations mesure;
    bool lu = false;
    // An exception that is not the library's Exception is not caught here and fails the test.
    try {
      MesurerAllocations(mesure, [&] {
        const auto base = BaseVide();
        base->Parametres.resize(4);
        Lire(AOctets, *base);
      });
      lu = true;
    } catch (const Exception&) {
    }
    // A damaged length must not decide the size of an allocation: the largest one stays within
    // four times the intact file plus 64 KiB.
    EXPECT_LE(mesure.PlusGrande, 4 * fichier.size() + 64 * 1024);
    return lu;
  };
  // Every shorter prefix must be refused, the empty one included, so no cut can pass for a
  // complete file.
  for (size_t longueur = 0; longueur < fichier.size(); ++longueur)
    EXPECT_FALSE(lire(TBytes(fichier.begin(), fichier.begin() + long(longueur)))) << longueur;
  // The answer is ignored, because some changed bytes, such as those of the flags, still give a
  // readable file. What counts is the lambda's own checks: the type of exception and the size of
  // allocations.
  for (size_t position = 0; position < fichier.size(); ++position) {
    TBytes modifie = fichier;
    modifie[position] ^= 0xA5;
    lire(modifie);
  }
  // The intact file passes the same lambda, so the refusals above come from the cuts.
  EXPECT_TRUE(lire(fichier));
}

TEST_F(NetDatabaseFormatter, OlderHeadersGiveTheirIdentityAndBuiltInSecret) {
  struct TCas {
    const char* Nom;
    TBytes Fichier;
    TypeProduitMorvane Produit;
    uint32_t Flags;
    String Identifiant;
    TypeVersion Version;
  };
  // The start shared by versions 1.0 to 1.2: signature and version, the product's name in a fixed
  // field, then four integers read as version 7.2.3.4.
  const auto ancien = [](uint8_t ASousVersion, std::string_view ANom) {
    TConstructeurOctets constructeur;
    constructeur.Hexa("00 00 01").Octets({ASousVersion}).ChaineCourte(ANom, 256);
    constructeur.Entier(7).Entier(2).Entier(3).Entier(4);
    return constructeur;
  };
  // The header grows from case to case. 1.1 adds the identifier and 1.2 puts the flags before it,
  // 5 in its case. 1.3 has no name, so its product comes from the binary fields. A name that is
  // not recognised gives PKW_NONASSIGNE and not an error.
  const TCas cas[] = {
      {"1.0 qov", ancien(0, "qov").Entier(0).Chaine("PARAM").Section({}).Fin(),
       TypeProduitMorvane::PKW_QOV, 0, u"", TypeVersion{7, 2, 3, 4}},
      {"1.0 test", ancien(0, "ApplicationCSTest").Entier(0).Chaine("PARAM").Section({}).Fin(),
       TypeProduitMorvane::PKW_CSTEST, 0, u"", TypeVersion{7, 2, 3, 4}},
      {"1.0 other", ancien(0, "autre").Entier(0).Chaine("PARAM").Section({}).Fin(),
       TypeProduitMorvane::PKW_NONASSIGNE, 0, u"", TypeVersion{7, 2, 3, 4}},
      {"1.1",
       ancien(1, "VORNET").Entier(0).ChaineCourte("abc", 40).Chaine("PARAM").Section({}).Fin(),
       TypeProduitMorvane::PKW_VORNET, 0, u"abc", TypeVersion{7, 2, 3, 4}},
      {"1.2",
       ancien(2, "zantrix")
           .Entier(0)
           .Entier(5)
           .ChaineCourte("id", 40)
           .Chaine("PARAM")
           .Section({})
           .Fin(),
       TypeProduitMorvane::PKW_ZX, 5, u"id", TypeVersion{7, 2, 3, 4}},
      {"1.3",
       TConstructeurOctets()
           .Hexa("00 00 01 03 03 00 00 00 01 00 00 00 09 00 00 00")
           .Entier(0)
           .Entier(6)
           .ChaineCourte("x", 40)
           .Chaine("PARAM")
           .Section({})
           .Fin(),
       TypeProduitMorvane::PKW_VORNET, 6, u"x", TypeVersion{9}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const auto base = BaseVide();
    // These files carry no table, so the base read into must not know any.
    base->Donnees.clear();
    EXPECT_TRUE(Lire(c.Fichier, *base).empty());
    EXPECT_EQ(base->Produit, c.Produit);
    EXPECT_EQ(base->Flags, c.Flags);
    EXPECT_EQ(base->Identifiant, c.Identifiant);
    EXPECT_EQ(base->Version, c.Version);
    // None of these headers holds a cipher block or a key, yet the read must leave a manager with
    // a normal reading cipher.
    ASSERT_TRUE(base->Gestion);
    EXPECT_TRUE(base->Gestion->GetChiffreurLecture(0));
  }
}

TEST_F(NetDatabaseFormatter, A1_5FileCiphersWithTheMd5OfItsDeobfuscatedKey) {
  // Twenty bytes are not an AES key length. The cipher can only work through the 16 bytes of their
  // MD5, which a direct use of the key would not give.
  const TBytes cle(20, 0x33);
  const TBytes vecteur(16, 0x44);
  const TBytes fichier = TConstructeurOctets()
                             .Hexa("00 00 01 05 02 00 00 00 01 00 00 00 00 00 00 00")
                             .Hexa("01 00 00 00 0E 00 00 00")
                             .Entier(0)
                             .Entier(0)
                             .ChaineCourte("", 40)
                             .TableauOctets(Offusquer(cle))
                             .TableauOctets(Offusquer(vecteur))
                             .Chaine("PARAM")
                             .Section({})
                             .Fin();
  const auto base = BaseVide();
  base->Donnees.clear();
  EXPECT_TRUE(Lire(fichier, *base).empty());
  const TBytes clair{1, 2, 3, 4, 5};
  // With the same key, vector and clear bytes both ciphers must give the same output, so comparing
  // it compares keys the manager does not show.
  EXPECT_EQ(base->Gestion->GetChiffreurLecture(0)->Chiffrer(clair),
            CreerChiffreurAES(HacherOctets(ALGO_MD5, cle), vecteur)->Chiffrer(clair));
}

TEST_F(NetDatabaseFormatter, TheProbeAnswersByStatusAndKeepsThePosition) {
  const TListeNetFormatterClass liste(TNetDatabaseFormatter::Format(),
                                      {&TNetDatabaseFormatter::Format()}, FEchangeur);
  const TBytes fichier = Ecrire(*FBase);
  TFluxMemoire flux(fichier);
  // An arbitrary position away from the start: the probe must read the header at 0 and then come
  // back to 17.
  flux.SetPosition(17);
  const TNetFormatterClass* classe = nullptr;
  TypeVersion version;
  IPtr<IGestionSecretChiffrementSymetrique> gestion;
  EXPECT_EQ(liste.LireVersionFlux(flux, 0, classe, version, gestion), 1);
  EXPECT_EQ(classe, &TNetDatabaseFormatter::Format());
  EXPECT_EQ(version, TypeVersion{14});
  EXPECT_EQ(flux.Position(), 17u);

  const std::filesystem::path dossier = RacineTests() / "sonde";
  std::filesystem::create_directories(dossier);
  const auto ecrire = [&](const char* ANom, const TBytes& AOctets) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(dossier / ANom, std::ios::binary)
        .write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
    return DepuisUtf8((dossier / ANom).string());
  };
  EXPECT_EQ(liste.LireVersionFichier(ecrire("base", fichier), 0, classe, version, gestion), 1);
  // An empty file gives -1, and classe still names a format, the default one of the list.
  EXPECT_EQ(liste.LireVersionFichier(ecrire("vide", {}), 0, classe, version, gestion), -1);
  EXPECT_EQ(classe, &TNetDatabaseFormatter::Format());
  EXPECT_EQ(liste.LireVersionFichier(ecrire("un", {0}), 0, classe, version, gestion), -1);
  // This file is well formed, but its version is empty, which the probe answers with -1 although
  // the full reader accepts it.
  EXPECT_EQ(liste.LireVersionFichier(ecrire("vide-version", EcrireVersion({})), 0, classe, version,
                                     gestion),
            -1);
  // A file that does not exist has its own answer, -3, distinct from the -1 of unrecognised
  // content.
  EXPECT_EQ(liste.LireVersionFichier(DepuisUtf8((dossier / "absent").string()), 0, classe, version,
                                     gestion),
            -3);
  // The list has no format to recognise, so the file that gave 1 above now gives -1 and a null
  // class.
  const TListeNetFormatterClass autre(TNetDatabaseFormatter::Format(), {}, FEchangeur);
  EXPECT_EQ(autre.LireVersionFichier(ecrire("base", fichier), 0, classe, version, gestion), -1);
  EXPECT_EQ(classe, nullptr);
}

}  // namespace
