/*
 * Exercises the skeleton of a database file, a map of where its parts start and how long they are,
 * and the copies driven by that map. The fixture writes a file in memory through one formatter,
 * appends raw command sections to it, then lets another formatter map the bytes. Copie combines
 * such a map with a source and a target formatter, so the tests can compare the result byte for
 * byte with the original or with a hand-edited version of it. A recording cutter shows which
 * elements are offered for splitting and in what order.
 */
#include "relay/base/Fichier/SqueletteNetFichier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/base/Fichier/FichierNetBase.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Parametres/ArrayOfString.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Records what it is asked; each element is one piece.
class TDecoupeurEssai final : public TImplemente<TObjetInterfacable, IDecoupeurDonneesBrutes> {
 public:
  explicit TDecoupeurEssai(TypeModeDecoupage AMode) : TImplemente(true), FMode(AMode) {}

  // The mode is the same whatever the element, so one instance puts a whole construction in a
  // single mode.
  TypeModeDecoupage GetModeDecoupage(TypeGenreElementSquelette, const String&) override {
    return FMode;
  }
  // The skeleton is expected to carry this value over in its TailleEmpreinte.
  int32_t GetTailleEmpreinte() override { return 20; }
  TypeTableauInfosDonneesBrute DecouperDonnees(TypeGenreElementSquelette AGenre, const String& ANom,
                                               int64_t ADebut, const TBytes& AOctets) override {
    // The kind is logged as a number, so the expected strings depend on the enumerator values: the
    // parameters read "decouper 2 PARAMETRES", then the start and the size.
    Appels.push_back("decouper " + std::to_string(AGenre) + " " + EnUtf8(ANom) + " " +
                     std::to_string(ADebut) + " " + std::to_string(AOctets.size()));
    TypeInfosDonneesBrute piece;
    // The single piece starts where the element starts in the file, not at 0, and covers all its
    // bytes.
    piece.Debut = ADebut;
    piece.Taille = int64_t(AOctets.size());
    return {piece};
  }
  void TraiterInfosClient(TypeGenreElementSquelette, const String& ANom,
                          const TypeTableauInfosDonneesBrute& AInfos) override {
    // Logs the number of pieces received, which is 1 for an element that DecouperDonnees has just
    // cut.
    Appels.push_back("infos " + EnUtf8(ANom) + " " + std::to_string(AInfos.size()));
  }

  std::vector<std::string> Appels;

 private:
  const TypeModeDecoupage FMode;
};

