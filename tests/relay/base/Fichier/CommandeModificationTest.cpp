/*
 * Writes modification commands to a stream, reads them back on their target and feeds the reader
 * damaged sections. A command is stored as a "CMD" marker and a length-prefixed section holding
 * its alias, the name of its target and its own data. Reading depends on the class having been
 * registered and on a context that maps the target's name to an object. The last test runs
 * commands directly on a persisted table, without a stream.
 */
#include "relay/base/Fichier/CommandeModification.h"

#include <gtest/gtest.h>

#include <string>

#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/MesureAllocations.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class CommandeModification : public TEssaiNetBase {
 protected:
  static void SetUpTestSuite() {
    // This function hides the one of the base class, so the base's start-up registrations have to
    // be called explicitly, before the test's own.
    TEssaiNetBase::SetUpTestSuite();
    EnregistrerCommande<TCommandeEssai>();
    // The class is declared so that its name can be found: its refusal below is then due to its
    // not being a command, and not to an unknown name.
    TObjetSerialisable::DeclarerMetaInfoClasse<TObjetNonCommande>();
  }
  // The name must match the one written in the sections, as it is how the reader finds the target
  // again.
  CommandeModification() { FContexte->SetObjet(u"Cible", FCible.get()); }

  TBytes Ecrire(int32_t AValeur) {
    const auto commande = CreerReference<TCommandeEssai>(TCreationVirtuelle{true});
    commande->SetCible(FCible.get());
    commande->Valeur = AValeur;
    TFluxMemoire flux;
    const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, FInfos.get(), nullptr);
    EXPECT_EQ(formateur->EcrireCommande(*commande), nullptr);
    return flux.Octets();
  }
  // The commands of AOctets read in turn.
  std::vector<TObjetPossede> Lire(const TBytes& AOctets) {
    TFluxMemoire flux(AOctets);
    const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, FInfos.get(), nullptr);
    formateur->SetContexte(FContexte);
    // This name appears in the error text expected below, "LireCommande base : Erreur chargement".
    formateur->SetNomFichier(u"base");
    std::vector<TObjetPossede> commandes;
    while (formateur->CommandeSuivante()) {
      TObjetPossede commande;
      EXPECT_EQ(formateur->LireCommandeSuivante(commande), nullptr);
      commandes.push_back(std::move(commande));
    }
    // The loop must end because the input is used up, not because the reader stopped at something
    // it did not recognise.
    EXPECT_EQ(flux.OctetsRestants(), 0u);
    return commandes;
  }

  IPtr<TInfosNetBaseEssai> FInfos = CreerReference<TInfosNetBaseEssai>();
  IPtr<TNetDonneeCible> FCible = CreerReference<TNetDonneeCible>(FInfos.get(), u"Cible");
  IPtr<TContexteSerialisation> FContexte = CreerReference<TContexteSerialisation>(nullptr);
};

TEST_F(CommandeModification, ACommandIsStoredUnderItsAliasAndReadBackAsItsClassOnItsTarget) {
  const TBytes octets = Ecrire(7);
  const TBytes section = TConstructeurOctets().Chaine("TE").Chaine("Cible").Entier(7).Fin();
  EXPECT_EQ(EnHexa(octets), EnHexa(TConstructeurOctets().Chaine("CMD").Section(section).Fin()));

  TBytes deux = octets;
  const TBytes seconde = Ecrire(-2);
  deux.insert(deux.end(), seconde.begin(), seconde.end());
  const std::vector<TObjetPossede> commandes = Lire(deux);
  ASSERT_EQ(commandes.size(), 2u);
  const auto* premiere = dynamic_cast<TCommandeEssai*>(commandes[0].get());
  ASSERT_TRUE(premiere);
  EXPECT_EQ(premiere->Valeur, 7);
  EXPECT_EQ(premiere->GetCible(), FCible.get());
  EXPECT_EQ(dynamic_cast<TCommandeEssai&>(*commandes[1].get()).Valeur, -2);

  const TBytes parClasse =
      TConstructeurOctets()
          .Chaine("CMD")
          .Section(TConstructeurOctets().Chaine("TCommandeEssai").Chaine("Cible").Entier(3).Fin())
          .Fin();
  EXPECT_EQ(Lire(parClasse).size(), 1u) << "a command class named as such is accepted too";
}

