/*
 * Checks the stored form of a command that changes named parameters. Bytes built by hand serve
 * both ways, as the expected output of the writer and as input for the reader, which must restore
 * each name, class and value. Variants of the same bytes with an unsuitable class, a repeated name
 * or too high a count must make the read throw.
 */
#include "relay/base/Commandes/CommandeParametres.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Parametres/Parametres.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class CommandeParametres : public TEssaiNetBase {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base class's one, so the base set-up has to be called explicitly.
    TEssaiNetBase::SetUpTestSuite();
    TObjetSerialisable::DeclarerMetaInfoClasse<TObjetNonCommande>();
  }
  CommandeParametres() { FContexte->SetObjet(u"PSM", FCible.get()); }

  // Lets an exception from the read pass through, which the failure test relies on.
  TObjetPossede Lire(const TBytes& AOctets) {
    TFluxMemoire flux(AOctets);
    const auto formateur = LecteurCommandes(flux, FInfos.get(), FContexte);
    EXPECT_TRUE(formateur->CommandeSuivante());
    TObjetPossede commande;
    formateur->LireCommandeSuivante(commande);
    return commande;
  }
  // Every name gets the same class and the value 5. For {"a"} the content ends with count 1, "a",
  // the class name and 5; a name given twice is written twice.
  static TBytes Section(std::string_view AClasse, std::initializer_list<const char*> ANoms) {
    TConstructeurOctets contenu;
    contenu.Chaine("MP").Chaine("PSM").Chaine("psm").Entier(3).Entier(int32_t(ANoms.size()));
    for (const char* nom : ANoms) contenu.Chaine(nom).Chaine(AClasse).Entier(5);
    return TConstructeurOctets().Chaine("CMD").Section(contenu.Fin()).Fin();
  }

  IPtr<TInfosNetBaseEssai> FInfos = CreerReference<TInfosNetBaseEssai>();
  IPtr<TNetDonneeCible> FCible = CreerReference<TNetDonneeCible>(FInfos.get(), u"PSM");
  IPtr<TContexteSerialisation> FContexte = CreerReference<TContexteSerialisation>(nullptr);
};

TEST_F(CommandeParametres, ParametersTravelByNameWithTheirClassAndValueOnly) {
  const auto commande = CreerReference<TCommandeModificationParametreBase>(*FCible, u"psm", 3);
  const auto entier = CreerReference<TParametreInteger>();
  entier->SetValeur(5);
  commande->Parametres().Ajouter(
      u"a", IPtr<ICustomParametre>(static_cast<IParametreInteger*>(entier.get())));
  TFluxMemoire flux;
  ASSERT_EQ(
      TNetDatabaseFormatter::Format().Creer(flux, FInfos.get(), nullptr)->EcrireCommande(*commande),
      nullptr);
  EXPECT_EQ(EnHexa(flux.Octets()), EnHexa(Section("TPARAMETREINTEGER", {"a"})));

  TObjetPossede lue = Lire(flux.Octets());
  auto& parametres = dynamic_cast<TCommandeModificationParametreBase&>(*lue);
  EXPECT_EQ(parametres.Nom(), u"psm");
  EXPECT_EQ(parametres.Code(), 3);
  IPtr<ICustomParametre> a;
  ASSERT_TRUE(parametres.Parametres().TryGetValue(u"a", a));
  // The name is stored once, yet it must come back both as the key in the list and as the
  // parameter's own name.
  EXPECT_EQ(a->GetNom(), u"a");
  EXPECT_EQ(dynamic_cast<TParametreInteger&>(*a).GetValeur(), 5);
}

TEST_F(CommandeParametres, AForeignClassADuplicateNameOrACountPastTheEndFailsTheRead) {
  // Compared again at the end: a class that is no parameter must be refused before an instance of
  // it is created.
  const int creations = TObjetNonCommande::Creations;
  TBytes longue = Section("TPARAMETREINTEGER", {"a"});
  // The count 1 followed by the length and letter of "a", which pins down the parameter count.
  // Setting its two low bytes to FF turns 1 into 65535 while a single parameter follows.
  const TBytes compte = OctetsHexa("01 00 00 00 01 00 00 00 61");
  const auto position = std::search(longue.begin(), longue.end(), compte.begin(), compte.end());
  ASSERT_NE(position, longue.end());
  *position = 0xFF;
  *(position + 1) = 0xFF;
  for (const TBytes& octets :
       {Section("TObjetNonCommande", {"a"}), Section("TCommandeEssai", {"a"}),
        Section("TPARAMETREINTEGER", {"a", "a"}), longue})
    EXPECT_THROW(Lire(octets), EExceptionLectureStream) << EnHexa(octets);
  EXPECT_EQ(TObjetNonCommande::Creations, creations);
}

}  // namespace
