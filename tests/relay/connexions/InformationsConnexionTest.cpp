/*
 * Builds itineraries by hand and checks what can be read from them about the client and its
 * connection. An itinerary is a list of steps, each either an interlocutor or one end of a channel
 * described in JSON. A client's channel is recognised by a client end directly followed by a
 * server end. What comes next decides the identifier: an interlocutor gives its own, and the end
 * of the list gives the caller's.
 */
#include "relay/connexions/InformationsConnexion.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

namespace {

class InformationsConnexion : public testing::Test {
 protected:
  ~InformationsConnexion() override {
    for (const auto& i : {Client, Serveur}) i->Fermer();
  }

  static TypeInfoEtapeItineraire Canal(const char* AJson) {
    // A channel end carries only its description, with no interlocutor and an empty identifier.
    return {NouveauRefJsonObject(TJson::parse(AJson)), false, TGUID(), nullptr};
  }
  static TypeInfoEtapeItineraire Etape(const IPtr<TInterlocuteur>& AInterlocuteur) {
    return TypeInfoEtapeItineraire::DInterlocuteur(IPtr<IInterlocuteur>(AInterlocuteur.get()));
  }

  // The caller's own identifier, expected back when the itinerary stops at the relay.
  const TGUID Propre{"{00000000-0000-0000-0000-0000000000AA}"};
  IPtr<TInterlocuteur> Client = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
      .Roles = 1,
      .InfoProtection = NouveauRefJsonObject(TJson::parse(R"({"Poste":"PC1"})")),
      .EstImage = true,
      .IdOrig = TGUID{"{00000000-0000-0000-0000-0000000000C1}"}});
  IPtr<TInterlocuteur> Serveur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x8054});
  // Only the server end holds a remote address, which tells the two descriptions apart.
  const TypeInfoEtapeItineraire BoutClient = Canal(R"({"type":"tcp","role":"client"})");
  const TypeInfoEtapeItineraire BoutRelais =
      Canal(R"({"type":"tcp","role":"server","remoteaddress":"10.0.0.9:5000"})");
};

}  // namespace

TEST_F(InformationsConnexion, AClientConnectedToTheRelayIsFoundOnItsChannel) {
  const TypeItineraire direct = {Etape(Client), BoutClient, BoutRelais};
  TGUID id;
  ASSERT_TRUE(IdInterlocuteurApresPremierCanal(Propre, direct, id));
  EXPECT_EQ(id, Propre);
  IPtr<IRefJsonObject> description;
  ASSERT_TRUE(InfoProtectionCanalClient(direct, description));
  // The address proves that the description comes from the relay's end of the channel, not from
  // the client's.
  EXPECT_EQ(description->GetObjetJson()["remoteaddress"], "10.0.0.9:5000");
  EXPECT_EQ(InfoProtectionCible(direct)->GetObjetJson()["Poste"], "PC1");
  EXPECT_TRUE(ItineraireContientRole(direct, 1));
  EXPECT_FALSE(ItineraireContientRole(direct, 2));
}

TEST_F(InformationsConnexion, ItinerariesWithoutAClientChannel) {
  const TGUID inconnu{"{00000000-0000-0000-0000-0000000000BB}"};
  // Cases 0 to 3 have no client end followed by a server end. Case 4 has two channels, and the
  // interlocutor after the first one is the answer. In case 5 a channel end follows the first
  // channel instead of an interlocutor, so there is no result.
  const struct {
    TypeItineraire Itineraire;
    bool Trouve;
    TGUID Attendu;
  } cas[] = {
      {{}, false, {}},
      {{Etape(Client)}, false, {}},
      {{BoutClient, Etape(Serveur)}, false, {}},
      {{Etape(Client), BoutClient, Etape(Serveur)}, false, {}},
      {{Etape(Client), BoutClient, BoutRelais, Etape(Serveur), BoutClient, BoutRelais},
       true,
       Serveur->GetIdentifiant()},
      {{Etape(Client), BoutClient, BoutRelais, BoutClient}, false, {}},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    // Starts from a value that no case expects, so a success that forgot to set it would be
    // noticed.
    TGUID id = inconnu;
    EXPECT_EQ(IdInterlocuteurApresPremierCanal(Propre, cas[i].Itineraire, id), cas[i].Trouve) << i;
    if (cas[i].Trouve) {
      EXPECT_EQ(id, cas[i].Attendu) << i;
    }
  }
  // The first interlocutor here was created without protection information, so the result is
  // empty.
  EXPECT_FALSE(InfoProtectionCible({Etape(Serveur), BoutClient}));
  IPtr<IRefJsonObject> description;
  EXPECT_FALSE(InfoProtectionCanalClient({Etape(Client), BoutClient, Etape(Serveur)}, description));
}
