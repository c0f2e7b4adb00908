/*
 * Checks the conditions under which a stop of the relay is refused, a refusal being an exception.
 * One test passes session counts directly to the control function, the other asks the extension
 * about exclusive mode with and without a source. The fixture supplies the application information
 * that the process-wide dictionary holds during each test.
 */
#include "relay/service/ConditionArrets.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "tests/Support/EnvironnementApplication.h"

namespace {

// Reports exclusive mode unconditionally, so that the presence of a source alone decides the
// outcome.
class TModeExclusifEssai final : public TImplemente<TObjetInterfacable, ISourceModeExclusif> {
 public:
  TModeExclusifEssai() : TImplemente(true) {}
  bool UtilisateurEnModeExclusif() override { return true; }
};

class ConditionArrets : public TEnvironnementApplication {
 protected:
  ConditionArrets() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        CreerReference<IInformationApplication, TInformationApplication>(
            u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
            TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
            kSourceEnvironnementAucune));
  }
  // The dictionary is a singleton: without this removal the entry would outlive the fixture and be
  // seen by the next test.
  ~ConditionArrets() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
};

}  // namespace

TEST_F(ConditionArrets, HeavyClientsHttpServersAndRelaysBlockTheStop) {
  // One heavy client, one HTTP server or two relays are enough to block, while one web service,
  // three data exchange clients and two servers together are not.
  const struct {
    TypeDecompteSessions Decompte;
    bool Bloque;
  } cas[] = {
      {{}, false},
      {{.NbClientsLourd = 1}, true},
      {{.NbServeursHttp = 1}, true},
      {{.NbVevezo = 2}, true},
      {{.NbServicesWeb = 1, .NbClientsEchangeData = 3, .NbServeurs = 2}, false},
  };
  for (const auto& c : cas) {
    // Both outcomes are checked: a normal return must match a row marked false, an exception a row
    // marked true, and the exception must carry the very counts that were passed.
    try {
      ControlerDecompteClientsVevezo(c.Decompte);
      EXPECT_FALSE(c.Bloque);
    } catch (const EErreurArretMiseEnServiceClientsConnectesBrx& e) {
      EXPECT_TRUE(c.Bloque);
      EXPECT_EQ(e.DecompteSessions(), c.Decompte);
    }
  }
  try {
    ControlerDecompteClientsVevezo({.NbClientsLourd = 1});
  } catch (const EErreurArretMiseEnServiceClientsConnectes& e) {
    EXPECT_EQ(e.Message(), u"Un utilisateur est connecté.\r\nConfirmez-vous l'arrêt du relais ?");
  }
}

TEST_F(ConditionArrets, ExclusiveModeBlocksOnlyWithASource) {
  // The same context serves both cases, so only the source differs between them.
  const TypeContexteDepublication contexte{MDA_Aucun, true, true};
  auto sansSource =
      CreerReference<IExtensionConditionArrets, TExtensionConditionArretsVevezo>(nullptr, nullptr);
  EXPECT_NO_THROW(sansSource->ControlerModeExclusif(contexte));
  auto avecSource = CreerReference<IExtensionConditionArrets, TExtensionConditionArretsVevezo>(
      CreerReference<ISourceModeExclusif, TModeExclusifEssai>(), nullptr);
  try {
    avecSource->ControlerModeExclusif(contexte);
    ADD_FAILURE() << "no refusal";
  } catch (const EErreurArretMiseEnServiceClientEnModeExclusif& e) {
    EXPECT_EQ(e.Message(),
              u"Un utilisateur est en mode \"Usage exclusif\". Il est impossible "
              u"d'arrêter la mise en service.");
  }
}