// Keeps one exchanger for both writing and reading, because the file is built with secret
// management created from it and is then opened again by other formatters.
class SqueletteNetFichier : public TEssaiNetBase {
 protected:
  // A 1.6 file of the tables Table1, Table2 and Table3, followed by ACommandes command sections.
  TBytes Fichier(int ACommandes) {
    auto base = CreerReference<TInfosNetBaseEssai>();
    base->Identifiant = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
    base->Gestion = TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0);
    base->Parametres = {7, 7};
    for (const char16_t* nom : {u"Table1", u"Table2", u"Table3"})
      base->Donnees.push_back(CreerReference<TNetDonneeEssai>(nom, TBytes{1, 2, 3}));
    TFluxMemoire flux;
    {
      // The inner block ends the formatter before the bytes are taken from the stream it writes
      // to.
      const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, base.get(), FEchangeur);
      formateur->EcrireEntete(0, 0);
      for (const auto& donnee : base->Donnees) formateur->EcrireDonnee(*donnee);
    }
    TConstructeurOctets commandes;
    // Command i holds the two bytes i and 9, so the sections differ from one another while keeping
    // the same length.
    for (int i = 0; i < ACommandes; ++i) commandes.Chaine("CMD").Section({uint8_t(i), 9});
    TBytes octets = flux.Octets();
    const TBytes suite = commandes.Fin();
    // The commands are joined on after the formatter has finished, so they follow the last table
    // directly. With ACommandes at 0 the file simply ends there.
    octets.insert(octets.end(), suite.begin(), suite.end());
    return octets;
  }
  // Maps AFichier, with or without a cutter. The stream and the formatter are local, so the
  // returned skeleton has to stand on its own once they are gone.
  std::unique_ptr<TSqueletteNetFichier> Squelette(const TBytes& AFichier,
                                                  IPtr<IDecoupeurDonneesBrutes> ADecoupeur = {}) {
    TFluxMemoire flux(AFichier);
    // An arbitrary position away from the start: the construction must read the whole file from
    // there and put the stream back at 5.
    flux.SetPosition(5);
    TPossede<TNetFormatter> formateur = Formateur(flux);
    auto squelette = Base(formateur).ConstruireSquelette(ADecoupeur);
    EXPECT_EQ(flux.Position(), 5u);
    return squelette;
  }
  // Passes no database, since mapping and copying work on the bytes of the sections. AFlux must
  // outlive the returned formatter, so callers declare the stream first.
  TPossede<TNetFormatter> Formateur(TFluxMemoire& AFlux) {
    return TNetDatabaseFormatter::Format().Creer(AFlux, nullptr, FEchangeur);
  }
  // The cast is unchecked and holds because Formateur creates its object from
  // TNetDatabaseFormatter::Format().
  static TNetDatabaseFormatter& Base(TPossede<TNetFormatter>& AFormateur) {
    return static_cast<TNetDatabaseFormatter&>(*AFormateur);
  }
  // The copy of AFichier through its skeleton.
  TBytes Copie(const TBytes& AFichier, std::vector<String> AExclus,
               TypeGenresElementSquelette AGenres, const TBytes* ASource = nullptr) {
    // The skeleton comes from AFichier even when ASource is given, which lets a test pair a map
    // with bytes that no longer match it. An empty AGenres means every kind, headers included.
    const auto squelette = Squelette(AFichier);
    TFluxMemoire source(ASource ? *ASource : AFichier);
    TFluxMemoire cible;
    TArrayOfString exclus;
    for (const String& nom : AExclus) exclus.Ajouter(nom);
    {
      // Both formatters end with this block, before the target bytes are read.
      const auto formateurCible = TNetDatabaseFormatter::Format().Creer(cible, nullptr, FEchangeur);
      TPossede<TNetFormatter> formateur = Formateur(source);
      Base(formateur).EcrireDepuisSquelette(*squelette, *formateurCible, exclus, AGenres);
    }
    return cible.Octets();
  }
  // Returns the message of a write failure, or an empty string when nothing is thrown, so a
  // missing failure shows up as a mismatch. Exceptions of other types pass through and fail the
  // test.
  static String MessageEcriture(const std::function<void()>& AAction) {
    try {
      AAction();
    } catch (EExceptionEcritureFichier& e) {
      return e.GetResultat()->GetMessage();
    }
    return u"";
  }

  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
};

TEST_F(SqueletteNetFichier, MapsEachSectionAndOneRunOfCommands) {
  const TBytes fichier = Fichier(3);
  const auto squelette = Squelette(fichier);
  EXPECT_EQ(squelette->EnteteNetFichier.SousVersionFichier, 6);
  EXPECT_EQ(squelette->ProduitEcrivain, TypeProduitMorvane::PKW_QOV);
  EXPECT_EQ(squelette->EnteteNetBase.NombreNetDonnees, 3);
  // The five elements are the parameters, three tables and a single one for all the commands. An
  // empty filter counts every kind.
  ASSERT_EQ(squelette->GetNombreElements({}), 5);
  EXPECT_EQ(squelette->GetNombreElements({GES_NetDonnee}), 3);
  // The headers are kept in their own fields and are not elements, so filtering on their kinds
  // finds none.
  EXPECT_EQ(squelette->GetNombreElements({GES_EnteteNetFichier, GES_EnteteNetBase}), 0);

  const TElementSquelette& parametres = squelette->GetElement(0);
  EXPECT_EQ(parametres.Nom, u"PARAMETRES");
  // A length of 4 and the 5 letters of the name, then a length of 4 and the 2 parameter bytes: 15
  // in all.
  EXPECT_EQ(parametres.Taille, 4 + 5 + 4 + 2);
  const TElementSquelette& table2 = squelette->GetElement(2);
  EXPECT_EQ(table2.Nom, u"Table2");
  // Sections touch one another: Table1 takes 44 bytes after the 15 of the parameters, so Table2
  // starts 59 bytes after the parameters do.
  EXPECT_EQ(table2.Debut, parametres.Debut + parametres.Taille + (4 + 4 + 4 + 6 + 4 + 15 + 4 + 3));
  const TElementSquelette& commandes = squelette->GetElement(4);
  EXPECT_EQ(commandes.Nom, u"COMMANDES");
  EXPECT_EQ(commandes.Genre, GES_Commandes);
  // Each command takes 13 bytes, framing included, so the run of three takes 39.
  EXPECT_EQ(commandes.Taille, 3 * (4 + 3 + 4 + 2));
  EXPECT_EQ(commandes.Debut + commandes.Taille, int64_t(fichier.size()));

  // Without commands there is no element for them, rather than one of size 0.
  EXPECT_EQ(Squelette(Fichier(0))->GetNombreElements({GES_Commandes}), 0);
}

