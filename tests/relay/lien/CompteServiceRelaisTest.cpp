/*
 * Draws twenty service logins and checks each one by its shape, since the content is random:
 * length, no repeated character, a character from four classes, and a fingerprint made only of
 * hexadecimal digits. The logins also go into a set, whose final size of 20 shows that no draw
 * gave the same login twice.
 */
#include "relay/lien/CompteServiceRelais.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CommunProduits/Securite/Crypto/Codage.h"

namespace {

// Looks the character up in the generator's own table, so the check follows that table if its
// characters change.
bool DansClasse(char16_t ACaractere, TypePwdChar AClasse) {
  return StringView(kCaracteresGeneration[AClasse]).find(ACaractere) != StringView::npos;
}

}  // namespace

TEST(LoginService, FifteenDistinctCharactersOfEveryClassAndADigestAsFingerprint) {
  std::set<String> logins;
  for (int essai = 0; essai < 20; ++essai) {
    const TypeLoginService service = GenererLoginService();
    const String login = service.Login.GetLoginEnClair();
    ASSERT_EQ(login.size(), 15u);
    EXPECT_EQ(std::set<char16_t>(login.begin(), login.end()).size(), 15u) << EnUtf8(login);
    for (const TypePwdChar classe : {tcNum, tcMin, tcMaj, tcSpe})
      EXPECT_TRUE(std::any_of(login.begin(), login.end(),
                              [&](char16_t c) { return DansClasse(c, classe); }))
          << EnUtf8(login) << " " << static_cast<int>(classe);
    // The salted digest: 64 upper-case hexadecimal digits, never a clear password.
    const String empreinte = service.EmpreinteNumerique.GetMotDePasseEnClair();
    EXPECT_EQ(empreinte.size(), 64u);
    EXPECT_TRUE(std::all_of(empreinte.begin(), empreinte.end(), [](char16_t c) {
      return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    }));
    logins.insert(login);
  }
  EXPECT_EQ(logins.size(), 20u);
}
