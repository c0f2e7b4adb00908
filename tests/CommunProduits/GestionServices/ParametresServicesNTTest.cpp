/*
 * Checks the names, command line and stop notification that ParametresServiceVevezo derives from a
 * server key and a version, then the plain TParametresServiceNTStd, which hands back the data it
 * was given. Relais fixes the executable and leaves the rest to each test.
 */
#include "CommunProduits/GestionServices/ParametresServicesNT.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class TArretEssai : public TImplemente<TObjetInterfacable, IGestionArretApp> {
 public:
  KZ_CLASSE(TArretEssai, TObjetInterfacable)
  TArretEssai() : TImplemente(true) {}
  // Keeps only the latest call, enough to see the three values arrive in order and unchanged.
  void DemanderArret(uint32_t A, uint32_t B, uint32_t C) override { Recu = {A, B, C}; }
  std::array<uint32_t, 3> Recu{};
};

IPtr<IParametresServicesNT> Relais(StringView ACle, const TypeVersion& AVersion,
                                   const IPtr<IGestionArretApp>& ANotification = nullptr) {
  return ParametresServiceVevezo(AVersion, ANotification, ACle, u"/usr/lib/vevezoqov/VevezoQov",
                                 {}, {});
}

TEST(ParametresServicesNT, NomsDuRelais) {
  const IPtr<IParametresServicesNT> p = Relais(u"C6", {2026, 2, 6});
  // The suffix is the key's CRC in hexadecimal without padding, here six digits. The third version
  // number, 6, does not show in the name.
  EXPECT_EQ(p->GetIdentifiant(), u"VevezoQov20260ServiceBD66A6");
  EXPECT_EQ(p->GetTitre(), u"Vevezo QOV 20260  (BD66A6)");
  EXPECT_EQ(p->GetParametresLigneDeCommande(), u" -Serveur \"C6\"");
  EXPECT_EQ(p->GetDescription(), u"Service du Vevezo QOV");
  EXPECT_EQ(p->GetExecutable(), u"/usr/lib/vevezoqov/VevezoQov");
  EXPECT_TRUE(p->GetDependances().empty());
  // The CRC is case-sensitive; a negative one shows its eight digits.
  EXPECT_EQ(Relais(u"B2", {2026, 2})->GetIdentifiant(), u"VevezoQov20260ServiceDC6DC4C7");
  EXPECT_EQ(Relais(u"b2", {2026, 2})->GetIdentifiant(), u"VevezoQov20260Service7C5F6BF9");
  // The digit after the year is the second version number divided by 256: 512 gives 2, while 2 and
  // 255 both give 0.
  EXPECT_EQ(Relais(u"C6", {2026, 512})->GetIdentifiant(), u"VevezoQov20262ServiceBD66A6");
  EXPECT_EQ(Relais(u"C6", {2026, 255})->GetTitre(), u"Vevezo QOV 20260  (BD66A6)");
}

TEST(ParametresServicesNT, SignalerPasseAuGestionnaireDArret) {
  Relais(u"C6", {2026})->Signaler(1, 2, 3);  // without a handler: nothing
  const IPtr<TArretEssai> arret = CreerReference<TArretEssai, TArretEssai>();
  Relais(u"C6", {2026}, arret)->Signaler(6, 7, 8);
  EXPECT_EQ(arret->Recu, (std::array<uint32_t, 3>{6, 7, 8}));
}

TEST(ParametresServicesNT, ParametresStandard) {
  TypeDonneesServiceNT donnees;
  donnees.Identifiant = u"id";
  donnees.Dependances = {u"a"};
  const IPtr<IParametresServicesNT> p =
      CreerReference<IParametresServicesNT, TParametresServiceNTStd>(donnees, u"Titre");
  EXPECT_EQ(p->GetIdentifiant(), u"id");
  EXPECT_EQ(p->GetTitre(), u"Titre");
  EXPECT_EQ(p->GetDependances(), std::vector<String>{u"a"});
}

}  // namespace
