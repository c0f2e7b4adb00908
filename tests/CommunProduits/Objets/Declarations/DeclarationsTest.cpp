#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CommunProduits/Objets/Declarations/CouleursSysteme.h"
#include "CommunProduits/Objets/Declarations/FormulaireHttp.h"
#include "CommunProduits/Objets/Declarations/LancementShell.h"
#include "CommunProduits/Objets/Declarations/PaysDistribution.h"
#include "CommunProduits/Objets/Declarations/RechercheUDPClient.h"
#include "CommunProduits/Objets/Declarations/Requetes.h"
#include "CommunProduits/Objets/Declarations/Utilitaires.h"

namespace {

TEST(Declarations, PositionOctetsFindsTheFirstOccurrenceOrMinusOne) {
  const uint8_t tampon[] = {1, 2, 3, 2, 3};
  const uint8_t motif[] = {2, 3};
  const uint8_t absent[] = {3, 1};
  const uint8_t long_[] = {1, 2, 3, 2, 3, 4};
  EXPECT_EQ(PositionOctets(motif, 2, tampon, 5), 1);
  EXPECT_EQ(PositionOctets(absent, 2, tampon, 5), -1);
  EXPECT_EQ(PositionOctets(long_, 6, tampon, 5), -1);
  EXPECT_EQ(PositionOctets(tampon + 3, 2, tampon + 3, 2), 0);
}

TEST(Declarations, SeuilCinqAtteintHalvesUpwardsAndForcesByOne) {
  const struct {
    int32_t Valeur;
    bool Diviser;
    bool Forcer;
    bool Resultat;
  } cas[] = {{5, false, false, false}, {6, false, false, true}, {5, false, true, true},
             {4, false, true, false},  {11, true, false, true}, {10, true, false, false},
             {9, true, true, true},    {10, true, true, true},  {-20, true, true, false}};
  for (const auto& c : cas)
    EXPECT_EQ(SeuilCinqAtteint(c.Valeur, c.Diviser, c.Forcer), c.Resultat)
        << c.Valeur << " " << c.Diviser << " " << c.Forcer;
}

TEST(Declarations, SmallPredicates) {
  EXPECT_EQ(NomImageDrapeau(TypePaysDistribution::FRANCE), u"flagFR");
  EXPECT_EQ(NomImageDrapeau(TypePaysDistribution::ANGLETERRE), u"flagGB");
  EXPECT_EQ(NomImageDrapeau(TypePaysDistribution::USA), u"flagUS");
  EXPECT_TRUE(EstRequeteSelection(TypeRequete::SelecVersOrig));
  EXPECT_TRUE(EstRequeteSelection(TypeRequete::SelecVersDest));
  EXPECT_FALSE(EstRequeteSelection(TypeRequete::ToutVersOrig));
  EXPECT_FALSE(EstRequeteSelection(TypeRequete::ToutVersDest));
  EXPECT_TRUE(EchecIcu(1));
  EXPECT_FALSE(EchecIcu(0));
  EXPECT_FALSE(EchecIcu(-128));
  EXPECT_TRUE(CoefficientEstFini(-0.0));
  EXPECT_FALSE(CoefficientEstFini(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(CoefficientEstFini(std::nan("")));
}

TEST(Declarations, FormValuesFollowTheWhatwgEncoding) {
  EXPECT_EQ(EncoderValeurFormulaire(u"a b&é"), u"a+b%26%C3%A9");
  EXPECT_EQ(EncoderValeurFormulaire(u"*-._~+/="), u"*-._%7E%2B%2F%3D");
}

TEST(Declarations, SystemColoursAreTheirRgbOthersUnchanged) {
  EXPECT_EQ(CouleurEnRGB(0x00123456), 0x00123456);
  EXPECT_EQ(CouleurEnRGB(static_cast<int32_t>(0xFF00000F)), 0xF0F0F0);  // clBtnFace
  EXPECT_EQ(CouleurEnRGB(static_cast<int32_t>(0xFF0000FF)), 0);
  DefinirCouleursSysteme([](uint8_t) -> uint32_t { return 0x112233; });
  EXPECT_EQ(CouleurEnRGB(static_cast<int32_t>(0xFF000005)), 0x112233);
  DefinirCouleursSysteme(nullptr);
}

TEST(Declarations, TheUdpSearchCopiesTheDiscoveryGroups) {
  const TypeParametresRechercheUDPClient parametres =
      TypeParametresRechercheUDPClient::Create(55200);
  EXPECT_EQ(parametres.Port, 55200);
  EXPECT_EQ(parametres.AdresseMulticastIPv4, (TBytes{239, 192, 0, 48}));
  EXPECT_EQ(parametres.AdresseMulticastIPv6,
            (TBytes{0xFF, 0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30}));
}

TEST(Declarations, OnlyTheOpenExploreAndDefaultVerbsAreAccepted) {
  EXPECT_FALSE(LancerShellExecute(u"/usr/bin/true", u"runas", u"", u"", false));
  EXPECT_FALSE(LancerShellExecute(u"/usr/bin/true", u"print", u"", u"", false));
  EXPECT_TRUE(LancerShellExecute(u"/usr/bin/true", u"open", u"a \"b c\"", u"", true));
  EXPECT_TRUE(LancerShellExecute(u"/usr/bin/true", u"", u"", u"/", false));
}

}  // namespace
