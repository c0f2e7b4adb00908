/*
 * Checks which services a registration call publishes, in what order and for which kind of client.
 * The test fills a dependencies structure, registers into the fixture's list, then reads back the
 * service identifiers offered to a given client type.
 */
#include "relay/administration/ServicesAdministration.h"

#include <gtest/gtest.h>

#include "relay/administration/ServiceASConfCommunication.h"
#include "relay/administration/ServiceASConfigMaj.h"
#include "relay/administration/ServiceASOptionsDynamiquesServeur.h"
#include "relay/administration/ServiceFournisseurJournalEvenements.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

class ServicesAdministration : public TSessionAdministrationEssai {
 protected:
  // Keeps the order of the list, so comparing the vectors checks the registration order as well.
  std::vector<TGUID> Offerts(uint32_t ATypeClient) const {
    std::vector<TGUID> guids;
    for (const auto& proxy : FListe.TableauProxies(ATypeClient))
      guids.push_back(proxy->GetGuidService());
    return guids;
  }
};

}  // namespace

TEST_F(ServicesAdministration, EachCallRegistersItsServicesInOrderAndOptionsGoToOneClientKind) {
  TypeDependancesServicesAdministration dependances;
  // The session accessor is the one dependency given; registration has to work with the others
  // left at their defaults.
  dependances.AccesseurSession = FAccesseur;
  DeclarerServicesJournauxEtOptions(FListe, dependances);
  EXPECT_EQ(Offerts(128), (std::vector<TGUID>{IServiceFournisseurJournalEvenements::IID,
                                              IServiceASOptionsDynamiquesServeur::IID}));
  // Client type 1 is offered the journal service but not the options, which type 128 receives
  // second.
  EXPECT_EQ(Offerts(1), (std::vector<TGUID>{IServiceFournisseurJournalEvenements::IID}));
  // Registered services answer for their own rights: a session without any is refused.
  AttendreRefus({{"GetFluxXML", [&] {
                    FListe.TryGetService<IServiceASOptionsDynamiquesServeur>()->GetFluxXML();
                  }}});
}