TEST_F(SqueletteNetFichier, AWholeCopyIsByteIdenticalAndKindsAndExclusionsChooseWhatIsCopied) {
  const TBytes fichier = Fichier(3);
  EXPECT_EQ(EnHexa(Copie(fichier, {}, {})), EnHexa(fichier));
  // An excluded name that matches no table changes nothing.
  EXPECT_EQ(EnHexa(Copie(fichier, {u"Absente"}, {})), EnHexa(fichier));

  // Without Table2: its section is left out and the header counts two tables.
  const auto squelette = Squelette(fichier);
  const TElementSquelette& table2 = squelette->GetElement(2);
  TBytes attendu = fichier;
  // The section is removed by its mapped range. The count patched next lies in the header, ahead
  // of the sections, so the removal does not move it.
  attendu.erase(attendu.begin() + table2.Debut, attendu.begin() + table2.Debut + table2.Taille);
  attendu[24] = 2;  // the count of data sections, after a one-number version
  EXPECT_EQ(EnHexa(Copie(fichier, {u"Table2"}, {})), EnHexa(attendu));

  // Neither header: the sections as they stand.
  const int64_t debut = squelette->GetElement(0).Debut;
  // The end of Table3 is where the commands begin, so the expected range leaves them out as well
  // as the headers.
  const TElementSquelette& table3 = squelette->GetElement(3);
  EXPECT_EQ(
      EnHexa(Copie(fichier, {}, {GES_ParametresBase, GES_NetDonnee})),
      EnHexa(TBytes(fichier.begin() + debut, fichier.begin() + table3.Debut + table3.Taille)));
}

TEST_F(SqueletteNetFichier, OlderFilesAndShortSourcesAreNotCopied) {
  const TBytes ancien = TConstructeurOctets()
                            .Hexa("00 00 01 03 02 00 00 00 01 00 00 00 0E 00 00 00")
                            .Octets(TBytes(48, 0))
                            .Chaine("PARAM")
                            .Section({})
                            .Fin();
  // An older file can still be mapped, here to its parameters alone; it is the copy that is
  // refused.
  EXPECT_EQ(Squelette(ancien)->GetNombreElements({}), 1);
  EXPECT_EQ(MessageEcriture([&] { Copie(ancien, {}, {}); }),
            u"Copie par squelette impossible : fichier de version antérieure à 1.6");

  const TBytes fichier = Fichier(2);
  // Cuts into the last command, leaving 10 of its 13 bytes. Copying with the map of the full file
  // fails on the write side, whereas mapping the short file fails on the read side.
  const TBytes court(fichier.begin(), fichier.end() - 3);
  EXPECT_EQ(MessageEcriture([&] { Copie(fichier, {}, {}, &court); }), kMessageTailleEcrite);
  EXPECT_THROW(Squelette(court), EExceptionLectureStream);
}

TEST_F(SqueletteNetFichier, ACutterSplitsParametersAndTablesButNotCommands) {
  const TBytes fichier = Fichier(2);
  const auto statique = CreerReference<TDecoupeurEssai>(MD_Statique);
  const auto squelette = Squelette(fichier, statique);
  EXPECT_EQ(squelette->TailleEmpreinte, 20);
  const int64_t debut = squelette->GetElement(0).Debut;
  const int64_t table1 = squelette->GetElement(1).Debut;
  // Parameters and three tables make four calls; the commands, element 4, are never offered to the
  // cutter and keep no pieces.
  EXPECT_EQ(statique->Appels.size(), 4u);
  EXPECT_EQ(statique->Appels[0], "decouper 2 PARAMETRES " + std::to_string(debut) + " 15");
  EXPECT_EQ(statique->Appels[1], "decouper 3 Table1 " + std::to_string(table1) + " 44");
  EXPECT_EQ(squelette->GetElement(1).InfosDonneesBrute.size(), 1u);
  EXPECT_TRUE(squelette->GetElement(4).InfosDonneesBrute.empty());

  const auto client = CreerReference<TDecoupeurEssai>(MD_FonctionInfosClient);
  Squelette(fichier, client);
  // In this mode the pieces are handed back right after each cut, so the calls alternate: four
  // elements give eight entries, and entry 1 answers the cut logged in entry 0.
  EXPECT_EQ(client->Appels[1], "infos PARAMETRES 1");
  EXPECT_EQ(client->Appels.size(), 8u);
}

}  // namespace