// The file names what to build: anything but a command is refused before it is made, and a
// section must be read exactly.
TEST_F(CommandeModification, ASectionNamingNoCommandOrReadShortOrLongFailsTheRead) {
  const auto section = [](std::string_view AClasse, std::string_view ACible, TBytes ASuite = {}) {
    return TConstructeurOctets()
        .Chaine("CMD")
        .Section(
            TConstructeurOctets().Chaine(AClasse).Chaine(ACible).Entier(1).Octets(ASuite).Fin())
        .Fin();
  };
  TBytes longueFausse = section("TE", "Cible");
  // Offset 7 follows the marker's 4-byte count and its 3 letters, so it is the low byte of the
  // section's length. The section holds 6 + 9 + 4 = 19 bytes, and the altered length of 23 runs 4
  // bytes past the end.
  longueFausse[7] += 4;
  const struct {
    const char* Cas;
    TBytes Octets;
  } cas[] = {
      {"not a command", section("TObjetNonCommande", "Cible")},
      {"unknown class", section("TInconnue", "Cible")},
      {"no command object", TConstructeurOctets()
                                .Chaine("CMD")
                                .Section(TConstructeurOctets().Chaine("NIL").Fin())
                                .Fin()},
      {"unknown target", section("TE", "Autre")},
      {"bytes left in the section", section("TE", "Cible", {0})},
      {"length past the end", longueFausse},
  };
  // The counter is static and other tests raise it too, so the difference is what gets checked.
  const int creations = TCommandeEssai::Creations;
  for (const auto& c : cas) {
    try {
      Lire(c.Octets);
      ADD_FAILURE() << c.Cas;
    } catch (EExceptionLectureStream& e) {
      EXPECT_EQ(e.GetResultat()->GetMessage(), u"LireCommande base : Erreur chargement") << c.Cas;
    }
  }
  EXPECT_EQ(TObjetNonCommande::Creations, 0);
  // Three of the inputs name TE but two commands are made, so one of the three is refused before
  // construction.
  EXPECT_EQ(TCommandeEssai::Creations - creations, 2) << "only where the class was a command";
}

// Cut at every offset or with any byte flipped, command sections read whole or fail with the
// engine's exception, and nothing is sized beyond the input.
TEST_F(CommandeModification, ACutOrFlippedCommandSectionFailsCleanly) {
  TBytes octets = Ecrire(7);
  const TBytes seconde = Ecrire(8);
  octets.insert(octets.end(), seconde.begin(), seconde.end());
  const auto lire = [&](const TBytes& AOctets) {
    // Declared outside the try block so that the measure can still be checked when the reading
    // throws.
    TMesureAllocations mesure;
    try {
      MesurerAllocations(mesure, [&] {
        TFluxMemoire flux(AOctets);
        const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, FInfos.get(), nullptr);
        formateur->SetContexte(FContexte);
        while (formateur->CommandeSuivante()) {
          TObjetPossede commande;
          formateur->LireCommandeSuivante(commande);
        }
      });
    } catch (const EExceptionNet&) {
    }
    // The limit of 65536 bytes applies to the largest single allocation, so a length read from the
    // input must be checked against what remains before it sizes a buffer.
    EXPECT_LE(mesure.PlusGrande, 64u * 1024);
  };
  for (size_t longueur = 0; longueur < octets.size(); ++longueur)
    lire(TBytes(octets.begin(), octets.begin() + long(longueur)));
  for (size_t position = 0; position < octets.size(); ++position) {
    TBytes modifie = octets;
    // XOR with a non-zero value changes the byte whatever it was. A zero high byte of a length
    // becomes 0xA5, a claim of more than 2.7 billion bytes when read as unsigned.
    modifie[position] ^= 0xA5;
    lire(modifie);
  }
}

TEST_F(CommandeModification, APersistedTableRunsArticleCommandsOnItself) {
  const auto table = CreerReference<TNetXi>(FInfos.get(), nullptr, u"Parents",
                                            ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr,
                                            false, TypeSensibiliteDonnees::SD_Normale);
  const auto commande = CreerReference<TCommandeEssai>(TCreationVirtuelle{true});
  const int avant = TCommandeEssai::SurTable;
  EXPECT_EQ(table->ExecuterCommande(commande->CommeInterface()), nullptr);
  EXPECT_EQ(TCommandeEssai::SurTable, avant + 1);
  // An object that is not an article command is ignored by the table: no error is returned and the
  // counter does not move.
  EXPECT_EQ(table->ExecuterCommande(FCible->CommeInterface()), nullptr);
  EXPECT_EQ(TCommandeEssai::SurTable, avant + 1);
}

}  // namespace
