#include "CommunProduits/Objets/Declarations/TicketAssistance.h"

#include <array>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/ExpressionsPcre.h"

namespace {

constexpr char16_t kPatternTicketIncorrect[] =
    u"Le format du numéro de ticket est incorrect (exemple : %s-A564 ou #12356 ou 12356).";
constexpr char16_t kNumeroExempleParDefaut[] = u"16335";

// The ticket forms, compiled once; compiled expressions may be shared between threads.
const std::array<TPtrExpressionPcre, 3>& FormesTicket() {
  static const std::array<TPtrExpressionPcre, 3> formes = [] {
    const auto compiler = [](const char16_t* AMotif) {
      int erreur = 0;
      PCRE2_SIZE position = 0;
      TPtrExpressionPcre code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(AMotif),
                                            PCRE2_ZERO_TERMINATED, PCRE2_DOLLAR_ENDONLY, &erreur,
                                            &position, nullptr));
      if (!code) throw Exception(u"Expression des numéros de ticket incorrecte");
      return code;
    };
    return std::array<TPtrExpressionPcre, 3>{compiler(u"^[1-9][0-9]{0,18}-[ACG][1-9][0-9]{0,18}$"),
                                             compiler(u"^#[0-9]+$"), compiler(u"^[0-9]+$")};
  }();
  return formes;
}

bool CorrespondAFormeTicket(const pcre2_code* ACode, StringView ATexte) {
  const TPtrCorrespondancesPcre correspondances(
      pcre2_match_data_create_from_pattern(ACode, nullptr));
  if (!correspondances) throw EOutOfMemory(u"Mémoire insuffisante");
  return pcre2_match(ACode, reinterpret_cast<PCRE2_SPTR>(ATexte.data()), ATexte.size(), 0, 0,
                     correspondances.get(), nullptr) >= 0;
}

bool EstNumeroExemple(StringView ATexte) {
  if (ATexte.empty() || ATexte.size() > 19) return false;
  for (char16_t c : ATexte)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

bool VerifierNumeroTicket(StringView ATicket, StringView ANumeroExemple, bool AObligatoire,
                          String& AMessage) {
  AMessage.clear();
  const StringView ticket = Rogner(ATicket);
  if (ticket.empty() && !AObligatoire) return true;
  for (const TPtrExpressionPcre& forme : FormesTicket())
    if (CorrespondAFormeTicket(forme.get(), ticket)) return true;
  StringView exemple = Rogner(ANumeroExemple);
  String numero = kNumeroExempleParDefaut;
  if (EstNumeroExemple(exemple)) {
    while (exemple.size() > 1 && exemple.front() == u'0') exemple.remove_prefix(1);
    numero = exemple;
  }
  AMessage = Format(kPatternTicketIncorrect, {numero});
  return false;
}
