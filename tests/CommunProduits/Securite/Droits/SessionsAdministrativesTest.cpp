#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"

#include <gtest/gtest.h>

#include "CommunProduits/Securite/Droits/InformationsSessionsHttpApi.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "tests/CommunProduits/Securite/Droits/MasqueDroits.h"
#include "tests/Support/SessionUtilisateurEssai.h"

namespace {

constexpr uint32_t kIdentsEssayes[] = {0, 7, kIdentAdministrateurAnonyme,
                                       kIdentSuperAdministrateurACreer};
constexpr TypeGenreSession kGenresEssayes[] = {gsApplicative, gsClientExecutable, gsClientHttp,
                                               gsApi, static_cast<TypeGenreSession>(4)};

// An identity of another kind, for the fillers.
class TQuiAutre final : public TQui {
 public:
  KZ_CLASSE(TQuiAutre, TQui)
  explicit TQuiAutre(uint32_t AIdent) : FIdent(AIdent) {}
  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumero() override { return 1; }
  uint8_t GetCategorie() override { return 1; }
  String GetNom(uint8_t) override { return u"Autre"; }
  TypeLoginOffusque GetLogin() override { return TypeLoginOffusque::Create(u"autre"); }
  TypeMotDePasseOffusque GetMotDePasse() override { return {}; }

 private:
  const uint32_t FIdent;
};

TEST(InstanciateursQuiAdministratifs, AcceptOnlyAdministrativeLoginsOfClientsWithTheirIdentities) {
  const auto administratif = CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratifAS>();
  const auto anonyme = CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>();
  const TypeIdSession id("{11111111-2222-3333-4444-555555555555}");
  for (TypeGenreSession genre : kGenresEssayes)
    for (uint8_t code : {0, 1})
      for (uint32_t ident : kIdentsEssayes) {
        SCOPED_TRACE(testing::Message()
                     << "genre " << int(genre) << ", code " << int(code) << ", identité " << ident);
        const bool client = genre == gsClientExecutable || genre == gsClientHttp;
        const bool reserve =
            ident == kIdentAdministrateurAnonyme || ident == kIdentSuperAdministrateurACreer;
        EXPECT_EQ(administratif->Accepte(genre, id, nullptr, code, ident),
                  client && code == 0 && !reserve);
        EXPECT_EQ(anonyme->Accepte(genre, id, nullptr, code, ident),
                  client && code == 0 && ident == kIdentAdministrateurAnonyme);
      }

  TPossede<TQui> qui = administratif->Instancier(gsClientHttp, id, nullptr, 0, 7, -5);
  ASSERT_TRUE(EstQuiAdminServeur(qui.get()));
  EXPECT_EQ(qui->GetIdent(), 7u);
  qui = anonyme->Instancier(gsClientExecutable, id, nullptr, 0, 3, 0);
  ASSERT_TRUE(EstQuiAdminServeur(qui.get()));
  EXPECT_EQ(qui->GetIdent(), kIdentAdministrateurAnonyme);
}

// The mask of the administration rights a filler gives a session; -1 when it refuses it.
int64_t DroitsDonnes(IRemplisseurSessionUtilisateur& ARemplisseur, TPossede<TQui> AQui,
                     uint8_t ADrapeaux) {
  const auto session = CreerReference<TSessionUtilisateurEssai>(std::move(AQui), ADrapeaux);
  EXPECT_TRUE(ARemplisseur.EstActif());
  if (!ARemplisseur.Accepte(*session)) return -1;
  ARemplisseur.Remplir(*session);
  const auto droit = session->Extensions.Get<IDroitAdministrationServeur>(true);
  if (!droit) return 0;
  return MasqueDroits(*droit);
}

TEST(RemplisseursSessionsAdministratives, GiveTheirRightsToTheirAdministratorsWhileFlag0IsClear) {
  const auto administratif =
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifAS>();
  const auto anonyme =
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdminServeurAnonyme>();
  for (uint32_t ident : kIdentsEssayes)
    for (uint8_t drapeaux : {0x00, 0x01, 0x02, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "identité " << ident << ", drapeaux " << int(drapeaux));
      const bool libre = (drapeaux & 1) == 0;
      const bool ordinaire = ident != 0 && ident != kIdentAdministrateurAnonyme &&
                             ident != kIdentSuperAdministrateurACreer;
      EXPECT_EQ(DroitsDonnes(*administratif, CreerPossede<TQuiAdminServeur>(ident), drapeaux),
                libre && ordinaire ? 15 : -1);
      EXPECT_EQ(DroitsDonnes(*anonyme, CreerPossede<TQuiAdminServeur>(ident), drapeaux),
                libre && ident == kIdentAdministrateurAnonyme ? 8 : -1);
      EXPECT_EQ(DroitsDonnes(*administratif, CreerPossede<TQuiAutre>(ident), drapeaux), -1);
      EXPECT_EQ(DroitsDonnes(*anonyme, CreerPossede<TQuiAutre>(ident), drapeaux), -1);
    }
}

TEST(QuiAdminServeur, IsAnAdministratorWithoutLoginNorPassword) {
  TPossede<TQuiAdminServeur> qui = CreerPossede<TQuiAdminServeur>(42);
  EXPECT_EQ(qui->GetIdent(), 42u);
  EXPECT_EQ(qui->GetNumero(), 0u);
  EXPECT_EQ(qui->GetCategorie(), 255);
  for (uint8_t style : {0, 3, 5}) EXPECT_EQ(qui->GetNom(style), u"Admin");
  EXPECT_TRUE(qui->GetLogin().MemeValeurQue(TypeLoginOffusque::Create(u"")));
  EXPECT_FALSE(qui->GetLogin().MemeValeurQue(TypeLoginOffusque::Create(u"Admin")));
  EXPECT_EQ(qui->GetMotDePasse().GetMotDePasseEnClair(), u"");
  EXPECT_EQ(qui->GetTexte(), u"");
  EXPECT_FALSE(qui->EstSuperAdministrateur());
  EXPECT_FALSE(EstQuiAdminServeur(nullptr));
  EXPECT_FALSE(EstQuiAdminServeur(CreerPossede<TQuiAutre>(1).get()));
}

TEST(InformationsSession, AnswerWhatTheyWereCreatedWith) {
  const auto http =
      CreerReference<IInformationsSessionClientHttp, TInformationsSessionClientHttp>(u"espace");
  EXPECT_EQ(http->GetValeur(), u"espace");
  const auto api = CreerReference<IInformationsSessionApi, TInformationsSessionApi>(uint8_t{9});
  EXPECT_EQ(api->GetValeur(), 9);
}

TEST(DescripteurSession, HoldsTheFiveValuesInOrder) {
  const TypeDescripteurSession descripteur = CreerDescripteurSession(3, 0, 0, 7, 4);
  EXPECT_EQ(descripteur.Code, 3);
  EXPECT_EQ(descripteur.Statut, 0);
  EXPECT_EQ(descripteur.CodeInstanciation, 0);
  EXPECT_EQ(descripteur.IdentUtilisateur, 7u);
  EXPECT_EQ(descripteur.CodeListage, 4);
  EXPECT_EQ(CreerDescripteurSession(1, 2, 3, 0xFFFFFFFE, 5),
            (TypeDescripteurSession{1, 2, 3, 0xFFFFFFFE, 5}));
}

}  // namespace
