#include "CommunProduits/Securite/Crypto/Empreintes.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

constexpr char16_t kEmile[] = u"E5B1F89BE11ACA6B8F22582FCF9DA68B0ADF2F35576C32D5C5A4410649296354";
constexpr char16_t kIstanbul[] =
    u"2FF9C5EC63F94EEDB70F8C2E2FF58B861E8631AA07D846C84282674C2E8A7FFA";

TEST(Empreintes, LoginFingerprintIgnoresCaseAccentsAndTurkishI) {
  const struct {
    const char16_t* Login;
    const char16_t* Empreinte;
  } cas[] = {
      {u"Émile", kEmile},       {u"EMILE", kEmile},       {u"émile", kEmile},
      {u"İstanbul", kIstanbul}, {u"ıstanbul", kIstanbul}, {u"Istanbul", kIstanbul},
  };
  for (const auto& c : cas) EXPECT_EQ(EnHex(HacherLogin(c.Login)), c.Empreinte) << EnUtf8(c.Login);
  EXPECT_EQ(EnHex(Sha256Chaine(u"$emile$")), kEmile);
  EXPECT_EQ(Desoffusquer(HacherLoginOffusque(TypeLoginOffusque::Create(u"EMILE"))),
            HacherLogin(u"Émile"));
}

TEST(Empreintes, PasswordFingerprintIsSaltedWithTheRandomValue) {
  const TypeMotDePasseOffusque alea = TypeMotDePasseOffusque::Create(u"A1B2");
  const auto empreinte = [&](const char16_t* AMotDePasse, bool ANormaliser) {
    return HacherMotDePasse(TypeMotDePasseOffusque::Create(AMotDePasse), alea, ANormaliser)
        .GetMotDePasseEnClair();
  };
  EXPECT_EQ(empreinte(u"Secret", false),
            u"08C317277320A6FC979F000943DB78277C2095152F6CE9CA2D504D890B0DC0A5");
  EXPECT_EQ(empreinte(u"Secret", true),
            u"E9BD200B626427C15C40A7626BA214785C2D3247FB806287679856BB90734EA6");
  EXPECT_EQ(empreinte(u"", false),
            u"B7E9E16ED1EAACB04679C1173B0982F87AB5DC3F05C87CE1AACFDF3443955830");
  EXPECT_EQ(empreinte(u"", false), EnHex(Sha256Chaine(u"A1B2")));
  EXPECT_EQ(empreinte(u"SÉCRET", true), empreinte(u"secret", true));
  EXPECT_NE(empreinte(u"SECRET", false), empreinte(u"secret", false));
  EXPECT_NE(HacherMotDePasse(TypeMotDePasseOffusque::Create(u"Secret"),
                             TypeMotDePasseOffusque::Create(u"A1B3"), false)
                .GetMotDePasseEnClair(),
            empreinte(u"Secret", false));
  EXPECT_EQ(HacherMotDePasse(TypeMotDePasseOffusque::Create(u"x"), alea, false).ModeComparaison,
            TCompareOptions{});
}

TEST(Empreintes, DamagedObfuscatedInputsRaise) {
  TypeMotDePasseOffusque abime = TypeMotDePasseOffusque::Create(u"x");
  abime.ValeurOffusquee.resize(19);
  const TypeMotDePasseOffusque bon = TypeMotDePasseOffusque::Create(u"x");
  EXPECT_RAISES_MESSAGE(HacherMotDePasse(abime, bon, false), Exception,
                        u"Erreur de déssoffuscation.");
  EXPECT_RAISES_MESSAGE(HacherMotDePasse(bon, abime, true), Exception,
                        u"Erreur de déssoffuscation.");
  TypeLoginOffusque login;
  EXPECT_RAISES_MESSAGE(HacherLoginOffusque(login), Exception, u"Erreur de déssoffuscation.");
}

}  // namespace
