/*
 * Runs a table of texts through MasquerSecretsOAuth and compares the complete output, so a
 * user_code, a state, a numeric "code" or an error text is checked to stay readable.
 */
#include "console/messagerie/MasquageSecretsOAuth.h"

#include <gtest/gtest.h>

namespace {

TEST(MasquageSecretsOAuth, MasksTokensAndCodesOnly) {
  // The number in ***(n) counts characters as written in the text: r\"1 keeps its backslash and
  // gives 4. The unclosed last row is masked up to its end.
  const struct {
    StringView Texte;
    StringView Attendu;
  } cas[] = {
      {u"{\"access_token\": \"abc\", \"expires_in\": 3600, \"refresh_token\":\"r\\\"1\"}",
       u"{\"access_token\": \"***(3)\", \"expires_in\": 3600, \"refresh_token\":\"***(4)\"}"},
      {u"{\"id_token\":\"x.y.z\",\"device_code\":\"dc\",\"user_code\":\"WXYZ\"}",
       u"{\"id_token\":\"***(5)\",\"device_code\":\"***(2)\",\"user_code\":\"WXYZ\"}"},
      {u"state=s1&code=secret&session_state=x", u"state=s1&code=***(6)&session_state=x"},
      {u"code=c1\r\nuser_code=u1&device_code=d2",
       u"code=***(2)\r\nuser_code=u1&device_code=***(2)"},
      {u"{\"code\":42,\"error\":\"code=\"}", u"{\"code\":42,\"error\":\"code=\"}"},
      {u"{\"access_token\":\"sans fin", u"{\"access_token\":\"***(8)"},
  };
  for (const auto& c : cas) EXPECT_EQ(MasquerSecretsOAuth(c.Texte), c.Attendu) << EnUtf8(c.Texte);
}

}  // namespace
